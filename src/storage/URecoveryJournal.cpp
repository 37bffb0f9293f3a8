#include "storage/URecoveryJournal.h"

#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "settings/UUserFolders.h"
#include "storage/UEditorLock.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <unistd.h>

namespace {

// Version 2 numbers its records; version 1 journals are still read.
const QByteArray Magic = QByteArrayLiteral("LINGRID-JOURNAL 2\n");
const QByteArray MagicUnnumbered = QByteArrayLiteral("LINGRID-JOURNAL 1\n");
constexpr quint8 HeaderRecord = 0;
constexpr quint8 FromRecord = 4; // after the change kinds 1 to 3
constexpr int FrameHead = 6;     // quint32 payload length, quint16 checksum
// Numbers to try before giving up on a folder full of other editors' journals.
constexpr int MaxJournalsPerFile = 1000;

const QString JournalSuffix = QStringLiteral(".journal");
const QString DeclinedSuffix = QStringLiteral(".declined");

// What the names of the journals of one translation of one target start with.
QString JournalPrefix(const QString& iniPath, const QString& filePath)
{
    const QString file = filePath.isEmpty() ? QStringLiteral("new")
                                            : QString::fromLatin1(QCryptographicHash::hash(filePath.toUtf8(),
                                                                                           QCryptographicHash::Sha1)
                                                                      .toHex()
                                                                      .left(12));
    return QStringLiteral("%1-%2-").arg(TargetKey(iniPath), file);
}

QString JournalName(const QString& iniPath, const QString& filePath, int n)
{
    return JournalPrefix(iniPath, filePath) + QString::number(n) + JournalSuffix;
}

// The lock of a journal, or null when another editor holds it.
std::unique_ptr<QLockFile> TryLock(const QString& journalPath, QLockFile::LockError& error)
{
    return TryEditorLock(journalPath + QStringLiteral(".lock"), error);
}

// One record of a journal as read.
struct TRecord {
    qsizetype Size = 0; // of the whole frame
    quint32 Number = 0;
    quint8 Kind = 0;
    QByteArray Fields; // the payload after the number and kind
};

// The record at `at` when a whole, intact one starts there; numbered records
// must not go back before `next`.
std::optional<TRecord> RecordAt(const QByteArray& bytes, qsizetype at, bool numbered, quint32 next)
{
    if (at + FrameHead > bytes.size())
        return std::nullopt;
    QDataStream head(bytes.sliced(at, FrameHead));
    quint32 length = 0;
    quint16 checksum = 0;
    head >> length >> checksum;
    const qsizetype minimum = numbered ? 5 : 1;
    if (length < quint32(minimum) || qsizetype(length) > bytes.size() - at - FrameHead)
        return std::nullopt;
    const QByteArray payload = bytes.sliced(at + FrameHead, length);
    if (qChecksum(payload) != checksum)
        return std::nullopt;
    QDataStream in(payload);
    TRecord record;
    record.Size = FrameHead + qsizetype(length);
    if (numbered)
        in >> record.Number;
    in >> record.Kind;
    if (record.Kind > FromRecord || (numbered && record.Number < next))
        return std::nullopt;
    record.Fields = payload.sliced(minimum);
    return record;
}

}

TRecoveryJournal::TRecoveryJournal(const QString& path, TFileHandle file, std::unique_ptr<QLockFile> lock)
    : FPath(path), FFile(std::move(file)), FLock(std::move(lock))
{
}

TRecoveryJournal::~TRecoveryJournal() = default;

QByteArray TRecoveryJournal::Frame(quint8 kind, const auto&... fields)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    if (FNumbered)
        out << FNext++;
    out << kind;
    (out << ... << fields);
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head << quint32(payload.size()) << qChecksum(payload);
    return frame + payload;
}

std::unique_ptr<TRecoveryJournal> TRecoveryJournal::Start(const QString& iniPath, const TJournalHeader& header)
{
    const QString folder = RecoveryFolder();
    MakePrivateFolder(folder);
    for (int n = 1; n <= MaxJournalsPerFile; ++n) {
        const QString path = folder + JournalName(iniPath, header.FilePath, n);
        QLockFile::LockError error = QLockFile::NoError;
        auto lock = TryLock(path, error);
        if (!lock && error != QLockFile::LockFailedError)
            throw ELingridError(QStringLiteral("Cannot lock the recovery journal %1: %2")
                                    .arg(path, error == QLockFile::PermissionError
                                                   ? QStringLiteral("no permission to create files in its folder")
                                                   : QStringLiteral("the lock file cannot be written")));
        if (!lock)
            continue;
        // A journal left behind stays for the recovery question.
        TFileHandle file = CreatePrivateFile(path);
        if (!file.IsOpen())
            continue;
        std::unique_ptr<TRecoveryJournal> journal(new TRecoveryJournal(path, std::move(file), std::move(lock)));
        journal->Write(Magic + journal->Frame(HeaderRecord, header.FileName, header.FilePath, header.FromFile,
                                              header.FromPath, header.OpenedPath));
        return journal;
    }
    throw ELingridError(QStringLiteral("Cannot start a recovery journal in %1: %2 journals of this translation are "
                                       "there already")
                            .arg(folder)
                            .arg(MaxJournalsPerFile));
}

