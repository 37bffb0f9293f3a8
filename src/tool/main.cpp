// lingrid-tool: reading, writing and checking language files from scripts.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <new>
#include <optional>

// Printed to stderr when no command is given (exit 2) and to stdout for --help or -h (exit 0).
static const char* const Usage =
    "Usage: lingrid-tool COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  dump [--keep-empty] FILE   print the language file FILE as JSON\n"
    "  write [--keep-empty] OUT   write the JSON on stdin as language file OUT\n"
    "  copy [--keep-empty] IN OUT load language file IN and save it as OUT\n"
    "  settings INI               print the settings INI gives, as JSON\n"
    "  expand TEXT                print TEXT with its folder placeholder expanded\n"
    "  folders                    print the program and data folders as JSON\n"
    "  check --globalized G --from REF TRANSLATION [--languages DIR]\n"
    "        [--wide-factor F] [--skip IDS] [--json] [--strict]\n"
    "        [--spelling [--spelling-lang L] [--words FILE]]\n"
    "                             print the problems of TRANSLATION against REF\n"
    "                             (and against the other languages in DIR)\n"
    "  changed --globalized G --from REF TRANSLATION [--basis OLD_REF | --target INI]\n"
    "          [--json] [--strict]\n"
    "                             print the translated rows whose text in REF changed\n"
    "                             since they were translated (or since OLD_REF)\n"
    "  orphans --globalized G TRANSLATION [--delete]\n"
    "                             list (or delete) the entries G does not hold\n"
    "  export --globalized G --from REF [--to TRANSLATION] --format xliff|xliff2|po\n"
    "         --source-lang L --target-lang L OUT\n"
    "                             write every row as an XLIFF 1.2, XLIFF 2.0 or PO file\n"
    "  import --globalized G [--format xliff|xliff2|po] [--from REF] [--target-lang L]\n"
    "         [--include-drafts] IN TRANSLATION\n"
    "                             store the finished targets of IN into TRANSLATION\n"
    "  stats GLOBALIZED TRANSLATION [--text]\n"
    "                             print how much of TRANSLATION is translated\n"
    "  overview --globalized G [--from REF] [--extension EXT] [--wide-factor F]\n"
    "           [--skip IDS] [--target INI] [--json] [--svg OUT] DIR\n"
    "                             print how far every language file of DIR is,\n"
    "                             as a table, JSON or an SVG bar chart\n"
    "  pretranslate --globalized G --from REF [--min-score 100] TRANSLATION\n"
    "                             fill empty rows from the translation memory\n"
    "  memory fill --from REF     add REF against every language file beside it\n"
    "  memory import FILE.tmx     add the translations of a TMX file\n"
    "  memory export --source-lang L --target-lang L OUT.tmx\n"
    "                             write the memory's translations as TMX\n"
    "  memory stats               print what the translation memory holds\n"
    "  --help                     show this text\n"
    "  --version                  show the version\n"
    "\n"
    "Exit codes: 0 success, 1 failure (message on stderr), 2 bad usage;\n"
    "check, changed, orphans, export, import, overview, pretranslate and memory: 3\n"
    "when an input file cannot be read; check gives 1 when it finds errors (with\n"
    "--strict also warnings), changed with --strict when a row changed.\n";

void PrintError(const QString& text)
{
    // Converts to UTF-8 and ends the text with a line break; every message goes to stderr.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void PrintError(const ELingridError& error)
{
    const std::optional<TFilePlace>& place = error.Place();
    if (!place)
        PrintError(QStringLiteral("lingrid-tool: ") + error.Message());
    else if (place->Line == 0)
        PrintError(QStringLiteral("%1: %2").arg(place->FileName, place->Reason));
    else
        PrintError(QStringLiteral("%1:%2:%3: %4")
                       .arg(place->FileName)
                       .arg(place->Line)
                       .arg(place->Column)
                       .arg(place->Reason));
}

// Writes the bytes as they are, adding no line break, and keeps embedded zero bytes because fwrite
// takes the size instead of stopping at a terminator.
void PrintOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed at once so the output reaches stdout before any later message on stderr or the end
    // of the process.
    std::fflush(stdout);
}

