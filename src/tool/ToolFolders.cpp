// lingrid-tool folders: the program folder and the machine-wide data folder.
#include "tool/ToolCommands.h"

#include "settings/UKNOWNFOLDER.h"
#include "settings/UStrings.h"

#include <QJsonDocument>
#include <QJsonObject>

int RunFolders(const QStringList& args)
{
    // The command takes no arguments at all.
    if (!args.isEmpty()) {
        PrintError(QStringLiteral("Usage: lingrid-tool folders"));
        return 2;
    }
    // Three keys, each holding a folder path string, printed as indented JSON, QJsonDocument's
    // default format.
    const QJsonObject json{
        {QStringLiteral("app"), GetAppFolder()},
        {QStringLiteral("appNoSlash"), GetAppFolderNoSlash()},
        {QStringLiteral("commonAppData"), GetCommonAppDataFolder()},
    };
    PrintOut(QJsonDocument(json).toJson());
    return 0;
}
