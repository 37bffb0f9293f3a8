// lingrid-tool check: the problems of a translation against its reference,
// one compiler-style line each, or as JSON.
#include "tool/ToolCommands.h"

#include "check/UCheckLanguages.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "languages/ULanguageFolder.h"
#include "tool/ToolLanguages.h"
#include "tool/ToolOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const CheckUsage = "check --globalized G --from REF TRANSLATION [--languages DIR] [--wide-factor F] "
                                "[--skip IDS] [--json] [--strict]";

QString Counted(int count, const char* what)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(what)).arg(count == 1 ? "" : "s");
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
                       {QStringLiteral("strict"), QString()}});
    parser.addOption(WideFactorOption());
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("from")}, 1, CheckUsage))
        return ExitUsage;
    const std::optional<TDisabledRules> disabled = SkippedChecks(parser);
    const std::optional<TVoteOptions> options = VoteOptionsOf(parser);
    if (!disabled || !options)
        return ExitUsage;
    const QString path = parser.positionalArguments().first();
    const QString globalizedPath = parser.value(QStringLiteral("globalized"));
    const QString fromPath = parser.value(QStringLiteral("from"));
    TStrStrings globalized, from, to;
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, globalizedPath) || !LoadLanguageFile(from, fromPath) ||
        !LoadLanguageFile(to, path))
        return ExitUnreadable;

    std::vector<TRowProblems> rows;
    if (parser.isSet(QStringLiteral("languages"))) {
        // The translation votes with the folder's other languages.
        TLanguageFolder folder;
        int unreadable = 0;
        if (!ReadLanguageFolder(folder, parser.value(QStringLiteral("languages")), LanguageExtension(path),
                                {path, fromPath, globalizedPath}, unreadable) ||
            unreadable > 0)
            return ExitUnreadable;
        std::vector<const TStrStrings*> tables = folder.Tables();
        tables.push_back(&to);
        const int translation = int(tables.size()) - 1;
        CheckLanguages(globalized, from, tables, std::span(&translation, 1), *disabled, *options,
                       [&](int, TRowProblems row) { rows.push_back(std::move(row)); });
    } else {
        rows = CheckFile(globalized, from, to, *disabled);
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    QByteArray out;
    QJsonArray array;
    for (const TRowProblems& row : rows) {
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
    PrintOut(json ? QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n' : out);

    const TCheckCounts counts = CountProblems(rows);
    PrintError(QStringLiteral("%1: %2, %3, %4")
                   .arg(path, Counted(counts.Errors, "error"), Counted(counts.Warnings, "warning"),
                        Counted(counts.Notes, "note")));
    const bool failed = counts.Errors > 0 || (parser.isSet(QStringLiteral("strict")) && counts.Warnings > 0);
    return failed ? ExitFailure : ExitSuccess;
}
