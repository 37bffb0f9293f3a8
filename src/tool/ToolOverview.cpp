// lingrid-tool overview: where every language file of a folder stands, as a
// table, JSON or an SVG bar chart.
#include "tool/ToolCommands.h"

#include "data/UStrStrings.h"
#include "languages/ULanguageFolder.h"
#include "languages/ULanguageOverview.h"
#include "languages/UOverviewChart.h"
#include "settings/UTargetIni.h"
#include "tool/ToolLanguages.h"
#include "tool/ToolOptions.h"
#include "tool/ToolTextTable.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Printed after the reason when argument parsing fails.
const char* const OverviewUsage = "overview --globalized G [--from REF] [--extension EXT] [--wide-factor F] "
                                  "[--skip IDS] [--target INI] [--json] [--svg OUT] DIR";

// Gives LastSaved as Qt::ISODate text. An invalid QDateTime gives an empty string.
QString SavedTime(const TLanguageSummary& summary)
{
    return summary.LastSaved.toString(Qt::ISODate);
}

// One object per summary, in input order. A file with a Problem gets only its identity fields and
// the problem message, never counts, so readers of the JSON must check for "problem" before
// reading "total". "changed" appears only when Changed holds a value.
QByteArray OverviewJson(const std::vector<TLanguageSummary>& summaries)
{
    QJsonArray array;
    for (const TLanguageSummary& s : summaries) {
        QJsonObject row{{QStringLiteral("file"), QFileInfo(s.Path).fileName()},
                        {QStringLiteral("language"), s.Language},
                        {QStringLiteral("name"), s.DisplayName},
                        {QStringLiteral("reference"), s.Reference},
                        {QStringLiteral("lastSaved"), SavedTime(s)}};
        if (s.Problem) {
            row.insert(QStringLiteral("problem"), s.Problem->Message());
        } else {
            row.insert(QStringLiteral("total"), s.Total);
            row.insert(QStringLiteral("translated"), s.Translated);
            row.insert(QStringLiteral("percent"), s.Percent());
            row.insert(QStringLiteral("errors"), s.Counts.Errors);
            row.insert(QStringLiteral("warnings"), s.Counts.Warnings);
            row.insert(QStringLiteral("notes"), s.Counts.Notes);
            if (s.Changed)
                row.insert(QStringLiteral("changed"), *s.Changed);
        }
        array.append(row);
    }
    return QJsonDocument(array).toJson();
}

// Reference files show their percent, with dashes for errors, warnings and changed. Unreadable
// files show blank cells there. The indexes 2 to 5 passed to TextTable are the Translated, Errors,
// Warnings and Changed columns.
QByteArray OverviewText(const std::vector<TLanguageSummary>& summaries)
{
    std::vector<QStringList> rows{{QStringLiteral("Language"), QStringLiteral("File"), QStringLiteral("Translated"),
                                   QStringLiteral("Errors"), QStringLiteral("Warnings"), QStringLiteral("Changed"),
                                   QStringLiteral("Last saved")}};
    const QString none = QStringLiteral("-");
    for (const TLanguageSummary& s : summaries) {
        const QString file = QFileInfo(s.Path).fileName();
        // Problem is tested before Reference, so an unreadable reference file shows as unreadable.
        if (s.Problem)
            rows.push_back({s.DisplayName, file, QStringLiteral("unreadable"), QString(), QString(), QString(),
                            SavedTime(s)});
        else if (s.Reference)
            rows.push_back({s.DisplayName, file, QStringLiteral("%1%").arg(s.Percent()), none, none, none,
                            SavedTime(s) + QStringLiteral("  (reference)")});
        else
            rows.push_back({s.DisplayName, file, QStringLiteral("%1%").arg(s.Percent()),
                            QString::number(s.Counts.Errors), QString::number(s.Counts.Warnings),
                            s.Changed ? QString::number(*s.Changed) : none, SavedTime(s)});
    }
    return TextTable(rows, {2, 3, 4, 5});
}

// QSaveFile replaces path only on commit, so a failed open or write, or a short write of fewer
// than svg.size() bytes, leaves any existing file at path as it was.
bool WriteSvg(const QString& path, const QByteArray& svg)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.commit())
        return true;
    PrintError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return false;
}

} // namespace

// Exit codes: ExitUsage for bad arguments, --skip ids or --wide-factor. ExitUnreadable when a
// named file or the folder cannot be read, or when any folder file or change record had a problem.
// ExitFailure when the SVG cannot be written. Otherwise ExitSuccess.
int RunOverview(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("extension"), QString(), QStringLiteral("EXT")},
                       {QStringLiteral("skip"), QString(), QStringLiteral("IDS")},
                       {QStringLiteral("target"), QString(), QStringLiteral("INI")},
                       {QStringLiteral("json"), QString()},
                       {QStringLiteral("svg"), QString(), QStringLiteral("OUT")}});
    // The shared option brings DefaultWideFactor as its default, so VoteOptionsOf always has a
    // value to check.
    parser.addOption(WideFactorOption());
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized")}, 1, OverviewUsage))
        return ExitUsage;
    // Both are evaluated before the test, so a run with both options wrong prints both messages.
    const std::optional<TDisabledRules> disabled = SkippedChecks(parser);
    const std::optional<TVoteOptions> options = VoteOptionsOf(parser);
    if (!disabled || !options)
        return ExitUsage;
    const QString globalizedPath = parser.value(QStringLiteral("globalized"));
    // The globalized file holds the texts the target starts from: the
    // reference unless another is named.
    const QString referencePath =
        parser.isSet(QStringLiteral("from")) ? parser.value(QStringLiteral("from")) : globalizedPath;
    // Without --extension, the folder is filtered by the globalized file's own suffix: "app.lng"
    // gives ".lng".
    const QString extension = parser.isSet(QStringLiteral("extension")) ? parser.value(QStringLiteral("extension"))
                                                                        : LanguageExtension(globalizedPath);
    TStrStrings globalized, reference;
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, globalizedPath) || !LoadLanguageFile(reference, referencePath))
        return ExitUnreadable;
    TLanguageFolder folder;
    int unreadable = 0;
    // The globalized path is passed as the skipped list, so the globalized file is left out of the
    // folder's files.
    if (!ReadLanguageFolder(folder, parser.positionalArguments().first(), extension, {globalizedPath}, unreadable))
        return ExitUnreadable;

    // The records of the changed rows are the target's, found as the editor finds it.
    const QString ini = parser.isSet(QStringLiteral("target")) ? parser.value(QStringLiteral("target"))
                                                               : FindTargetIni(TargetIniCandidates());
    const std::vector<TLanguageSummary> summaries =
        SummarizeLanguages(globalized, reference, referencePath, folder, *disabled, *options, ini);
    // unreadable keeps counting from the folder read. Each record problem is printed and counted,
    // but its summary still goes to the output.
    for (const TLanguageSummary& s : summaries) {
        if (s.RecordProblem) {
            PrintError(*s.RecordProblem);
            ++unreadable;
        }
    }
    // The table or JSON is printed before the SVG is tried, so the output appears even when
    // ExitFailure follows. --svg is written in addition to either format, not instead of it.
    PrintOut(parser.isSet(QStringLiteral("json")) ? OverviewJson(summaries) : OverviewText(summaries));
    if (parser.isSet(QStringLiteral("svg")) && !WriteSvg(parser.value(QStringLiteral("svg")), OverviewSvg(summaries)))
        return ExitFailure;
    return unreadable > 0 ? ExitUnreadable : ExitSuccess;
}
