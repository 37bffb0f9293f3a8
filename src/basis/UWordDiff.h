#pragma once

#include "find/UTextSpan.h"

#include <QList>
#include <QStringView>

// What differs between two texts, word by word: the stretches of the old text
// that went and of the new one that came, each ascending. Words are runs of
// letters, digits and marks; every other character is a token of its own.
struct TWordDiff {
    QList<TTextSpan> Removed;
    QList<TTextSpan> Added;
};

TWordDiff DiffWords(QStringView before, QStringView after);
