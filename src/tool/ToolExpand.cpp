// lingrid-tool expand TEXT: TEXT with its leading folder placeholder expanded.
#include "tool/ToolCommands.h"

#include "settings/UStrings.h"

int RunExpand(const QStringList& args)
{
    if (args.size() != 1) {
        PrintError(QStringLiteral("Usage: lingrid-tool expand TEXT"));
        return 2;
    }
    PrintOut((ExpandPath(args.first()) + u'\n').toUtf8());
    return 0;
}
