/*
 * Resolves the program folder, which SetTargetFolder or tests may replace through one shared
 * static. Expands the "{appdata}" and "{app}" prefixes of configured paths against that folder and
 * the machine-wide data folder.
 */
#include "settings/UStrings.h"

#include "settings/UKNOWNFOLDER.h"

#include <QCoreApplication>

namespace {
QString& AppFolderOverride()
{
    static QString folder;
    return folder;
}
}

QString GetAppFolder()
{
    // An empty override counts as none, so setting "" brings back the real program folder.
    if (!AppFolderOverride().isEmpty())
        return AppFolderOverride();
    // applicationDirPath needs a QCoreApplication; before one exists, the folder is empty.
    if (!QCoreApplication::instance())
        return {};
    const QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        return {};
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString GetAppFolderNoSlash()
{
    const QString folder = GetAppFolder();
    // Empty stays empty; otherwise the last character is cut, which is the '/' when the folder
    // came from applicationDirPath.
    return folder.chopped(folder.isEmpty() ? 0 : 1);
}

QString ExpandPath(const QString& text)
{
    static const QString appData = QStringLiteral("{appdata}");
    static const QString app = QStringLiteral("{app}");
    QString result = text;
    // When the data folder cannot be determined, "{appdata}/x" becomes "/x".
    if (result.startsWith(appData))
        result = GetCommonAppDataFolder() + result.mid(appData.size());
    if (result.startsWith(app))
        result = GetAppFolderNoSlash() + result.mid(app.size());
    return result;
}

QString ToFileSystemPath(const QString& configuredPath)
{
    QString path = configuredPath;
    return path.replace(u'\\', u'/');
}

QString FileNamePart(const QString& path)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole path. For
    // "a\b/c.ini", cut is 3 and the result is "c.ini".
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

void SetTargetFolder(const QString& folderWithSlash)
{
    AppFolderOverride() = folderWithSlash;
}

void SetAppFolderForTesting(const QString& folderWithSlash)
{
    AppFolderOverride() = folderWithSlash;
}
