// lingrid-tool check: the problems of a translation against its reference,
// one compiler-style line each, or as JSON.
#include "tool/ToolCommands.h"

#include "check/UCheckLanguages.h"
#include "data/UStrStrings.h"
#include "data/ULingridError.h"
#include "exchange/UExchangeUnits.h"
#include "spell/USpellLanguage.h"
#include "spell/USpeller.h"
#include "spell/UWordList.h"
#include "languages/ULanguageFolder.h"
#include "tool/ToolLanguages.h"
#include "tool/ToolOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Printed with usage errors. --spelling-lang and --words are accepted only together with
// --spelling, which RunCheck enforces.
const char* const CheckUsage = "check --globalized G --from REF TRANSLATION [--languages DIR] [--wide-factor F] "
                                "[--skip IDS] [--json] [--strict] [--spelling [--spelling-lang LANG] [--words FILE]]";

// The count, with a plural s unless it is 1: Counted(2, "error") gives "2 errors", Counted(1,
// "note") gives "1 note", and Counted(0, "note") gives "0 notes".
QString Counted(int count, const char* what)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(what)).arg(count == 1 ? "" : "s");
}

// The speller --spelling asks for: the language named or the translation
// file's, with the user's and the project's word lists. Prints why there is
// none and gives exit code `failed` then.
std::unique_ptr<TSpeller> SpellerFor(const QCommandLineParser& parser, const QString& path, int& failed)
{
    QString language = parser.value(QStringLiteral("spelling-lang"));
    // --spelling-lang wins; only without it is the language taken from the translation's file
    // name.
    if (language.isEmpty())
        language = SpellLanguageOfFile(path);
    if (language.isEmpty()) {
        PrintError(QStringLiteral("%1: the file's name names no language; give one with --spelling-lang").arg(path));
        // A missing language is a usage error. A missing dictionary gives ExitFailure instead, and
        // an ELingridError gives ExitUnreadable.
        failed = ExitUsage;
        return nullptr;
    }
    try {
        std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(language);
        if (!speller) {
            PrintError(QStringLiteral("lingrid-tool: no spelling dictionary for \"%1\" on this system").arg(language));
            failed = ExitFailure;
            return nullptr;
        }
        // The --words file's list is passed to Accept; an ELingridError while reading it lands in
        // the catch below.
        if (parser.isSet(QStringLiteral("words")))
            speller->Accept(ReadWordList(parser.value(QStringLiteral("words"))));
        speller->SuggestInMessages = true;
        return speller;
    } catch (const ELingridError& error) {
        PrintError(QStringLiteral("lingrid-tool: ") + error.Message());
        failed = ExitUnreadable;
        return nullptr;
    }
}

} // namespace

