/*
 * Shared argument checking and file loading for the tool's commands. Each one prints its own
 * error, so callers only map failure to an exit code. ParseCommandLine reports just the first
 * problem, in this order: a parse error, then the first missing required option, then a wrong
 * count of positional arguments.
 */
#include "tool/ToolOptions.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "tool/ToolCommands.h"

bool ParseCommandLine(QCommandLineParser& parser, const QStringList& args, const QStringList& required,
                      int positionals, const char* usage)
{
    QString reason;
    // A program name goes first because QCommandLineParser::parse takes the first element as the
    // program, not as an argument.
    if (!parser.parse(QStringList{QStringLiteral("lingrid-tool")} + args)) {
        reason = parser.errorText();
    } else {
        for (const QString& option : required)
            if (parser.value(option).isEmpty() && reason.isEmpty())
                reason = QStringLiteral("Missing option --%1.").arg(option);
        if (reason.isEmpty() && parser.positionalArguments().size() != positionals)
            reason = QStringLiteral("Expected %1 file argument(s), got %2.")
                         .arg(positionals)
                         .arg(parser.positionalArguments().size());
    }
    if (reason.isEmpty())
        return true;
    PrintError(QStringLiteral("lingrid-tool: ") + reason);
    PrintError(QStringLiteral("Usage: lingrid-tool ") + QString::fromUtf8(usage));
    return false;
}

bool LoadLanguageFile(TStrStrings& table, const QString& path)
{
    try {
        table.LoadFromFile(path, TReadable::AnyFile);
        return true;
    } catch (const ELingridError& e) {
        PrintError(e);
        return false;
    }
}
