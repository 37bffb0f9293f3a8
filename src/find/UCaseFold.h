#pragma once

#include <QStringView>
#include <string>

// Full Unicode case folding: the simple folding of QChar, except for the
// characters that fold to more than one code point ("ß" to "ss", "ﬁ" to "fi",
// "ΐ" to three). Two texts that differ only in letter case fold alike, which
// simple folding misses for these characters. The Turkic special foldings of
// I and İ are not applied.
constexpr int MaxFoldLength = 3;

// Writes the folding of `c` to `out` and gives its length, 1 to MaxFoldLength.
int FoldCodePoint(char32_t c, char32_t* out);

// The folding of a whole text, code point by code point; unpaired surrogates
// stay as they are.
std::u32string FullCaseFold(QStringView text);

// The code point that starts at text[i] and the index after it; an unpaired
// surrogate is a code point of its own.
char32_t CodePointAt(QStringView text, qsizetype& i);
