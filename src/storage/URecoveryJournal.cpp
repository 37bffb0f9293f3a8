#include "storage/URecoveryJournal.h"

#include "data/ULingridError.h"
#include "settings/UUserFolders.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <unistd.h>

namespace {

const QByteArray Magic = QByteArrayLiteral("LINGRID-JOURNAL 1\n");
constexpr quint8 HeaderRecord = 0;
constexpr quint8 FromRecord = 4; // after the change kinds 1 to 3
constexpr int FrameHead = 6;     // quint32 payload length, quint16 checksum

QByteArray Frame(const QByteArray& payload)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(payload.size()) << qChecksum(payload);
    frame += payload;
    return frame;
}

template <typename... T>
QByteArray Payload(quint8 kind, const T&... fields)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << kind;
    (out << ... << fields);
    return payload;
}

QString JournalName(const QString& iniPath, const QString& filePath, int n)
{
    const QString file = filePath.isEmpty() ? QStringLiteral("new")
                                            : QString::fromLatin1(QCryptographicHash::hash(filePath.toUtf8(),
                                                                                           QCryptographicHash::Sha1)
                                                                      .toHex()
                                                                      .left(12));
    return QStringLiteral("%1-%2-%3.journal").arg(TargetKey(iniPath), file).arg(n);
}

std::unique_ptr<QLockFile> TryLock(const QString& journalPath)
{
    auto lock = std::make_unique<QLockFile>(journalPath + QStringLiteral(".lock"));
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

}

TRecoveryJournal::TRecoveryJournal(const QString& path, std::unique_ptr<QLockFile> lock)
    : FFile(path), FLock(std::move(lock))
{
}

TRecoveryJournal::~TRecoveryJournal() = default;

std::unique_ptr<TRecoveryJournal> TRecoveryJournal::Start(const QString& iniPath, const TJournalHeader& header)
{
    const QString folder = RecoveryFolder();
    if (!QDir().mkpath(folder))
        throw ELingridError(QStringLiteral("Cannot create the recovery folder ") + folder);
    for (int n = 1;; ++n) {
        const QString path = folder + JournalName(iniPath, header.FilePath, n);
        auto lock = TryLock(path);
        // A journal left behind stays for the recovery question.
        if (!lock || QFileInfo::exists(path))
            continue;
        std::unique_ptr<TRecoveryJournal> journal(new TRecoveryJournal(path, std::move(lock)));
        if (!journal->FFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ELingridError(QStringLiteral("Cannot write the recovery journal ") + path + QStringLiteral(": ")
                                + journal->FFile.errorString());
        journal->FFile.write(Magic);
        journal->Write(
            Frame(Payload(HeaderRecord, header.FileName, header.FilePath, header.FromFile, header.FromPath)));
        return journal;
    }
}

std::vector<std::unique_ptr<TRecoveryJournal>> TRecoveryJournal::LeftBehind(const QString& iniPath)
{
    std::vector<std::unique_ptr<TRecoveryJournal>> found;
    const QDir folder(RecoveryFolder());
    const QFileInfoList files = folder.entryInfoList({TargetKey(iniPath) + QStringLiteral("-*.journal")}, QDir::Files,
                                                     QDir::Time);
    for (const QFileInfo& file : files) {
        auto lock = TryLock(file.filePath());
        if (!lock)
            continue;
        std::unique_ptr<TRecoveryJournal> journal(new TRecoveryJournal(file.filePath(), std::move(lock)));
        if (journal->FFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            found.push_back(std::move(journal));
    }
    return found;
}

TJournalContents TRecoveryJournal::Read() const
{
    QFile file(FFile.fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw ELingridError(QStringLiteral("Cannot read the recovery journal ") + file.fileName());
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith(Magic))
        throw ELingridError(QStringLiteral("Not a recovery journal: ") + file.fileName());
    TJournalContents contents;
    contents.Written = QFileInfo(file).lastModified();
    bool headerSeen = false;
    for (qsizetype at = Magic.size(); at + FrameHead <= bytes.size();) {
        QDataStream head(bytes.sliced(at, FrameHead));
        quint32 length = 0;
        quint16 checksum = 0;
        head >> length >> checksum;
        const QByteArrayView payload = QByteArrayView(bytes).sliced(at + FrameHead);
        // A record cut short or garbled by a crash ends the journal.
        if (payload.size() < qsizetype(length) || qChecksum(payload.first(length)) != checksum)
            break;
        QDataStream in(payload.first(length).toByteArray());
        quint8 kind = 0;
        in >> kind;
        if (kind == HeaderRecord) {
            TJournalHeader& h = contents.Header;
            in >> h.FileName >> h.FilePath >> h.FromFile >> h.FromPath;
            headerSeen = true;
        } else if (kind == FromRecord) {
            in >> contents.Header.FromPath;
        } else if (kind >= TTableChange::SetEntry && kind <= TTableChange::ClearAll) {
            TTableChange change;
            change.Kind = TTableChange::TKind(kind);
            in >> change.Section >> change.Name >> change.Value;
            contents.Changes.push_back(std::move(change));
        }
        at += FrameHead + length;
    }
    if (!headerSeen)
        throw ELingridError(QStringLiteral("Not a recovery journal: ") + file.fileName());
    return contents;
}

void TRecoveryJournal::Append(const TTableChange& change)
{
    AppendAll({change});
}

void TRecoveryJournal::AppendAll(const TTableChanges& changes)
{
    QByteArray frames;
    for (const TTableChange& change : changes)
        frames += Frame(Payload(quint8(change.Kind), change.Section, change.Name, change.Value));
    Write(frames);
}

void TRecoveryJournal::AppendFrom(const QString& fromPath)
{
    Write(Frame(Payload(FromRecord, fromPath)));
}

// Whole records in one write call: a killed process leaves whole records behind.
void TRecoveryJournal::Write(const QByteArray& frames)
{
    if (FFile.write(frames) != frames.size())
        throw ELingridError(QStringLiteral("Cannot write the recovery journal ") + FFile.fileName()
                            + QStringLiteral(": ") + FFile.errorString());
    FUnsynced = true;
}

void TRecoveryJournal::Sync()
{
    if (FUnsynced && FFile.isOpen())
        ::fdatasync(FFile.handle());
    FUnsynced = false;
}

void TRecoveryJournal::Discard()
{
    FFile.close();
    FFile.remove();
    FLock->unlock();
}
