#pragma once

#include <QtGlobal>

// A stretch of a text in UTF-16 units, for marking what a replacement or a
// change touched.
struct TTextSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;

    qsizetype End() const { return Start + Length; }
    bool operator==(const TTextSpan&) const = default;
};