std::vector<std::unique_ptr<TRecoveryJournal>> TRecoveryJournal::LeftBehind(const QString& iniPath)
{
    std::vector<std::unique_ptr<TRecoveryJournal>> found;
    const QDir folder(RecoveryFolder());
    const QString prefix = TargetKey(iniPath) + QStringLiteral("-*");
    const QFileInfoList files = folder.entryInfoList({prefix + JournalSuffix, prefix + DeclinedSuffix},
                                                     QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& file : files) {
        QLockFile::LockError error = QLockFile::NoError;
        auto lock = TryLock(file.filePath(), error);
        if (!lock)
            continue;
        try {
            found.emplace_back(new TRecoveryJournal(file.filePath(), OpenPrivateFile(file.filePath()), std::move(lock)));
        } catch (const ELingridError&) {
            // Not a file this user's editor wrote: left alone.
        }
    }
    return found;
}

TJournalContents TRecoveryJournal::Read()
{
    QByteArray bytes;
    if (!ReadAll(FFile.Fd(), bytes))
        throw ELingridError(QStringLiteral("Cannot read the recovery journal %1: %2").arg(FPath, SystemReason(errno)));
    const bool numbered = bytes.startsWith(Magic);
    if (!numbered && !bytes.startsWith(MagicUnnumbered))
        throw ELingridError(QStringLiteral("Not a recovery journal: ") + FPath);
    TJournalContents contents;
    contents.Written = QFileInfo(FPath).lastModified();
    bool headerSeen = false;
    quint32 next = 0;
    for (qsizetype at = Magic.size(); at + FrameHead <= bytes.size();) {
        std::optional<TRecord> record = RecordAt(bytes, at, numbered, next);
        if (!record) {
            // A damaged stretch: the journal goes on at the next intact record,
            // if any. None after it is the end a crash cut short.
            qsizetype resume = at + 1;
            while (resume + FrameHead <= bytes.size() && !(record = RecordAt(bytes, resume, numbered, next)))
                ++resume;
            if (!record)
                break;
            at = resume;
        }
        if (numbered) {
            contents.Lost += int(record->Number - next);
            next = record->Number + 1;
        }
        at += record->Size;
        QDataStream in(record->Fields);
        if (record->Kind == HeaderRecord) {
            TJournalHeader& h = contents.Header;
            in >> h.FileName >> h.FilePath >> h.FromFile >> h.FromPath;
            // A field added at the end: older journals end before it, older readers stop before it.
            if (!in.atEnd())
                in >> h.OpenedPath;
            headerSeen = true;
        } else if (record->Kind == FromRecord) {
            in >> contents.Header.FromPath;
        } else {
            TTableChange change;
            change.Kind = TTableChange::TKind(record->Kind);
            in >> change.Section >> change.Name >> change.Value;
            contents.Changes.push_back(std::move(change));
        }
    }
    if (!headerSeen)
        throw ELingridError(QStringLiteral("Not a recovery journal: ") + FPath);
    FNumbered = numbered;
    FNext = next;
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
        frames += Frame(quint8(change.Kind), change.Section, change.Name, change.Value);
    Write(frames);
}

void TRecoveryJournal::AppendFrom(const QString& fromPath)
{
    Write(Frame(FromRecord, fromPath));
}

// Whole records in one write call: a killed process leaves whole records behind.
void TRecoveryJournal::Write(const QByteArray& frames)
{
    if (!WriteAll(FFile.Fd(), frames))
        throw ELingridError(
            QStringLiteral("Cannot write the recovery journal %1: %2").arg(FPath, SystemReason(errno)));
    FUnsynced = true;
}

void TRecoveryJournal::Sync()
{
    if (FUnsynced && FFile.IsOpen())
        ::fdatasync(FFile.Fd());
    FUnsynced = false;
}

void TRecoveryJournal::Discard()
{
    FFile.Close();
    QFile::remove(FPath);
    FLock->unlock();
}

void TRecoveryJournal::Decline()
{
    FFile.Close();
    if (!Declined()) {
        // Start may number a new journal as this one was, so the time tells
        // declined ones apart; one that cannot be marked stays a journal.
        const QString declined = FPath.chopped(JournalSuffix.size()) + u'-'
            + QString::number(QDateTime::currentMSecsSinceEpoch()) + DeclinedSuffix;
        if (QFile::rename(FPath, declined))
            FPath = declined;
    }
    FLock->unlock();
}

bool TRecoveryJournal::Declined() const
{
    return FPath.endsWith(DeclinedSuffix);
}

void TRecoveryJournal::DiscardDeclined(const QString& iniPath, const QString& filePath)
{
    const QDir folder(RecoveryFolder());
    for (const QFileInfo& file : folder.entryInfoList({JournalPrefix(iniPath, filePath) + u'*' + DeclinedSuffix},
                                                      QDir::Files | QDir::NoSymLinks)) {
        QLockFile::LockError error = QLockFile::NoError;
        // One another editor is looking at stays.
        if (auto lock = TryLock(file.filePath(), error)) {
            QFile::remove(file.filePath());
            lock->unlock();
        }
    }
}
