/*
 * Opens paths and accepts them only as regular files, judging the open descriptor through fstat
 * rather than the path, so the file checked is the file read. OpenRegular does the opening and
 * checking. OpenForReading hands its descriptor to a QFile, and ReadRegularFile reads it whole
 * with ReadAll, throwing ELingridError. NotRegularFileReason turns a mode into the message.
 */
#include "data/URegularFile.h"

#include "data/ULingridError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NotRegularFileReason(mode_t mode)
{
    const char* kind = S_ISDIR(mode)                     ? "a folder"
                       : S_ISFIFO(mode)                  ? "a named pipe"
                       : S_ISSOCK(mode)                  ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                         : "a special file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind));
}

TFileHandle OpenRegular(const QByteArray& path, int flags, QString& reason)
{
    // O_NONBLOCK makes opening a named pipe with no writer return at once instead of blocking. The
    // 0600 mode matters only when flags include O_CREAT.
    TFileHandle file(::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        // errno is saved and restored around SystemReason because callers such as OpenPrivateFile
        // read errno afterwards to spot ELOOP.
        const int error = errno;
        reason = SystemReason(error);
        errno = error;
        return file;
    }
    struct stat info;
    if (::fstat(file.Fd(), &info) != 0) {
        reason = SystemReason(errno);
        // Returning an empty handle destroys file, which closes the descriptor.
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotRegularFileReason(info.st_mode);
        return {};
    }
    ::fcntl(file.Fd(), F_SETFL, ::fcntl(file.Fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

QString OpenForReading(QFile& file, const QString& path, TReadable readable)
{
    // AnyFile goes straight through QFile with no type check, so a pipe given here may block the
    // reader.
    if (readable == TReadable::AnyFile) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
    }
    QString reason;
    TFileHandle handle = OpenRegular(QFile::encodeName(path), O_RDONLY, reason);
    if (!handle.IsOpen())
        return reason;
    // AutoCloseHandle gives the descriptor to QFile, so the handle is released below; otherwise
    // both would close it. If the open fails, the handle still owns the descriptor and closes it.
    if (!file.open(handle.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    handle.Release();
    return {};
}

QByteArray ReadRegularFile(const QString& path)
{
    const auto fail = [&path](const char* what, const QString& reason) {
        return ELingridError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(QLatin1String(what), path, reason));
    };
    QString reason;
    const TFileHandle file = OpenRegular(QFile::encodeName(path), O_RDONLY, reason);
    if (!file.IsOpen())
        throw fail("open", reason);
    QByteArray bytes;
    // ReadAll leaves errno set on failure, which the message reports.
    if (!ReadAll(file.Fd(), bytes))
        throw fail("read", SystemReason(errno));
    return bytes;
}
