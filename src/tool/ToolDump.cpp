// Placeholder until this command lands.
#include "tool/ToolCommands.h"

int RunDump(const QStringList&)
{
    PrintError(QStringLiteral("lingrid-tool: this command is not built yet"));
    return 1;
}
