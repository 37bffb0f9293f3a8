// lingrid-tool import: the finished targets of an XLIFF or PO file into a translation.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeFile.h"
#include "exchange/UImportPlan.h"
#include "exchange/ULanguageTag.h"
#include "tool/ToolExchangeFormat.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>

namespace {

// The language the file names that is not wanted, or empty.
QString ForeignLanguage(const TImportedFile& file, const QString& wanted)
{
    // Returns the first target language that IsForLanguage rejects; a file naming no target
    // language yields empty, which the caller takes as a match.
    for (const QString& language : file.TargetLanguages)
        if (!IsForLanguage(language, wanted))
            return language;
    return {};
}

} // namespace

int RunImport(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("format"), QString(), QStringLiteral("FORMAT")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("target-lang"), QString(), QStringLiteral("L")},
                       {QStringLiteral("include-drafts"), QString()}});
    // Only --globalized is required; IN and TRANSLATION are the two positional arguments.
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized")}, 2,
                          "import --globalized G [--format xliff|xliff2|po] [--from REF] [--target-lang L] "
                          "[--include-drafts] IN TRANSLATION"))
        return ExitUsage;
    std::optional<TExchangeFormat> format;
    // format stays empty when --format is absent and is passed to ReadExchangeFile that way; a
    // name that is given but unknown is a usage error.
    if (parser.isSet(QStringLiteral("format")) &&
        !(format = ExchangeFormatByName(parser.value(QStringLiteral("format")))))
        return ExitUsage;
    const QString wantedLanguage = parser.value(QStringLiteral("target-lang"));
    if (!LanguageOptionsValid(parser, {QStringLiteral("target-lang")}))
        return ExitUsage;
    const QString in = parser.positionalArguments().at(0);
    const QString path = parser.positionalArguments().at(1);
    // A translation that does not exist yet is not loaded: it starts empty and is saved at the end
    // even when there are no updates.
    const bool existed = QFileInfo::exists(path);
    TStrStrings globalized, to, reference;
    globalized.KeepEmpty = true;
    // With --from the reference file is loaded and handed to PlanImport through options.Reference;
    // without it that pointer is null.
    const bool checkSources = parser.isSet(QStringLiteral("from"));
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) ||
        (existed && !LoadLanguageFile(to, path)) ||
        (checkSources && !LoadLanguageFile(reference, parser.value(QStringLiteral("from")))))
        return ExitUnreadable;

    TImportReport report;
    try {
        // Any ELingridError from reading IN or from planning exits with ExitUnreadable, before the
        // translation is changed.
        const TImportedFile file = ReadExchangeFile(in, format);
        // With --target-lang, a file that names any other target language is refused whole rather
        // than partly imported.
        if (!wantedLanguage.isEmpty()) {
            const QString foreign = ForeignLanguage(file, wantedLanguage);
            if (!foreign.isEmpty()) {
                PrintError(QStringLiteral("lingrid-tool: \"%1\" is for the language \"%2\", not \"%3\"; nothing "
                                          "imported")
                               .arg(in, foreign, wantedLanguage));
                return ExitFailure;
            }
        }
        TImportOptions options;
        options.IncludeDrafts = parser.isSet(QStringLiteral("include-drafts"));
        options.Reference = checkSources ? &reference : nullptr;
        report = PlanImport(file.Units, globalized, to, options);
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitUnreadable;
    }

    // Notes are printed even when the import then fails for lack of matches.
    for (const QString& note : report.Notes())
        PrintError(in + QStringLiteral(": ") + note);
    // When no unit matches, nothing is written, and the summary still comes before the failure
    // message.
    if (report.NothingMatches()) {
        PrintError(report.Summary());
        PrintError(QStringLiteral("lingrid-tool: %1: no unit matches the globalized file; nothing imported").arg(in));
        return ExitFailure;
    }
    try {
        ApplyImport(report, to);
        // An existing translation is rewritten only when the plan holds updates; a new one is
        // always created.
        if (!report.Updates.empty() || !existed)
            to.SaveToFile(path);
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitFailure;
    }
    PrintError(report.Summary());
    return ExitSuccess;
}
