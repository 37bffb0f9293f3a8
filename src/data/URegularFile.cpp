#include "data/URegularFile.h"

#include "data/ULingridError.h"
#include "data/USystemFile.h"

#include <QFile>

QByteArray ReadRegularFile(const QString& path)
{
    const auto fail = [&path](const char* what, const QString& reason) {
        return ELingridError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(QLatin1String(what), path, reason));
    };
    QFile file;
    if (const QString reason = OpenForReading(file, path); !reason.isEmpty())
        throw fail("open", reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fail("read", file.errorString());
    return bytes;
}
