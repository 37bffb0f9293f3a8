/*
 * Keeps timestamped copies of a file under BackupFolder and finds them again by name. KeepBackup
 * wraps StoreBackup and turns its ELingridError into a message. StoreBackup relies on ListBackups
 * twice: to place a new backup after the newest one, and to find those beyond KeptBackups to
 * delete.
 */
#include "storage/UBackups.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "data/URegularFile.h"
#include "settings/UUserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The format has a fixed width of 19 characters, which lets ListBackups recognise backup names by
// their length alone.
const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QString Suffix = QStringLiteral(".xml");

QString BaseName(const QString& fileName)
{
    return QDir::fromNativeSeparators(fileName).section(u'/', -1);
}

// Keeps the file's current contents as a new backup and deletes the oldest
// beyond KeptBackups; throws ELingridError.
void StoreBackup(const QString& iniPath, const QString& filePath)
{
    // The file is read first, so an unreadable file throws before any folder is made.
    const QByteArray bytes = ReadRegularFile(filePath);
    const QString folder = BackupFolder(iniPath);
    MakePrivateFolder(folder);
    const QString name = BaseName(filePath);
    // Saves within one millisecond still get names in their order.
    QDateTime time = QDateTime::currentDateTime();
    const QList<TBackup> existing = ListBackups(iniPath, name);
    // existing.first() is the newest backup. A time not after it, from a clock set back as much as
    // from a quick save, is moved to 1 ms past it.
    if (!existing.isEmpty() && existing.first().Time >= time)
        time = existing.first().Time.addMSecs(1);
    StorePrivateFile(folder + name + u'.' + time.toString(TimeFormat) + Suffix, bytes);
    const QList<TBackup> all = ListBackups(iniPath, name);
    // From index KeptBackups onward are the oldest backups; the result of each removal is not
    // looked at.
    for (qsizetype i = KeptBackups; i < all.size(); ++i)
        QFile::remove(all[i].Path);
}

}

QList<TBackup> ListBackups(const QString& iniPath, const QString& fileName)
{
    QList<TBackup> backups;
    const QString prefix = BaseName(fileName) + u'.';
    // By exact name: a file name may hold any character a pattern would read.
    const QFileInfoList files = QDir(BackupFolder(iniPath)).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // For "fr.xml" the prefix is "fr.xml." (7 characters), so a backup name has 7 + 19 + 4 =
        // 30 characters; names of any other length are skipped.
        if (name.size() != prefix.size() + TimeFormat.size() + Suffix.size() || !name.startsWith(prefix)
            || !name.endsWith(Suffix))
            continue;
        const QDateTime time = QDateTime::fromString(name.sliced(prefix.size(), TimeFormat.size()), TimeFormat);
        if (time.isValid())
            backups.append({file.filePath(), time, file.size()});
    }
    std::sort(backups.begin(), backups.end(), [](const TBackup& a, const TBackup& b) { return a.Time > b.Time; });
    return backups;
}

QString KeepBackup(const QString& iniPath, const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return {};
    try {
        StoreBackup(iniPath, filePath);
        return {};
    } catch (const ELingridError& e) {
        return QStringLiteral("Cannot keep the previous version of %1: %2").arg(filePath, e.Message());
    }
}
