/*
 * Gives the machine-wide data folder from Qt's standard locations, or a folder that tests pin. All
 * three functions share one function-local static, and a pinned folder wins until it is reset.
 */
#include "settings/UKNOWNFOLDER.h"

#include <QStandardPaths>
#include <optional>

namespace {
std::optional<QString>& Override()
{
    static std::optional<QString> folder;
    return folder;
}
}

QString GetCommonAppDataFolder()
{
    if (Override())
        return *Override();
    // The list starts with the user's own data folder; the system-wide ones follow.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // With no system-wide entry, only the user's own, the folder cannot be determined and the
    // result is empty.
    if (folders.size() < 2)
        return {};
    QString folder = folders.at(1);
    // Trailing slashes are cut, but "/" alone stays, because the loop keeps at least one
    // character.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void SetCommonAppDataFolderForTesting(const QString& folder)
{
    Override() = folder;
}

void ResetCommonAppDataFolderForTesting()
{
    Override().reset();
}
