#pragma once

#include "rows/URowPos.h"

#include <QStringList>
#include <optional>
#include <vector>

class TEntryList;
class TProgressIndex;
class TStrStrings;
class TTextMatcher;

// What the grid shows of a row: its name, reference text and translation.
struct TRowTexts {
    QStringView Name;
    QStringView Reference;
    QStringView Translation;
};

// The columns a search looks at.
enum TFindColumn { fcID = 1, fcFrom = 2, fcTo = 4, fcAll = 7 };

// The rows as the window shows them: the globalized table's groups in tree
// order, each row the entry's name with its values in the from- and the
// to-table. Read only; valid while the tables are.
//
// A progress index kept current with the tables (its groups in the same
// order) spares the per-row lookups by name: empty translations come from its
// bits, and its chains of rows that share a name let a search scan the from-
// and to-tables' entries as stored and look up only the few that match.
class TSearchTables {
public:
    TSearchTables(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                  const QStringList& groups, const TProgressIndex* progress = nullptr);

    int GroupCount() const { return int(FGroups.size()); }
    int EntryCount(int group) const;
    const QString& GroupName(int group) const { return FNames[group]; }

    // The index of the group's first entry with that name (letter case
    // aside, as the tables compare names); -1 for none.
    int FindName(int group, const QString& name) const;
    // Whether any of the columns of the row holds what the matcher looks for.
    bool RowMatches(TRowPos row, const TTextMatcher& matcher, int columns) const;
    // RowMatches for every row of the group, one flag per entry index.
    std::vector<bool> MatchingRows(int group, const TTextMatcher& matcher, int columns) const;
    // Starts loading what RowMatches and TranslationEmpty will read of the
    // row, so a scan that calls this some rows ahead does not wait on memory.
    void Prefetch(TRowPos row) const;
    // Whether the row's translation is empty.
    bool TranslationEmpty(TRowPos row) const;
    // The row's texts, valid while the tables are unchanged.
    TRowTexts Texts(TRowPos row) const;
    // Where the group's to-table holds each row's entry (-1 for none), when
    // it holds the group's names in its order (TGroupRows::EntriesInOrder;
    // known only with the progress index): every row then shows a
    // translation of its own, which TranslationAt reads without a lookup.
    std::optional<std::vector<int>> TranslationsInOrder(int group) const;
    QStringView TranslationAt(TRowPos row, const std::vector<int>& entries) const;
    // The row's reference text.
    QStringView Reference(TRowPos row) const;
    // The group's first row whose name matches the row's name, which shows
    // the same texts; the row itself unless its name repeats.
    int FirstRowOfName(TRowPos row) const;

private:
    struct TGroup {
        const TEntryList* Names;
        const TEntryList* From; // nullptr where the table lacks the group
        const TEntryList* To;
    };
    // The progress index's view of the group, while it agrees with the tables.
    const TProgressIndex* IndexOf(int group) const;
    // Sets the flags of the rows whose value in `values` matches, going from
    // the matching entries to their rows; false, setting nothing, where only
    // a lookup for every row can tell.
    bool FlagValueMatches(int group, const TEntryList& values, const TTextMatcher& matcher,
                          std::vector<bool>& rows) const;

    QStringList FNames;
    std::vector<TGroup> FGroups;
    const TProgressIndex* FProgress; // nullptr when not given or of other groups
};
