#include "storage/UBackups.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "settings/UUserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QString Pattern(const QString& fileName)
{
    return QDir::fromNativeSeparators(fileName).section(u'/', -1) + QStringLiteral(".*.xml");
}

}

QList<TBackup> ListBackups(const QString& iniPath, const QString& fileName)
{
    QList<TBackup> backups;
    const QDir folder(BackupFolder(iniPath));
    const QString base = QDir::fromNativeSeparators(fileName).section(u'/', -1);
    // Names sort by their time stamp, which is fixed width.
    for (const QFileInfo& file : folder.entryInfoList({Pattern(fileName)}, QDir::Files, QDir::Name | QDir::Reversed)) {
        const QString stamp = file.fileName().mid(base.size() + 1).chopped(4);
        const QDateTime time = QDateTime::fromString(stamp, TimeFormat);
        if (time.isValid())
            backups.append({file.filePath(), time, file.size()});
    }
    return backups;
}

void KeepBackup(const QString& iniPath, const QString& filePath)
{
    QFile current(filePath);
    if (!current.exists())
        return;
    if (!current.open(QIODevice::ReadOnly))
        throw ELingridError(QStringLiteral("Cannot keep the previous version of ") + filePath + QStringLiteral(": ")
                            + current.errorString());
    const QByteArray bytes = current.readAll();
    const QString folder = BackupFolder(iniPath);
    if (!QDir().mkpath(folder))
        throw ELingridError(QStringLiteral("Cannot create the backup folder ") + folder);
    const QString name = QFileInfo(filePath).fileName();
    // Saves within one millisecond still get names in their order.
    QDateTime time = QDateTime::currentDateTime();
    const QList<TBackup> existing = ListBackups(iniPath, name);
    if (!existing.isEmpty() && existing.first().Time >= time)
        time = existing.first().Time.addMSecs(1);
    StoreFile(folder + name + u'.' + time.toString(TimeFormat) + QStringLiteral(".xml"), bytes);
    const QList<TBackup> all = ListBackups(iniPath, name);
    for (qsizetype i = KeptBackups; i < all.size(); ++i)
        QFile::remove(all[i].Path);
}
