// lingrid-tool settings INI: the Target0 settings an ini file gives, as JSON.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "settings/UTargetSettings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

int RunSettings(const QStringList& args)
{
    if (args.size() != 1) {
        PrintError(QStringLiteral("Usage: lingrid-tool settings INI"));
        return 2;
    }
    try {
        // A missing ini gives the defaults, as in the editor; a typo in the
        // name should not pass for that unnoticed.
        if (!QFileInfo::exists(args.first()))
            PrintError(QStringLiteral("lingrid-tool: %1 does not exist; these are the defaults").arg(args.first()));
        const TTargetSettings s = ReadTargetSettings(args.first());
        const QJsonObject json{
            {QStringLiteral("GlobalizedFileName"), s.GlobalizedFileName},
            {QStringLiteral("ReadOnlyColor"), s.ReadOnlyColor},
            {QStringLiteral("ReadOnlyTextColor"), s.ReadOnlyTextColor},
            {QStringLiteral("IDColWidth"), s.IDColWidth},
            {QStringLiteral("TranslateFromColWidth"), s.TranslateFromColWidth},
            {QStringLiteral("TranslateToColWidth"), s.TranslateToColWidth},
            {QStringLiteral("DisplayName"), s.DisplayName},
            {QStringLiteral("Folder"), s.Folder},
            {QStringLiteral("Extension"), s.Extension},
            {QStringLiteral("HelpFile"), s.HelpFile},
            {QStringLiteral("Title"), WindowTitle(s.DisplayName)},
        };
        PrintOut(QJsonDocument(json).toJson());
        return 0;
    } catch (const ELingridError& e) {
        PrintError(e);
        return 1;
    }
}
