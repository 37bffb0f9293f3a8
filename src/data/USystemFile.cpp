#include "data/USystemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString NotRegularReason(mode_t mode)
{
    const char* kind = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a named pipe"
                       : S_ISSOCK(mode)                  ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                         : "a special file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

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

bool ReadAll(int fd, QByteArray& bytes, off_t offset)
{
    bytes.clear();
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > offset)
        bytes.reserve(qsizetype(info.st_size - offset));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
        offset += n;
    }
}

bool SyncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        FFd = other.Release();
    }
    return *this;
}

TFileHandle::~TFileHandle()
{
    Close();
}

int TFileHandle::Release()
{
    return std::exchange(FFd, -1);
}

bool TFileHandle::Close()
{
    return FFd < 0 || ::close(Release()) == 0;
}

TFileHandle OpenRegular(const QByteArray& path, int flags, QString& reason)
{
    TFileHandle file(::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        const int error = errno;
        reason = SystemReason(error);
        errno = error;
        return file;
    }
    struct stat info;
    if (::fstat(file.Fd(), &info) != 0) {
        reason = SystemReason(errno);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotRegularReason(info.st_mode);
        return {};
    }
    ::fcntl(file.Fd(), F_SETFL, ::fcntl(file.Fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

QString OpenForReading(QFile& file, const QString& path, TReadable readable)
{
    if (readable == TReadable::AnyFile) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
    }
    QString reason;
    TFileHandle handle = OpenRegular(QFile::encodeName(path), O_RDONLY, reason);
    if (!handle.IsOpen())
        return reason;
    if (!file.open(handle.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    handle.Release();
    return {};
}
