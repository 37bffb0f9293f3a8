#pragma once

#include "find/UTextSpan.h"

#include <QList>
#include <QString>

// How a marked stretch of text looks.
enum class TTextMark { Removed, Added };

// The text as HTML with the spans (ascending, not overlapping; empty ones mark nothing) marked: removed
// text struck through on red, added text bold on green. Line breaks show.
QString MarkedHtml(const QString& text, const QList<TTextSpan>& spans, TTextMark mark);
