#pragma once

#include "TMainWindowFixture.h"

// Shows the editor (offscreen) over a globalized file of `groups` groups named
// "Group<g>" with `entriesPerGroup` empty entries named "Entry.<g>.<e>".
TfrmMain& ShowLargeWindow(TMainWindowFixture& f, int groups, int entriesPerGroup);
