#pragma once

#include "data/UReadable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <sys/types.h>

// Files through the system's own calls, where Qt's file classes cannot say
// what the program needs: no waiting on a named pipe, no following of links.

// The system's message for an errno value.
QString SystemReason(int error);
// Why a file of this mode is refused: "it is a named pipe, not a regular file".
QString NotRegularReason(mode_t mode);

// Writes every byte at the descriptor's position; false with errno set.
bool WriteAll(int fd, QByteArrayView bytes);
// Reads from offset to the end; false with errno set.
bool ReadAll(int fd, QByteArray& bytes, off_t offset = 0);
// Flushes to the disk; a file system that cannot sync is no failure.
bool SyncFile(int fd);

// An open descriptor, closed when this goes.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : FFd(fd) {}
    TFileHandle(TFileHandle&& other) noexcept : FFd(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    ~TFileHandle();

    int Fd() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    int Release();
    // Closes now; false with errno set when the close reports an error.
    bool Close();

private:
    int FFd = -1;
};

// Opens path (O_NONBLOCK with flags) and gives the descriptor only when it is
// a regular file, then blocking again: a named pipe put there cannot hang the
// caller. On failure the handle is not open and reason says why.
TFileHandle OpenRegular(const QByteArray& path, int flags, QString& reason);

// Opens path for reading into file. Returns the reason it cannot, else empty.
QString OpenForReading(QFile& file, const QString& path, TReadable readable = TReadable::RegularFile);
