#pragma once

#include "data/UReadable.h"
#include "data/USystemFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/types.h>

// Why a file of the given mode cannot be read or written as a document:
// "it is a named pipe, not a regular file" and the like.
QString NotRegularFileReason(mode_t mode);

// The whole contents of the regular file at path. Anything else (a named pipe,
// a device, a folder) is refused before a byte is read, so that nothing can
// hang or stream without end. Throws ELingridError naming the path and the
// reason.
QByteArray ReadRegularFile(const QString& path);

// Opens path (O_NONBLOCK with flags) and gives the descriptor only when it is
// a regular file, then blocking again: a named pipe put there cannot hang the
// caller. On failure the handle is not open and reason says why.
TFileHandle OpenRegular(const QByteArray& path, int flags, QString& reason);

// Opens path for reading into file, refusing what is no regular file unless
// readable allows it. Returns the reason it cannot, else empty.
QString OpenForReading(QFile& file, const QString& path, TReadable readable = TReadable::RegularFile);
