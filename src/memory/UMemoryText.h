#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// How the memory reads a text to compare it with another: as words,
// placeholders and runs of punctuation. Spaces separate tokens and count for
// nothing; a word's key ignores letter case and its accelerator mark, so that
// "E&xit" and "exit" are the same word written differently.

enum class TTokenKind { Word, Placeholder, Punctuation };

struct TMemoryToken {
    TTokenKind Kind;
    qsizetype Start;  // in the text
    qsizetype Length;
    QString Key;      // a word case-folded without "&"; else the text as it stands
};

// The tokens of text in order. Ideographs and kana are words of one character
// each, since those scripts put no spaces between words.
std::vector<TMemoryToken> MemoryTokens(QStringView text);

// The words of text as the full-text index holds them: their keys, each once,
// separated by spaces.
QString IndexedWords(QStringView text);
