#pragma once

#include <QString>
#include <vector>

class TStrStrings;

// One change of a translation table, as the undo history and the recovery
// journal record it. Changes replay in order with ApplyTableChanges.
struct TTableChange {
    enum TKind : quint8 {
        SetEntry = 1,    // Section/Name = Value, an empty Value removes the entry
        DropSection = 2, // removes Section with all its entries
        ClearAll = 3,    // removes every section
    };
    TKind Kind = SetEntry;
    QString Section;
    QString Name;
    QString Value;
};
using TTableChanges = std::vector<TTableChange>;

// The changes that turn `before` into `after`: entries set, entries removed,
// sections dropped (or one ClearAll when `after` is empty).
TTableChanges DiffTables(const TStrStrings& before, const TStrStrings& after);

void ApplyTableChanges(TStrStrings& table, const TTableChanges& changes);
