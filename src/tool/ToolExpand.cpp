// Placeholder until this command lands.
#include "tool/ToolCommands.h"

int RunExpand(const QStringList&)
{
    PrintError(QStringLiteral("lingrid-tool: this command is not built yet"));
    return 1;
}
