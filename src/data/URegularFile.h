#pragma once

#include <QByteArray>
#include <QString>

// The whole contents of the regular file at path. Anything else (a named pipe,
// a device, a folder) is refused before a byte is read, so that nothing can
// hang or stream without end. Throws ELingridError naming the path and the
// reason.
QByteArray ReadRegularFile(const QString& path);
