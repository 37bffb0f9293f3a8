#pragma once

#include "check/UCheckRules.h"

#include <functional>
#include <vector>

class TEntryList;
class TStrStrings;

// The problems of one row of the grid.
struct TRowProblems {
    int Section = -1; // index of the group's section in the globalized table
    int Entry = -1;   // index of the entry in that section
    std::vector<TCheckProblem> Problems;
};

struct TCheckCounts {
    int Errors = 0;
    int Warnings = 0;
    int Notes = 0;

    void Add(const std::vector<TCheckProblem>& problems);
    bool operator==(const TCheckCounts&) const = default;
};

// Checks every row of the globalized table in tree order: sections in table
// order, entries in list order. A row's reference is the from-table's value
// and its translation the to-table's, both looked up by the section's and the
// entry's name as the grid shows them. Gives only the rows with problems.
std::vector<TRowProblems> CheckFile(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to,
                                    TDisabledRules disabled = {}, const TSpeller* spelling = nullptr);

// Checks the rows `names` shows, the reference and translation of each
// looked up by its name; `found` is given each row with problems, in order.
// Without references or translations no row has a problem.
void CheckRows(const TEntryList& names, const TEntryList* references, const TEntryList* translations,
               TDisabledRules disabled, const TSpeller* spelling,
               const std::function<void(int, std::vector<TCheckProblem>)>& found);

TCheckCounts CountProblems(const std::vector<TRowProblems>& rows);
