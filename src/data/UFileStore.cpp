// Storing a file's new contents without losing the old ones on failure.
#include "data/UFileStore.h"

#include "data/ULingridError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason)
{
    throw ELingridError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(QLatin1String(what), path, reason));
}

QString NotRegular(mode_t mode)
{
    const char* kind = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a named pipe"
                       : S_ISSOCK(mode)                  ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                         : "a special file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

// The file that path names after following symbolic links; it need not exist
// yet, so that saving through a link to a new file creates that file.
QByteArray FinalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.filePath());
}

// Writes every byte at the descriptor's position; false with errno set.
bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Flushes to the disk; a file system that cannot sync is no failure.
bool Sync(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Closes fd and fails with the reason the error gives.
[[noreturn]] void CloseAndFail(int fd, const QString& path, int error)
{
    ::close(fd);
    Fail("write", path, SystemReason(error));
}

// Writes what produce makes into a new file beside target and renames it over
// target; old is the file it replaces, or null. Returns false with errno set,
// and nothing changed, when the new file cannot be created; throws on any later
// failure, also produce's own, after removing the new file.
bool ReplaceAtomically(const QString& path, const QByteArray& target, const struct stat* old,
                       const std::function<void(const TByteSink&)>& produce)
{
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A replacement stays private until it has the old file's permissions.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    try {
        if (old) {
            // Owner and group as far as the system lets this user hand them on;
            // only then the mode, which a change of owner would clear in part.
            [[maybe_unused]] const int group = ::fchown(fd, uid_t(-1), old->st_gid);
            [[maybe_unused]] const int owner = ::fchown(fd, old->st_uid, gid_t(-1));
            if (::fchmod(fd, old->st_mode & 07777) != 0)
                Fail("write", path, SystemReason(errno));
        }
        produce([&](QByteArrayView bytes) {
            if (!WriteAll(fd, bytes))
                Fail("write", path, SystemReason(errno));
        });
        if (!Sync(fd))
            Fail("write", path, SystemReason(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        Fail("write", path, SystemReason(error));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        Fail("write", path, SystemReason(error));
    }
    return true;
}

// The whole contents are made before the file is touched, so that a failure of
// produce leaves the old ones.
void WriteInPlace(const QString& path, const QByteArray& target,
                  const std::function<void(const TByteSink&)>& produce)
{
    QByteArray bytes;
    produce([&bytes](QByteArrayView piece) { bytes += piece; });
    // Non-blocking: a named pipe put there since the check must not hang the save.
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail("write", path, SystemReason(errno));
    struct stat info;
    if (::fstat(fd, &info) != 0)
        CloseAndFail(fd, path, errno);
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail("write", path, NotRegular(info.st_mode));
    }
    // Room first, so that a full disk leaves the old contents whole.
    if (!bytes.isEmpty()) {
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0 && error != EINVAL && error != EOPNOTSUPP) {
            [[maybe_unused]] const int undone = ::ftruncate(fd, info.st_size);
            CloseAndFail(fd, path, error);
        }
    }
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || !Sync(fd))
        CloseAndFail(fd, path, errno);
    if (::close(fd) != 0)
        Fail("write", path, SystemReason(errno));
}

} // namespace

void StoreFile(const QString& path, QByteArrayView bytes)
{
    StoreFile(path, [bytes](const TByteSink& sink) { sink(bytes); });
}

void StoreFile(const QString& path, const std::function<void(const TByteSink&)>& produce)
{
    const QByteArray target = FinalTarget(path);
    struct stat old;
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            Fail("write", path, SystemReason(errno));
        if (!ReplaceAtomically(path, target, nullptr, produce))
            Fail("create", path, SystemReason(errno));
        return;
    }
    if (!S_ISREG(old.st_mode))
        Fail("write", path, NotRegular(old.st_mode));
    if (::access(target.constData(), W_OK) != 0)
        Fail("write", path, SystemReason(errno));
    // A new inode would leave the file's other names with the old text.
    if (old.st_nlink > 1)
        WriteInPlace(path, target, produce);
    else if (!ReplaceAtomically(path, target, &old, produce)) {
        // No file can be made beside it (the folder is not writable): in place.
        if (errno != EACCES && errno != EPERM)
            Fail("create", path, SystemReason(errno));
        WriteInPlace(path, target, produce);
    }
}
