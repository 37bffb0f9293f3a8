// lingrid-tool copy [--keep-empty] IN OUT: a language file loaded and saved
// again, in the form the editor saves it.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "tool/ToolTableJson.h"

int RunCopy(const QStringList& args)
{
    bool keepEmpty = false;
    QStringList paths;
    if (!ParseKeepEmptyAndPaths(args, keepEmpty, paths, 2)) {
        PrintError(QStringLiteral("Usage: lingrid-tool copy [--keep-empty] IN OUT"));
        return 2;
    }
    try {
        TStrStrings table;
        table.KeepEmpty = keepEmpty;
        // A file that does not load whole is not saved: OUT stays as it was.
        table.LoadFromFile(paths[0], TReadable::AnyFile);
        table.SaveToFile(paths[1]);
        return 0;
    } catch (const ELingridError& e) {
        PrintError(e);
        return 1;
    }
}
