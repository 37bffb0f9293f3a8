#include "storage/UFileFingerprint.h"

#include "data/URegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// A pipe put there since the file was looked at is no file to wait on.
size_t ContentHash(const QString& path)
{
    QFile file;
    return OpenForReading(file, path).isEmpty() ? qHash(file.readAll(), 0) : 0;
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
