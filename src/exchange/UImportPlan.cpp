/*
 * Turns the units read from a translation tool's file into a report of rows to update, leave or
 * skip, and applies that report as a separate step. PlanImport first refuses repeated ids and
 * indexes the globalized table's rows by id. It then sorts each unit into unknown, skipped,
 * unchanged or update without touching any table. ApplyImport writes only the updates, so a caller
 * can show Summary and Notes before anything changes.
 */
#include "exchange/UImportPlan.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Each row's id to its section and entry index; the first row wins, as the
// grid's lookups do.
QHash<QString, std::pair<int, int>> RowsById(const TStrStrings& globalized)
{
    QHash<QString, std::pair<int, int>> rows;
    for (int s = 0; s < globalized.SectionCount(); ++s) {
        const QString section = globalized.SectionName(s);
        const TEntryList& names = globalized.EntriesAt(s);
        for (int e = 0; e < names.Count(); ++e) {
            const QString id = RowId(section, names.NameViewAt(e));
            if (!rows.contains(id))
                rows.insert(id, {s, e});
        }
    }
    return rows;
}

void RefuseRepeatedIds(const std::vector<TImportedUnit>& units)
{
    // How many repeated ids a message names before it only counts them.
    constexpr qsizetype NamedAtMost = 10;
    QSet<QString> seen;
    QStringList repeated;
    // An id goes into repeated on its second occurrence and only once, so repeated lists each
    // duplicate in the order its first repeat appears.
    for (const TImportedUnit& unit : units)
        if (seen.contains(unit.Id) && !repeated.contains(unit.Id))
            repeated << unit.Id;
        else
            seen.insert(unit.Id);
    if (repeated.isEmpty())
        return;
    QStringList named;
    // With 13 repeated ids the message quotes the first 10 and ends with " and 3 more".
    for (qsizetype i = 0; i < std::min(repeated.size(), NamedAtMost); ++i)
        named << u'"' + repeated[i] + u'"';
    QString message = QStringLiteral("the file holds these ids more than once: ") + named.join(QStringLiteral(", "));
    if (repeated.size() > NamedAtMost)
        message += QStringLiteral(" and %1 more").arg(repeated.size() - NamedAtMost);
    throw ELingridError(message);
}

std::optional<TImportSkip> SkipOf(TUnitState state)
{
    switch (state) {
    case TUnitState::Finished:
        return std::nullopt;
    case TUnitState::Draft:
        return TImportSkip::Draft;
    case TUnitState::Plural:
        return TImportSkip::Plural;
    case TUnitState::InlineCode:
        return TImportSkip::InlineCode;
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

bool IsBlank(const QString& text)
{
    // An empty text counts as blank, as does one made only of spaces and line breaks.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QString SkipReason(TImportSkip skip)
{
    switch (skip) {
    case TImportSkip::Draft:
        return QStringLiteral("draft");
    case TImportSkip::Plural:
        return QStringLiteral("plural forms");
    case TImportSkip::InlineCode:
        return QStringLiteral("inline code without text equivalent");
    case TImportSkip::SourceChanged:
        return QStringLiteral("source changed");
    }
    return {};
}

int TImportReport::SkippedAs(TImportSkip reason) const
{
    return int(std::count_if(Skipped.begin(), Skipped.end(),
                             [reason](const TImportSkipped& skipped) { return skipped.Reason == reason; }));
}

bool TImportReport::NothingMatches() const
{
    // True for a file with no units, or one whose units are all unknown ids.
    return Updates.empty() && Unchanged == 0 && Skipped.empty();
}

QString TImportReport::Summary() const
{
    QString summary = QStringLiteral("%1 updated, %2 unchanged, %3 unknown ids")
                          .arg(Updates.size())
                          .arg(Unchanged)
                          .arg(UnknownIds.size());
    // The skip counts are listed in this fixed order, whatever order the units were skipped in.
    const std::pair<TImportSkip, const char*> counted[] = {{TImportSkip::Draft, "skipped as drafts"},
                                                           {TImportSkip::Plural, "skipped as plural"},
                                                           {TImportSkip::InlineCode, "skipped for inline codes"},
                                                           {TImportSkip::SourceChanged, "skipped as source changed"}};
    for (const auto& [reason, words] : counted)
        if (const int n = SkippedAs(reason))
            summary += QStringLiteral(", %1 %2").arg(n).arg(QLatin1String(words));
    return summary;
}

QStringList TImportReport::Notes() const
{
    QStringList notes;
    for (const TImportSkipped& skipped : Skipped)
        notes << QStringLiteral("skipped \"%1\": %2").arg(skipped.Id, SkipReason(skipped.Reason));
    for (const QString& id : UnknownIds)
        notes << QStringLiteral("unknown id \"%1\"").arg(id);
    return notes;
}

TImportReport PlanImport(const std::vector<TImportedUnit>& units, const TStrStrings& globalized, const TStrStrings& to,
                         const TImportOptions& options)
{
    // Duplicates are refused before any row is looked up, so a file that has them yields no report
    // at all.
    RefuseRepeatedIds(units);
    const QHash<QString, std::pair<int, int>> rows = RowsById(globalized);
    TImportReport report;
    for (const TImportedUnit& unit : units) {
        const auto row = rows.constFind(unit.Id);
        if (row == rows.cend()) {
            report.UnknownIds << unit.Id;
            continue;
        }
        const std::optional<TImportSkip> skip = SkipOf(unit.State);
        // A code without text leaves no text to tell blank by; plurals are
        // named whether or not they are translated.
        if (skip == TImportSkip::Plural || skip == TImportSkip::InlineCode) {
            report.Skipped.push_back({unit.Id, *skip});
            continue;
        }
        // A blank target counts as unchanged even for a draft, and this check comes before the
        // draft and reference checks.
        if (IsBlank(unit.Target)) {
            ++report.Unchanged;
            continue;
        }
        // With IncludeDrafts set, a draft goes on to the same checks as a finished unit.
        if (skip == TImportSkip::Draft && !options.IncludeDrafts) {
            report.Skipped.push_back({unit.Id, *skip});
            continue;
        }
        const QString section = globalized.SectionName(row->first);
        const QString name = globalized.EntriesAt(row->first).NameAt(row->second);
        // A unit whose source is not held as text never equals a reference value, because an empty
        // optional compares unequal to any QString. With a reference given, such a unit is skipped
        // as source changed.
        if (options.Reference && unit.Source != options.Reference->GetValue(section, name)) {
            report.Skipped.push_back({unit.Id, TImportSkip::SourceChanged});
            continue;
        }
        // Only a target that differs from the stored translation becomes an update, carrying the
        // section and name as the globalized table spells them.
        if (to.GetValue(section, name) == unit.Target) {
            ++report.Unchanged;
            continue;
        }
        report.Updates.push_back({unit.Id, section, name, unit.Target});
    }
    return report;
}

void ApplyImport(const TImportReport& report, TStrStrings& to)
{
    // Updates are written in report order. PlanImport refuses repeated ids, so no row gets two
    // updates from one plan.
    for (const TImportUpdate& update : report.Updates)
        to.SetValue(update.Section, update.Name, update.Text);
}
