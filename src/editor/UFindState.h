#pragma once

#include "find/UEntrySearch.h"
#include "find/URowFilter.h"
#include "find/UTextMatcher.h"

#include <QTimer>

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
};
