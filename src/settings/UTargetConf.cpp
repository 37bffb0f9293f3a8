/*
 * Opens the editor's shared config file and puts every later key inside one target's group, named
 * by a hash of its ini path, so targets sharing the file keep their keys apart.
 */
#include "settings/UTargetConf.h"

#include "settings/UUserFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

TTargetConf::TTargetConf(const QString& iniPath)
    : QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                    + QStringLiteral("/lingrid/editor.conf"),
                QSettings::IniFormat),
      FIniPath(iniPath)
{
    beginGroup(QStringLiteral("Target-") + TargetKey(iniPath));
}

void TTargetConf::Store(const QString& key, const QVariant& value)
{
    // The absolute path is written again with each Store, so the group always names its ini.
    setValue(QStringLiteral("IniPath"), QFileInfo(FIniPath).absoluteFilePath());
    setValue(key, value);
}
