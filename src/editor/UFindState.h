#pragma once

#include "find/UEntrySearch.h"
#include "find/UMatchCache.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <QTimer>

// What the main window keeps of the find bar's work: the current search,
// the rows that match it, the row filter and the count that runs between events.
class TFindState {
public:
    TTextMatcher Matcher;
    int Columns = fcAll;
    TMatchCache Matches; // told of every change of the tables by the window's change hooks
    TRowFilter Filter;
    TMatchCounter Counter;
    QTimer CountTimer; // single-shot slices of counting while the event loop is idle
    bool CompletionsBuilt = false;
};
