// lingrid-tool: reading, writing and checking language files from scripts.
#include "tool/ToolCommands.h"

#include <QCoreApplication>
#include <cstdio>

static const char* const Usage =
    "Usage: lingrid-tool COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  dump [--keep-empty] FILE   print the language file FILE as JSON\n"
    "  write [--keep-empty] OUT   write the JSON on stdin as language file OUT\n"
    "  settings INI               print the settings INI gives, as JSON\n"
    "  expand TEXT                print TEXT with its folder placeholder expanded\n"
    "  folders                    print the program and data folders as JSON\n"
    "  stats GLOBALIZED TRANSLATION [--text]\n"
    "                             print how much of TRANSLATION is translated\n"
    "  --help                     show this text\n"
    "\n"
    "Exit codes: 0 success, 1 failure (message on stderr), 2 bad usage.\n";

void PrintError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void PrintOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == QLatin1String("dump"))
        return RunDump(args);
    if (command == QLatin1String("write"))
        return RunWrite(args);
    if (command == QLatin1String("settings"))
        return RunSettings(args);
    if (command == QLatin1String("expand"))
        return RunExpand(args);
    if (command == QLatin1String("folders"))
        return RunFolders(args);
    if (command == QLatin1String("stats"))
        return RunStats(args);
    PrintError(QStringLiteral("lingrid-tool: unknown command \"%1\"; see lingrid-tool --help").arg(command));
    return 2;
}
