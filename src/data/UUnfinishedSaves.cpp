/*
 * Guards a file rewritten in place. Before the rewrite, TInPlaceSave reads the old contents and
 * stores them in a private record named by device and inode, together with the path, the file's
 * identity and the new contents' size and SHA-256 digest. Done removes the record after a good
 * write. Destruction without Done writes the old bytes back and removes the record if that works.
 * RestoreUnfinishedSave finds a leftover record by the file's device and inode, checks it, and
 * puts the old bytes back when the current bytes are not the promised new ones. It returns true
 * only then.
 */
#include "data/UUnfinishedSaves.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "data/URegularFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Written first in each record; a record without it is dropped on restore.
const QByteArray Magic = QByteArrayLiteral("LINGRID-UNFINISHED-SAVE 1");

// What tells one file from any other, even from a later one that is given
// the same inode number: the birth time where the file system keeps one.
struct TIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Birth = 0; // nanoseconds; 0 where unknown

    bool operator==(const TIdentity&) const = default;
};

TIdentity IdentityOf(int fd, const struct stat& info)
{
    // Where statx gives no birth time, Birth stays 0 and identity rests on device and inode alone.
    TIdentity identity{quint64(info.st_dev), quint64(info.st_ino), 0};
    struct statx extended;
    // AT_EMPTY_PATH with an empty path makes statx describe the descriptor itself.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME))
        identity.Birth = qint64(extended.stx_btime.tv_sec) * 1000000000 + extended.stx_btime.tv_nsec;
    return identity;
}

QString CopyFolder()
{
    return UserStateFolder() + QStringLiteral("unfinished-saves/");
}

QString CopyPath(quint64 device, quint64 inode)
{
    // One record per file: device 2049 and inode 131 give "2049-131.save".
    return CopyFolder() + QStringLiteral("%1-%2.save").arg(device).arg(inode);
}

QByteArray Digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Makes bytes the contents of the file at fd, in place.
bool Overwrite(int fd, QByteArrayView bytes)
{
    // Writes from offset 0 and then truncates to the new size, so a longer old tail is cut off. &&
    // stops at the first failing step.
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes)
           && ::ftruncate(fd, off_t(bytes.size())) == 0 && SyncFile(fd);
}

struct TCopy {
    TIdentity Identity;
    qint64 NewSize = 0;
    QByteArray NewDigest;
    QByteArray Old;
};

} // namespace

TInPlaceSave::TInPlaceSave(const QString& path, int fd, const struct stat& info, QByteArrayView newBytes)
    : FFd(fd)
{
    const TIdentity identity = IdentityOf(fd, info);
    try {
        // ReadAll reads from offset 0 whatever the descriptor's position.
        if (!ReadAll(fd, FOld))
            throw ELingridError(SystemReason(errno));
        QByteArray record;
        QDataStream out(&record, QIODevice::WriteOnly);
        // The field order must match the read in RestoreUnfinishedSave.
        out << Magic << QFile::encodeName(path) << identity.Device << identity.Inode << identity.Birth
            << qint64(newBytes.size()) << Digest(newBytes) << FOld;
        MakePrivateFolder(CopyFolder());
        FCopyPath = CopyPath(identity.Device, identity.Inode);
        StorePrivateFile(FCopyPath, record);
    } catch (const ELingridError& e) {
        throw ELingridError(
            QStringLiteral("Cannot write file \"%1\": it is written in place, and no copy of its old contents "
                           "could be kept first: %2")
                .arg(path, e.Message()));
    }
}

TInPlaceSave::~TInPlaceSave()
{
    // If Overwrite fails, the record stays for RestoreUnfinishedSave to try later.
    if (!FDone && Overwrite(FFd, FOld))
        Done();
}

void TInPlaceSave::Done()
{
    FDone = true;
    QFile::remove(FCopyPath);
}

bool RestoreUnfinishedSave(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Cheap for the usual case, no copy at all.
    const QString copyPath = CopyPath(info.st_dev, info.st_ino);
    if (!QFile::exists(copyPath))
        return false;
    QString reason;
    // OpenRegular keeps a pipe placed at the path from hanging the restore.
    const TFileHandle file = OpenRegular(name, O_RDWR, reason);
    // With LOCK_NB, a file locked elsewhere is left alone instead of waited for. fstat identifies
    // the opened file rather than whatever the path held earlier.
    if (!file.IsOpen() || ::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.Fd(), &info) != 0)
        return false;
    QByteArray record;
    try {
        const TFileHandle copy = OpenPrivateFile(copyPath);
        if (!ReadAll(copy.Fd(), record))
            return false;
    } catch (const ELingridError&) {
        return false; // gone meanwhile, or not this user's
    }
    // Reads the fields in the order the constructor wrote them.
    QDataStream in(record);
    QByteArray magic, savedPath;
    TCopy saved;
    in >> magic >> savedPath >> saved.Identity.Device >> saved.Identity.Inode >> saved.Identity.Birth
        >> saved.NewSize >> saved.NewDigest >> saved.Old;
    // A short or damaged record fails the stream status; a different identity means the record
    // belongs to an earlier file.
    if (in.status() != QDataStream::Ok || magic != Magic || !(saved.Identity == IdentityOf(file.Fd(), info))) {
        // Left by a file that is gone: its inode number went to this one.
        QFile::remove(copyPath);
        return false;
    }
    QByteArray now;
    if (!ReadAll(file.Fd(), now))
        return false;
    // The new contents landed whole, so there is nothing to restore; only the record goes.
    const bool finished = now.size() == saved.NewSize && Digest(now) == saved.NewDigest;
    // A failed write-back keeps the record for a later attempt.
    if (!finished && !Overwrite(file.Fd(), saved.Old))
        return false;
    QFile::remove(copyPath);
    return !finished;
}
