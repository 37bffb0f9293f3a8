#pragma once

#include <QColor>
#include <QPalette>

// A configured colour value as a colour: a value of zero or more is
// 0x00BBGGRR (red in the lowest byte); a negative value names a system colour
// by its lowest byte, taken from the palette. An unknown system colour gives
// the palette's `fallback` role.
QColor ColorFromValue(qint32 value, const QPalette& palette, QPalette::ColorRole fallback);
