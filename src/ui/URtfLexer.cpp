/*
 * Turns RTF source into tokens one call to Next at a time, keeping only the read position FPos.
 * Next dispatches on the current character: braces are tokens of their own, a backslash goes to
 * ReadControl, and runs of ordinary text go to ReadText. ReadControl in turn uses ReadParam for a
 * control word's number and HexDigit for the two digits of a \'hh escape.
 */
#include "ui/URtfLexer.h"

#include <limits>

namespace {
bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsPlainText(char16_t c)
{
    // The bound below 0x20 covers line ends and other control characters; characters past ASCII
    // count as plain text.
    return c >= 0x20 && c != u'{' && c != u'}' && c != u'\\';
}
}

TRtfToken TRtfLexer::Next()
{
    TRtfToken token;
    if (FPos >= FSource.size())
        return token;
    const char16_t c = FSource[FPos].unicode();
    switch (c) {
    case u'{': ++FPos; token.Kind = TRtfToken::tkGroupStart; return token;
    case u'}': ++FPos; token.Kind = TRtfToken::tkGroupEnd; return token;
    case u'\\': return ReadControl();
    default: break;
    }
    if (IsPlainText(c))
        return ReadText();
    ++FPos;
    token.Kind = TRtfToken::tkChar;
    token.Char = c;
    return token;
}

TRtfToken TRtfLexer::ReadText()
{
    const qsizetype start = FPos;
    const qsizetype end = std::min<qsizetype>(FSource.size(), start + MaxTextLength);
    while (FPos < end && IsPlainText(FSource[FPos].unicode()))
        ++FPos;
    TRtfToken token;
    token.Kind = TRtfToken::tkText;
    token.Word = FSource.sliced(start, FPos - start);
    return token;
}

TRtfToken TRtfLexer::ReadControl()
{
    TRtfToken token;
    ++FPos; // the backslash
    if (FPos >= FSource.size())
        return token; // a lone backslash at the end: nothing more to read
    const char16_t c = FSource[FPos].unicode();
    if (!IsLetter(c)) {
        ++FPos;
        // Only a quote followed by two hex digits makes a byte, so "\'e9" gives 14 * 16 + 9 = 233.
        // Anything else yields the character after the backslash as a control symbol, and what
        // follows it is read as usual.
        const int high = c == u'\'' ? HexDigit(FPos) : -1;
        const int low = high >= 0 ? HexDigit(FPos + 1) : -1;
        if (low >= 0) {
            FPos += 2;
            token.Kind = TRtfToken::tkHexByte;
            token.Char = char16_t(high * 16 + low);
            return token;
        }
        token.Kind = TRtfToken::tkControlSymbol;
        token.Char = c;
        return token;
    }
    const qsizetype start = FPos;
    while (FPos < FSource.size() && IsLetter(FSource[FPos].unicode()))
        ++FPos;
    token.Kind = TRtfToken::tkControlWord;
    // All letters are consumed, but Word keeps at most MaxWordLength of them, so an overlong word
    // is looked up by its first 32 letters.
    token.Word = FSource.mid(start, std::min<qsizetype>(FPos - start, MaxWordLength));
    ReadParam(token);
    if (FPos < FSource.size() && FSource[FPos] == u' ')
        ++FPos; // the delimiting space belongs to the control word
    if (token.Word == u"bin") {
        // Binary data follows the delimiter; it may hold any byte, braces included.
        const qsizetype length = token.HasParam ? std::max(token.Param, 0) : 0;
        FPos += std::min(length, FSource.size() - FPos);
    }
    return token;
}

void TRtfLexer::ReadParam(TRtfToken& token)
{
    // A minus sign counts only before a digit; in "\li-x" the '-' is left for the next token.
    const bool negative = FPos + 1 < FSource.size() && FSource[FPos] == u'-' && IsDigit(FSource[FPos + 1].unicode());
    if (negative)
        ++FPos;
    if (FPos >= FSource.size() || !IsDigit(FSource[FPos].unicode()))
        return;
    // Any number of digits is consumed; the value saturates instead of overflowing.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    while (FPos < FSource.size() && IsDigit(FSource[FPos].unicode())) {
        value = std::min(value * 10 + (FSource[FPos].unicode() - u'0'), limit);
        ++FPos;
    }
    token.HasParam = true;
    token.Param = int(negative ? -value : std::min(value, limit - 1));
}

int TRtfLexer::HexDigit(qsizetype at) const
{
    if (at >= FSource.size())
        return -1;
    const char16_t c = FSource[at].unicode();
    if (IsDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
