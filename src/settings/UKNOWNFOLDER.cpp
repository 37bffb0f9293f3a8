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
    // The first system-wide data folder: the user's own one comes first in the list.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (QString folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (folder == user)
            continue;
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        return folder;
    }
    return {};
}

void SetCommonAppDataFolderForTesting(const QString& folder)
{
    Override() = folder;
}

void ResetCommonAppDataFolderForTesting()
{
    Override().reset();
}
