#include "settings/UUserFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The XDG base folder from the environment, or its documented default.
QString XdgFolder(const char* variable, const QString& fallback)
{
    const QString set = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(set) ? set : QDir::homePath() + fallback;
}

}

QString TargetKey(const QString& iniPath)
{
    const QByteArray path = QFileInfo(iniPath).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

QString RecoveryFolder()
{
    // Qt has no location for the state folder; it follows the XDG rule itself.
    return XdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state")) + QStringLiteral("/lingrid/recovery/");
}

QString BackupFolder(const QString& iniPath)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lingrid/backups/")
        + TargetKey(iniPath) + u'/';
}
