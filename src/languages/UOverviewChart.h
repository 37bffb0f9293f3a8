#pragma once

#include "languages/ULanguageOverview.h"

#include <QByteArray>
#include <vector>

// The overview as an SVG picture for a project page: one horizontal bar per
// language file, as long as its share translated, red with errors, amber
// with warnings, green else; the language's name left of it, the figures
// right of it.
QByteArray OverviewSvg(const std::vector<TLanguageSummary>& summaries);
