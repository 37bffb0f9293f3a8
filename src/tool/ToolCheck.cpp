// lingrid-tool check: the problems of a translation against its reference,
// one compiler-style line each, or as JSON.
#include "tool/ToolCommands.h"

#include "check/UCheckFile.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "tool/ToolOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const CheckUsage = "check --globalized G --from REF TRANSLATION [--skip IDS] [--json] [--strict]";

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
                       {QStringLiteral("skip"), QString(), QStringLiteral("IDS")},
                       {QStringLiteral("json"), QString()},
                       {QStringLiteral("strict"), QString()}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("from")}, 1, CheckUsage))
        return ExitUsage;
    QString unknownId;
    const std::optional<TDisabledRules> disabled =
        DisabledRulesFromIds(parser.value(QStringLiteral("skip")).split(u','), &unknownId);
    if (!disabled) {
        PrintError(QStringLiteral("lingrid-tool: unknown check \"%1\" in --skip").arg(unknownId));
        return ExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    TStrStrings globalized, from, to;
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) ||
        !LoadLanguageFile(from, parser.value(QStringLiteral("from"))) || !LoadLanguageFile(to, path))
        return ExitUnreadable;

    const std::vector<TRowProblems> rows = CheckFile(globalized, from, to, *disabled);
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
