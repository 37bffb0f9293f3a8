/*
 * Builds the per-user paths of the editor's own files. State folders sit under UserStateFolder;
 * per-target data folders sit under the XDG data home, named by TargetKey. Every folder path here
 * ends in "/".
 */
#include "settings/UUserFolders.h"

#include "data/UPrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString TargetKey(const QString& iniPath)
{
    // The path is made absolute first, so a relative and an absolute spelling of one file give the
    // same key.
    const QByteArray path = QFileInfo(iniPath).absoluteFilePath().toUtf8();
    // Sixteen hex characters are the first 8 bytes of the SHA-1 digest, short enough for a folder
    // or group name.
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

QString RecoveryFolder()
{
    return UserStateFolder() + QStringLiteral("recovery/");
}

QString BackupFolder(const QString& iniPath)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lingrid/backups/")
        + TargetKey(iniPath) + u'/';
}

QString OwnTranslationFolder(const QString& iniPath)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/lingrid/translations/") + TargetKey(iniPath) + u'/';
}

QString OpenMarksFolder()
{
    return UserStateFolder() + QStringLiteral("open/");
}

QString WindowSlotsFolder()
{
    return UserStateFolder() + QStringLiteral("windows/");
}

QString BasisFolder(const QString& iniPath)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lingrid/basis/")
        + TargetKey(iniPath) + u'/';
}

QString MemoryFile()
{
    // One file serves all targets, so unlike the per-target paths it carries no TargetKey.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lingrid/memory.sqlite");
}
