#pragma once

#include <QString>
#include <vector>

class TStrStrings;

// An entry of the to-table by its section's and its own name.
struct TOrphan {
    QString Section;
    QString Name;

    bool operator==(const TOrphan&) const = default;
};

// The entries DeleteOrphants would delete, in table order.
std::vector<TOrphan> ListOrphants(const TStrStrings& to, const TStrStrings& globalized);

// Deletes from the to-table every entry that the globalized table does not
// know: whole sections it lacks, and entries missing from a section it has.
// A known section that loses all its entries stays, empty. Returns how many
// entries were deleted (an unknown empty section counts nothing).
int DeleteOrphants(TStrStrings& to, const TStrStrings& globalized);

// How many entries DeleteOrphants would delete, deleting nothing.
int CountOrphants(const TStrStrings& to, const TStrStrings& globalized);
