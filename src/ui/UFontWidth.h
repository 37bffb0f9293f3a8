#pragma once

#include "check/ULanguageVote.h"

class QFont;

// The width of a line in pixels of the font, for the too-wide vote. The
// checks may measure on a worker thread with a copy of it: a font's metrics
// share the font's data and must not be used on two threads at once, so
// each copy makes its own font from the font's description and measures
// with it on whichever thread first asks.
TLineWidth FontWidth(const QFont& font);
