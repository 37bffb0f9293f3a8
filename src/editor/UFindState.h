#pragma once

#include "editor/UWindowMatchMarks.h"
#include "find/UEntrySearch.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <QTimer>
#include <memory>

// What the main window keeps of the find bar's work: the current search, the
// row filter and the count that runs between events. The rows that match are
// kept by the session, which follows every change of the tables.
class TFindState {
public:
    TTextMatcher Matcher;
    int Columns = fcAll;
    TRowFilter Filter;
    TMatchCounter Counter;
    QTimer CountTimer; // single-shot slices of counting while the event loop is idle
    bool CompletionsBuilt = false;
    // The search's matches marked in the grid. Last, so that it goes before
    // the search it reads, and with the state, before the grid and the bar.
    std::unique_ptr<TWindowMatchMarks> Marks;
};
