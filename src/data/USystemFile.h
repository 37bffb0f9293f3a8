#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <sys/types.h>

// Files through the system's own calls, where Qt's file classes cannot say
// what the program needs: descriptors of files opened with the system's flags.

// The system's message for an errno value.
QString SystemReason(int error);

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
