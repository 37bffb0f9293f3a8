#pragma once

#include <QString>

// The ten values of section Target0 of Lingrid.ini, with their defaults.
struct TTargetSettings {
    QString GlobalizedFileName;
    qint32 ReadOnlyColor = 15780518;
    qint32 ReadOnlyTextColor = 0;
    qint32 IDColWidth = 180;
    qint32 TranslateFromColWidth = 260;
    qint32 TranslateToColWidth = 300;
    QString DisplayName;
    QString Folder;
    QString Extension;
    QString HelpFile;
};

// Reads section Target0 of the ini file at iniPath. A missing file gives the
// defaults; a file that exists but cannot be read raises ELingridError.
TTargetSettings ReadTargetSettings(const QString& iniPath);

// "Lingrid v. 0.1.0.1 - " + displayName.
QString WindowTitle(const QString& displayName);
