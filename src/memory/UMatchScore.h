#pragma once

#include "memory/UMemoryText.h"

#include <QStringView>
#include <vector>

// How well a text of the memory fits the text being translated, 0 to 100:
// 100 only for the same text; a word-level edit distance over the tokens
// otherwise, where a word that differs only in case or accelerator costs
// little, another placeholder half a word and a word with a few other
// characters ("file", "files") a little more, less a penalty for a different
// length in characters.

// The lowest score the memory offers as a suggestion.
constexpr int LowestSuggestionScore = 60;

int MatchScore(QStringView text, QStringView other);

// MatchScore for texts already split into tokens. Gives -1 as soon as the
// score is sure to be below floor, which spares most of the work for texts
// that differ widely.
int MatchScore(QStringView text, const std::vector<TMemoryToken>& tokens, QStringView other,
               const std::vector<TMemoryToken>& otherTokens, int floor = 0);

struct TTextRange {
    qsizetype Start;
    qsizetype Length;
    bool operator==(const TTextRange&) const = default;
};

// The tokens that differ between two texts, as ranges of each: what the
// alignment behind MatchScore deletes, inserts or replaces. Neighbouring
// tokens merge into one range that covers the space between them.
struct TWordDiff {
    std::vector<TTextRange> Text;
    std::vector<TTextRange> Other;
};
TWordDiff WordDiff(QStringView text, QStringView other);
