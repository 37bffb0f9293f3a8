#pragma once

#include <QString>
#include <QStringView>

// One token of RTF source.
struct TRtfToken {
    enum TKind { tkEnd, tkGroupStart, tkGroupEnd, tkControlWord, tkControlSymbol, tkHexByte, tkChar, tkText };
    TKind Kind = tkEnd;
    QStringView Word;    // tkControlWord: the letters, at most MaxWordLength of them; tkText: the text
    int Param = 0;       // tkControlWord: the parameter, clamped to 32 bits
    bool HasParam = false;
    char16_t Char = 0;   // tkControlSymbol: the symbol; tkChar: the character; tkHexByte: the byte
};

// Splits RTF source into tokens in one pass. Every call consumes at least one
// character, so any input, however broken, ends after at most its length in
// tokens. Text comes as runs of up to MaxTextLength characters without braces,
// backslashes and control characters, which come one per token (tkChar), so that
// a reader takes most text a run at a time. "\binN" data is skipped here, so
// that binary bytes never reach the reader as text.
class TRtfLexer {
public:
    static constexpr int MaxWordLength = 32;
    // Bounds a token, so that a reader going a piece at a time keeps its pieces short.
    static constexpr int MaxTextLength = 4096;

    explicit TRtfLexer(QStringView source) : FSource(source) {}
    TRtfToken Next();
    // How many characters of the source were read.
    qsizetype Position() const { return FPos; }
    bool AtEnd() const { return FPos >= FSource.size(); }

private:
    TRtfToken ReadControl();
    TRtfToken ReadText();
    void ReadParam(TRtfToken& token);
    int HexDigit(qsizetype at) const;

    QStringView FSource;
    qsizetype FPos = 0;
};