int RunCheck(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("languages"), QString(), QStringLiteral("DIR")},
                       {QStringLiteral("skip"), QString(), QStringLiteral("IDS")},
                       {QStringLiteral("json"), QString()},
                       {QStringLiteral("strict"), QString()},
                       {QStringLiteral("spelling"), QString()},
                       {QStringLiteral("spelling-lang"), QString(), QStringLiteral("LANG")},
                       {QStringLiteral("words"), QString(), QStringLiteral("FILE")}});
    parser.addOption(WideFactorOption());
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("from")}, 1, CheckUsage))
        return ExitUsage;
    const std::optional<TDisabledRules> disabled = SkippedChecks(parser);
    const std::optional<TVoteOptions> options = VoteOptionsOf(parser);
    // A bad --skip list or vote option ends the run as a usage error before any file is read.
    if (!disabled || !options)
        return ExitUsage;
    const QString path = parser.positionalArguments().first();
    const QString globalizedPath = parser.value(QStringLiteral("globalized"));
    const QString fromPath = parser.value(QStringLiteral("from"));
    const bool spelling = parser.isSet(QStringLiteral("spelling"));
    // The spelling options are checked, and the speller is made, before the three files are
    // loaded. An option mistake or a missing dictionary is therefore reported without reading
    // them.
    if (!spelling && (parser.isSet(QStringLiteral("spelling-lang")) || parser.isSet(QStringLiteral("words")))) {
        PrintError(QStringLiteral("lingrid-tool: --spelling-lang and --words go with --spelling"));
        return ExitUsage;
    }
    std::unique_ptr<TSpeller> speller;
    if (spelling) {
        int failed = ExitSuccess;
        speller = SpellerFor(parser, path, failed);
        if (!speller)
            return failed;
    }
    TStrStrings globalized, from, to;
    globalized.KeepEmpty = true;
    // Any of the three files being unreadable ends the run with ExitUnreadable.
    if (!LoadLanguageFile(globalized, globalizedPath) || !LoadLanguageFile(from, fromPath) ||
        !LoadLanguageFile(to, path))
        return ExitUnreadable;

    std::vector<TRowProblems> rows;
    if (parser.isSet(QStringLiteral("languages"))) {
        // The translation votes with the folder's other languages.
        TLanguageFolder folder;
        int unreadable = 0;
        // Only files with the translation's extension are read, and the translation, reference and
        // globalized files are left out so that they are not read as other languages. One
        // unreadable file fails the run, even when the others were read.
        if (!ReadLanguageFolder(folder, parser.value(QStringLiteral("languages")), LanguageExtension(path),
                                {path, fromPath, globalizedPath}, unreadable) ||
            unreadable > 0)
            return ExitUnreadable;
        std::vector<const TStrStrings*> tables;
        for (const auto& table : folder.Tables())
            tables.push_back(table.get());
        // The translation goes last, so its index is size - 1: with three languages in the folder,
        // tables has four entries and translation is 3. The span names it as the only table to
        // report, so the callback ignores the table index.
        tables.push_back(&to);
        const int translation = int(tables.size()) - 1;
        CheckLanguages(globalized, from, tables, std::span(&translation, 1), *disabled, *options,
                       [&](int, TRowProblems row) { rows.push_back(std::move(row)); }, speller.get());
    } else {
        // Without --languages, the translation is checked against the reference alone, with no
        // other languages voting.
        rows = CheckFile(globalized, from, to, *disabled, speller.get());
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    QByteArray out;
    QJsonArray array;
    for (const TRowProblems& row : rows) {
        // Section and Entry are indexes into the globalized table, which supplies each reported
        // row's names.
        const QString section = globalized.SectionName(row.Section);
        const QString name = globalized.EntriesAt(row.Section).NameAt(row.Entry);
        for (const TCheckProblem& problem : row.Problems) {
            if (json) {
                array.append(QJsonObject{{QStringLiteral("section"), section},
                                         {QStringLiteral("name"), name},
                                         {QStringLiteral("severity"), CheckSeverityName(problem.Severity)},
                                         {QStringLiteral("id"), CheckRuleId(problem.Rule)},
                                         {QStringLiteral("message"), problem.Message}});
            } else {
                out += QStringLiteral("%1: %2: %3: %4: %5\n")
                           .arg(path, RowId(section, name), CheckSeverityName(problem.Severity),
                                CheckRuleId(problem.Rule), problem.Message)
                           .toUtf8();
            }
        }
    }
    // As in changed, the output is one compact JSON array ([] for no problems) or the text lines;
    // the summary goes to standard error.
    PrintOut(json ? QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n' : out);

    const TCheckCounts counts = CountProblems(rows);
    // For example "X: 1 error, 2 warnings, 0 notes".
    PrintError(QStringLiteral("%1: %2, %3, %4")
                   .arg(path, Counted(counts.Errors, "error"), Counted(counts.Warnings, "warning"),
                        Counted(counts.Notes, "note")));
    // Errors always fail the run, warnings only with --strict, and notes never.
    const bool failed = counts.Errors > 0 || (parser.isSet(QStringLiteral("strict")) && counts.Warnings > 0);
    return failed ? ExitFailure : ExitSuccess;
}
