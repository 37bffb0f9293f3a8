// lingrid-tool stats GLOBALIZED TRANSLATION [--text]: how much of a
// translation is done, in all and per group, as the editor counts it.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "data/UOrphans.h"
#include "rows/UGroupRows.h"
#include "rows/UProgressIndex.h"
#include "tool/ToolTextTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct TStats {
    TGroupRows Rows;
    TProgressIndex Progress;
    int Orphans = 0;
};

QByteArray StatsJson(const TStats& stats)
{
    const TProgressIndex& p = stats.Progress;
    QJsonArray groups;
    for (int g = 0; g < p.GroupCount(); ++g)
        groups.append(QJsonObject{{QStringLiteral("name"), p.GroupName(g)},
                                  {QStringLiteral("total"), p.GroupTotal(g)},
                                  {QStringLiteral("translated"), p.GroupTotal(g) - p.GroupEmpty(g)}});
    const QJsonObject json{
        {QStringLiteral("total"), p.Total()},
        {QStringLiteral("translated"), p.Total() - p.Empty()},
        {QStringLiteral("empty"), p.Empty()},
        {QStringLiteral("orphans"), stats.Orphans},
        {QStringLiteral("groups"), groups},
    };
    return QJsonDocument(json).toJson();
}

// One row per group and one for the whole file, names left and numbers right
// aligned under their headings.
QByteArray StatsText(const TStats& stats)
{
    const TProgressIndex& p = stats.Progress;
    const auto row = [](const QString& name, qint64 translated, qint64 total) {
        return QStringList{name, QString::number(translated), QString::number(total),
                           QString::number(TranslatedPercent(translated, total))};
    };
    std::vector<QStringList> rows{{QStringLiteral("Group"), QStringLiteral("Translated"), QStringLiteral("Total"),
                                   QStringLiteral("%")}};
    for (int g = 0; g < p.GroupCount(); ++g)
        rows.push_back(row(p.GroupName(g), p.GroupTotal(g) - p.GroupEmpty(g), p.GroupTotal(g)));
    rows.push_back(row(QStringLiteral("All groups"), p.Total() - p.Empty(), p.Total()));
    return TextTable(rows, {1, 2, 3}) +
           QStringLiteral("Empty: %1  Orphans: %2\n").arg(p.Empty()).arg(stats.Orphans).toUtf8();
}

} // namespace

int RunStats(const QStringList& args)
{
    QStringList paths = args;
    const bool asText = paths.removeAll(QStringLiteral("--text")) > 0;
    if (paths.size() != 2 || args.size() > 3) {
        PrintError(QStringLiteral("Usage: lingrid-tool stats GLOBALIZED TRANSLATION [--text]"));
        return 2;
    }
    // Both files are read as the editor reads them: the globalized one keeps
    // entries without text, since they are rows to translate.
    TStrStrings globalized;
    globalized.KeepEmpty = true;
    TStrStrings translation;
    try {
        globalized.LoadFromFile(paths[0], TReadable::AnyFile);
        translation.LoadFromFile(paths[1], TReadable::AnyFile);
    } catch (const ELingridError& e) {
        PrintError(e);
        return 1;
    }
    TStats stats;
    stats.Rows.Build(globalized);
    stats.Progress.Build(stats.Rows, translation);
    stats.Orphans = CountOrphants(translation, globalized);
    PrintOut(asText ? StatsText(stats) : StatsJson(stats));
    return 0;
}
