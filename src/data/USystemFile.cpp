/*
 * Wraps the POSIX write, pread, fsync and close calls, retrying on EINTR and reporting failures
 * through errno. TFileHandle is a move-only owner of a descriptor that closes it on destruction
 * unless it was released first.
 */
#include "data/USystemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each write call asks for at most 1 << 30 bytes; partial writes just continue from where
        // they stopped.
        const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO is set for the caller to report.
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
    // The size only sizes the buffer; reading continues until pread returns 0, so a file that
    // grows is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > offset)
        bytes.reserve(qsizetype(info.st_size - offset));
    char buffer[1 << 16];
    for (;;) {
        // pread leaves the descriptor's position untouched.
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
    // fsync fails with EINVAL on descriptors that cannot be synced, and that counts as success.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    // Without this check, a self-move would close the descriptor it then keeps.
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
    // Release runs first, so the handle is empty even when close fails; an empty handle gives
    // true.
    return FFd < 0 || ::close(Release()) == 0;
}
