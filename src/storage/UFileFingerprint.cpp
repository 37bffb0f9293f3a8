#include "storage/UFileFingerprint.h"

#include "data/UContentHash.h"
#include "data/URegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Read a piece at a time: a large file is never held whole for it. A pipe
// put there since the file was looked at is no file to wait on.
size_t ContentHash(const QString& path)
{
    QFile file;
    if (!OpenForReading(file, path).isEmpty())
        return 0;
    TContentHash hash;
    QByteArray piece(1 << 18, Qt::Uninitialized);
    for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0;)
        hash.Add(QByteArrayView(piece.constData(), n));
    return hash.Result();
}

}

TFileFingerprint TFileFingerprint::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified(), ContentHash(path)};
}

TFileFingerprint TFileFingerprint::Of(const QString& path, const TContentHash& read)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified(), read.Result()};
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
