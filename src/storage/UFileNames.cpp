/*
 * Builds translation file names and paths and answers questions about files on disk; MayWrite asks
 * the system directly through stat and access.
 */
#include "storage/UFileNames.h"

#include "settings/UStrings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString ReplaceExtension(const QString& name, const QString& extension)
{
    // The last of any separator or dot wins, and there is an extension only when that is a dot. In
    // "a.b/fr" the '/' comes last, so "fr" is kept whole and gains the extension.
    const qsizetype cut = std::max({name.lastIndexOf(u'.'), name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'),
                                    name.lastIndexOf(u':')});
    const bool hasExtension = cut >= 0 && name[cut] == u'.';
    return (hasExtension ? name.left(cut) : name) + extension;
}

QString TranslationFilePath(const QString& folder, const QString& fileName, const QString& extension)
{
    return ToFileSystemPath(ExpandPath(folder) + ReplaceExtension(fileName, extension));
}

QString TranslationFilter(const QString& extension)
{
    return QStringLiteral("Translation files (*%1)").arg(extension);
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Canonical paths exist only for existing files, so both files must exist to compare them that
    // way.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

bool MayWrite(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    const bool exists = ::stat(name.constData(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return ::access(name.constData(), W_OK) == 0;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // errno is read only when access on the folder failed; ENOENT there means the folder is
    // missing.
    if (::access(folder.constData(), W_OK) == 0 || errno == ENOENT)
        return true;
    // A file of a folder that takes no new files is still written in place.
    return exists && ::access(name.constData(), W_OK) == 0;
}
