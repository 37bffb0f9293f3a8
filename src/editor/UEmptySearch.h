#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TStrStrings;

// Direction of a search; the numbers are those of ReportNoEmpty.
enum class TSearchDirection { Forward = 0, Backward = 1 };

// An entry of a group: the group's name and the entry's index (from 0).
struct TEntryPosition {
    QString Group;
    int Index = -1;

    bool operator==(const TEntryPosition&) const = default;
};

// The nearest entry with an empty translation, searching from grid row `row`
// (row r shows entry r - 1) of group groups[groupIndex] in `direction`, first
// through the rest of that group, then group by group in the order of `groups`.
// The entry under the cursor is never examined and the search never wraps
// around. Entry names come from the globalized table; an entry is empty when the
// to-table's value for its group and name is empty. None when nothing is found.
std::optional<TEntryPosition> FindEmptyEntry(const TStrStrings& globalized, const TStrStrings& to,
                                             const QStringList& groups, int groupIndex, int row,
                                             TSearchDirection direction);