// The arguments after the program name. QCoreApplication::arguments() drops a
// leading U+FEFF of each; a file name or text may well start with one. An
// argument that is not valid in the system's encoding (UTF-8) would name
// another file than the one meant: none is given back, and bad names the first.
static std::optional<QStringList> Arguments(int argc, char** argv, QString& bad)
{
    // argv[0], the program name, is skipped; each later argument is decoded on its own.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        // A new decoder for each argument makes each one's leading U+FEFF its own initial byte
        // order mark, which this flag keeps as a character instead of dropping it.
        QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
        const QString arg = decode(argv[i]);
        // Round-trip check: bytes that are not valid in the encoding decode to replacement
        // characters, which encode back to other bytes, so a mismatch marks the argument unusable;
        // a lone byte 0xFF, for instance, becomes U+FFFD, which encodes as three bytes.
        if (QFile::encodeName(arg) != QByteArrayView(argv[i])) {
            bad = arg;
            return std::nullopt;
        }
        args << arg;
    }
    return args;
}

// Dispatches on the first argument; each command gets the remaining arguments, and its return
// value becomes the exit code.
static int Run(QStringList args)
{
    // Giving no command at all is bad usage, reported with the full usage text on stderr.
    if (args.isEmpty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    // "-h" is accepted beside the "--help" that the usage text lists.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        // LINGRID_VERSION is joined to the literals at compile time, so it must expand to a string
        // literal.
        std::fputs("lingrid-tool " LINGRID_VERSION "\n", stdout);
        return 0;
    }
    // Names are compared exactly and case-sensitively; the first match runs, and its result is
    // returned at once.
    if (command == QLatin1String("dump"))
        return RunDump(args);
    if (command == QLatin1String("write"))
        return RunWrite(args);
    if (command == QLatin1String("copy"))
        return RunCopy(args);
    if (command == QLatin1String("settings"))
        return RunSettings(args);
    if (command == QLatin1String("expand"))
        return RunExpand(args);
    if (command == QLatin1String("folders"))
        return RunFolders(args);
    if (command == QLatin1String("check"))
        return RunCheck(args);
    if (command == QLatin1String("changed"))
        return RunChanged(args);
    if (command == QLatin1String("orphans"))
        return RunOrphans(args);
    if (command == QLatin1String("export"))
        return RunExport(args);
    if (command == QLatin1String("import"))
        return RunImport(args);
    if (command == QLatin1String("stats"))
        return RunStats(args);
    if (command == QLatin1String("overview"))
        return RunOverview(args);
    if (command == QLatin1String("pretranslate"))
        return RunPretranslate(args);
    if (command == QLatin1String("memory"))
        return RunMemory(args);
    // Any other name is bad usage, like a missing command, but is answered with a short pointer to
    // --help instead of the whole usage text.
    PrintError(QStringLiteral("lingrid-tool: unknown command \"%1\"; see lingrid-tool --help").arg(command));
    return 2;
}

// Decodes and checks the arguments, then runs the command they name; its return value is the
// process's exit code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Only std::bad_alloc is caught here; other exceptions are left to the commands, as RunWrite
    // does for ELingridError.
    try {
        QString bad;
        const std::optional<QStringList> args = Arguments(argc, argv, bad);
        // A single undecodable argument stops the program before any command runs, with exit code
        // 2 as for bad usage.
        if (!args) {
            PrintError(QStringLiteral("lingrid-tool: the argument \"%1\" is not valid UTF-8, the encoding of "
                                      "file names here; a file of that name cannot be used")
                           .arg(bad));
            return 2;
        }
        return Run(*args);
    } catch (const std::bad_alloc&) {
        // Commands that read a file name it; this catches the rest.
        PrintError(QStringLiteral("lingrid-tool: Not enough memory"));
        // Exit code 1, the usage text's code for failure.
        return 1;
    }
}
