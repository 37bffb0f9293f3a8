// lingrid-tool export: every row of the globalized file, with its reference
// text and translation, as an XLIFF or PO file for translation tools.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeFile.h"
#include "tool/ToolExchangeFormat.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>

int RunExport(const QStringList& args)
{
    const char* const usage = "export --globalized G --from REF [--to TRANSLATION] --format xliff|xliff2|po "
                              "--source-lang L --target-lang L OUT";
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("to"), QString(), QStringLiteral("TRANSLATION")},
                       {QStringLiteral("format"), QString(), QStringLiteral("FORMAT")},
                       {QStringLiteral("source-lang"), QString(), QStringLiteral("L")},
                       {QStringLiteral("target-lang"), QString(), QStringLiteral("L")}});
    // The five named options are required and exactly one positional argument, OUT, must follow;
    // only --to may be left out.
    if (!ParseCommandLine(parser, args,
                          {QStringLiteral("globalized"), QStringLiteral("from"), QStringLiteral("format"),
                           QStringLiteral("source-lang"), QStringLiteral("target-lang")},
                          1, usage))
        return ExitUsage;
    const std::optional<TExchangeFormat> format = ExchangeFormatByName(parser.value(QStringLiteral("format")));
    // An unknown format or a malformed language tag is a usage error, reported before any file is
    // read.
    if (!format || !LanguageOptionsValid(parser, {QStringLiteral("source-lang"), QStringLiteral("target-lang")}))
        return ExitUsage;
    const QString toPath = parser.value(QStringLiteral("to"));
    TStrStrings globalized, from, to;
    // Only the globalized file is loaded with KeepEmpty; the reference and the translation load
    // with the default.
    globalized.KeepEmpty = true;
    // The loads stop at the first file that cannot be read; the translation is read only when --to
    // names one, and otherwise stays an empty table.
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) ||
        !LoadLanguageFile(from, parser.value(QStringLiteral("from"))) ||
        (!toPath.isEmpty() && !LoadLanguageFile(to, toPath)))
        return ExitUnreadable;

    // The header's file name comes from the translation when one is given, else from the
    // globalized file.
    const QFileInfo origin(toPath.isEmpty() ? parser.value(QStringLiteral("globalized")) : toPath);
    // The translation's last change; without one the export is the first revision.
    const TExchangeHeader header{parser.value(QStringLiteral("source-lang")),
                                 parser.value(QStringLiteral("target-lang")), origin.fileName(),
                                 toPath.isEmpty() ? QDateTime() : origin.lastModified()};
    // ParseCommandLine has required exactly one positional argument, so first() is OUT.
    const QString out = parser.positionalArguments().first();
    try {
        const TExchangeUnits units(globalized, from, to);
        WriteExchangeFile(out, *format, units, header);
        // The unit count goes to stderr, like every other message of this command.
        PrintError(QStringLiteral("%1: %2 units").arg(out).arg(units.Count()));
        return ExitSuccess;
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitFailure;
    }
}
