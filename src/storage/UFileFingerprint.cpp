#include "storage/UFileFingerprint.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

size_t ContentHash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? qHash(file.readAll(), 0) : 0;
}

}

TFileFingerprint TFileFingerprint::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified(), ContentHash(path)};
}

bool TFileFingerprint::ChangedOnDisk(const QString& path) const
{
    const QFileInfo info(path);
    if (info.isFile() != Exists)
        return true;
    if (!Exists)
        return false;
    if (info.size() != Size)
        return true;
    return info.lastModified() != Modified && ContentHash(path) != Hash;
}
