#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Previous versions of the translations of one target, kept under the user's
// data folder (never beside the translations, where the target program may
// load every file): <file>.<time>.xml, newest first, at most KeptBackups per
// file, private to the user (see data/UPrivateFiles.h).
struct TBackup {
    QString Path;
    QDateTime Time;
    qint64 Size = 0;
};

constexpr int KeptBackups = 5;

// Copies the file's current contents to a new backup, if the file exists, and
// deletes the oldest beyond KeptBackups. Returns why it could not, else
// empty: a backup that fails must not stop the save it comes before.
[[nodiscard]] QString KeepBackup(const QString& iniPath, const QString& filePath);
// The backups of the file named fileName (no folder), newest first.
QList<TBackup> ListBackups(const QString& iniPath, const QString& fileName);
