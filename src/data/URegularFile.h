#pragma once

#include <QByteArray>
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
