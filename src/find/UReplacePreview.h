#pragma once

#include "check/UCheckRules.h"
#include "find/USearchTables.h"
#include "find/UTextReplacer.h"

#include <vector>

class TRowFilter;

// A row that Replace All would change. Where the replacements lie is left to
// whoever shows the row (the replacer's ReplaceAll of Before tells), as most
// rows of a long list are never shown.
struct TReplaceRow {
    TRowPos Row;
    QString Before;
    QString After;
    // The checks the new translation fails that the old one passed.
    std::vector<TCheckProblem> Broken;
};

// The rows whose translation a Replace All would change, in tree order: the
// rows the filter shows whose Translate To text holds a match and comes out
// different. A row that shows the same entry as an earlier one (a repeated
// name or group) is listed once, as the entry changes once. The list is
// incomplete when the replacer's matcher turned out too costly.
std::vector<TReplaceRow> PreviewReplaceAll(const TSearchTables& tables, const TRowFilter& filter,
                                           const TTextReplacer& replacer, TDisabledRules disabled = {});
