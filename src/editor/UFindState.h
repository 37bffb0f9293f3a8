#pragma once

#include "editor/UEntrySearch.h"
#include "editor/URowFilter.h"
#include "editor/UTextMatcher.h"

#include <QTimer>

// What the main window keeps of the find bar's work: the current search,
// the row filter and the count that runs between events.
class TFindState {
public:
    TTextMatcher Matcher;
    int Columns = fcAll;
    TRowFilter Filter;
    TMatchCounter Counter;
    QTimer CountTimer; // single-shot slices of counting while the event loop is idle
    bool CompletionsBuilt = false;
};
