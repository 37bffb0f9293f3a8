/*
 * Reads section Target0 of a target ini into TTargetSettings, field by field. Each field falls
 * back to its value in a default-constructed struct, so an absent key, an absent section or a
 * missing file leaves that default. An error raised by FromFile for an unreadable file passes to
 * the caller.
 */
#include "settings/UTargetSettings.h"

#include "settings/UIniFile.h"

TTargetSettings ReadTargetSettings(const QString& iniPath)
{
    const TIniFile ini = TIniFile::FromFile(iniPath);
    const QString section = QStringLiteral("Target0");
    // The defaults come from the struct's own initialisers, so they are kept in one place.
    const TTargetSettings defaults;
    TTargetSettings s;
    s.GlobalizedFileName = ini.ReadString(section, QStringLiteral("GlobalizedFileName"), defaults.GlobalizedFileName);
    // A value that is no valid integer, such as "12px", falls back to the default just as an
    // absent key does, while "$FF" reads as 255.
    s.ReadOnlyColor = ini.ReadInteger(section, QStringLiteral("ReadOnlyColor"), defaults.ReadOnlyColor);
    s.ReadOnlyTextColor = ini.ReadInteger(section, QStringLiteral("ReadOnlyTextColor"), defaults.ReadOnlyTextColor);
    s.IDColWidth = ini.ReadInteger(section, QStringLiteral("IDColWidth"), defaults.IDColWidth);
    s.TranslateFromColWidth =
        ini.ReadInteger(section, QStringLiteral("TranslateFromColWidth"), defaults.TranslateFromColWidth);
    s.TranslateToColWidth = ini.ReadInteger(section, QStringLiteral("TranslateToColWidth"), defaults.TranslateToColWidth);
    s.DisplayName = ini.ReadString(section, QStringLiteral("DisplayName"), defaults.DisplayName);
    s.Folder = ini.ReadString(section, QStringLiteral("Folder"), defaults.Folder);
    s.Extension = ini.ReadString(section, QStringLiteral("Extension"), defaults.Extension);
    s.HelpFile = ini.ReadString(section, QStringLiteral("HelpFile"), defaults.HelpFile);
    return s;
}

QString WindowTitle(const QString& displayName)
{
    return QStringLiteral("Lingrid v. 0.1.0.1 - ") + displayName;
}
