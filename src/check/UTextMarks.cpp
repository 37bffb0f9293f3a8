/*
 * Reads from a text what the checks compare: placeholders, accelerator marks and line breaks in
 * one scan, plus its edge white space, final punctuation and whether letters stand outside its
 * placeholders. ScanMarks jumps from one mark character to the next with NextMark. At each "%" it
 * tries printf syntax and then numbered syntax, and at each "{" braces syntax. Each match is kept
 * as a view into the scanned text. HasLetterOutsidePlaceholders relies on those views lying in
 * that same text, in order, to measure the gaps between them.
 */
#include "check/UTextMarks.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Skips the digits from pos on and gives the position after them.
qsizetype SkipDigits(QStringView text, qsizetype pos)
{
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// The end of a printf conversion that starts with the "%" at start, or -1:
// [argument$] [flags -+#0] [width] [.precision] [length] conversion. A space
// is no flag here, so that "100% sure" holds no placeholder.
qsizetype PrintfEnd(QStringView text, qsizetype start)
{
    qsizetype pos = start + 1;
    const qsizetype afterDigits = SkipDigits(text, pos);
    // Digits without a following "$" are the width instead: pos stays put and the width step skips
    // them again.
    if (afterDigits > pos && afterDigits < text.size() && text[afterDigits] == u'$')
        pos = afterDigits + 1;
    while (pos < text.size() && QStringView(u"-+#0").contains(text[pos]))
        ++pos;
    // Example "%1$s": pos goes 1, then 3 past "$", no flags, width or precision, and "s" ends it
    // at 4. In "100% sure" the space is neither a flag nor a conversion, so the result is -1.
    pos = pos < text.size() && text[pos] == u'*' ? pos + 1 : SkipDigits(text, pos);
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        pos = pos < text.size() && text[pos] == u'*' ? pos + 1 : SkipDigits(text, pos);
    }
    // "hh" and "ll" come before "h" and "l" so that the longer length is taken; only one length is
    // taken.
    for (QStringView length : {u"hh", u"ll", u"h", u"l", u"L", u"q", u"j", u"z", u"t"}) {
        if (text.mid(pos).startsWith(length)) {
            pos += length.size();
            break;
        }
    }
    if (pos < text.size() && QStringView(u"diouxXeEfFgGaAcCsSpn").contains(text[pos]))
        return pos + 1;
    return -1;
}

// The end of "%1" to "%99" at start, or -1.
qsizetype NumberedEnd(QStringView text, qsizetype start)
{
    qsizetype pos = start + 1;
    if (pos >= text.size() || text[pos] < u'1' || text[pos] > u'9')
        return -1;
    ++pos;
    // At most two digits are taken: "%123" yields the placeholder "%12" followed by a literal "3".
    if (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// The end of a braces placeholder that opens at start, or -1: a name of ASCII
// letters, digits, "_" and ".", then optionally "," or ":" and a format.
qsizetype BracesEnd(QStringView text, qsizetype start)
{
    qsizetype pos = start + 1;
    while (pos < text.size() && (IsAsciiLetter(text[pos]) || IsDigit(text[pos]) || text[pos] == u'_' ||
                                 text[pos] == u'.'))
        ++pos;
    // "{}" has no name and is no placeholder.
    if (pos == start + 1)
        return -1;
    // "{0:N2}" skips the format up to "}". A "{" inside a format, as in "{a:{b}}", makes the whole
    // thing no placeholder.
    if (pos < text.size() && (text[pos] == u',' || text[pos] == u':'))
        while (pos < text.size() && text[pos] != u'}' && text[pos] != u'{')
            ++pos;
    return pos < text.size() && text[pos] == u'}' ? pos + 1 : -1;
}

bool IsSpace(QChar c)
{
    return c.isSpace();
}

bool IsMark(char16_t c)
{
    return c == u'%' || c == u'{' || c == u'&' || c == u'\n' || c == u'\r';
}

// The position of the first character from from on that ScanMarks looks at,
// or the size of text. Most texts hold none: 8 characters at a time say so.
qsizetype NextMark(QStringView text, qsizetype from)
{
    const char16_t* const s = text.utf16();
    const qsizetype size = text.size();
#ifdef __SSE2__
    const __m128i percent = _mm_set1_epi16('%'), brace = _mm_set1_epi16('{'), ampersand = _mm_set1_epi16('&');
    const __m128i lineFeed = _mm_set1_epi16('\n'), carriageReturn = _mm_set1_epi16('\r');
    for (; from + 8 <= size; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, percent), _mm_cmpeq_epi16(units, brace)),
            _mm_or_si128(_mm_cmpeq_epi16(units, ampersand),
                         _mm_or_si128(_mm_cmpeq_epi16(units, lineFeed), _mm_cmpeq_epi16(units, carriageReturn))));
        // The mask holds one bit per byte, so each matching 16-bit unit sets two bits; the lowest
        // set bit divided by 2 gives the unit's offset. The plain loop below handles the last
        // fewer than 8 units.
        if (const int mask = _mm_movemask_epi8(marks))
            return from + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    while (from < size && !IsMark(s[from]))
        ++from;
    return from;
}

} // namespace

void ScanMarks(QStringView text, TTextMarks& marks)
{
    const qsizetype size = text.size();
    // Example "{0:%d}": BracesEnd takes the whole text, so the "%" inside falls below
    // placeholdersFrom and is not read as "%d".
    qsizetype placeholdersFrom = 0; // a placeholder's characters start no other one
    for (qsizetype i = NextMark(text, 0); i < size; i = NextMark(text, i + 1)) {
        const char16_t c = text[i].unicode();
        const bool doubled = i + 1 < size && text[i + 1] == c;
        switch (c) {
        case u'&':
            if (doubled)
                ++i; // "&&"
            else if (i + 1 < size && !IsSpace(text[i + 1]) && marks.Accelerators++ == 0)
                marks.FirstAccelerator = i + 1;
            break;
        case u'\n':
            ++marks.LineBreaks;
            break;
        case u'\r':
            ++marks.LineBreaks;
            // Skipping the LF makes CR LF count as one break, while a lone CR or a lone LF counts
            // as one each.
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            break;
        default: // '%' or '{'
            if (i < placeholdersFrom)
                break;
            if (doubled) {
                ++i; // "%%" or "{{"
                break;
            }
            qsizetype end = -1;
            if (c == u'{') {
                end = BracesEnd(text, i);
            } else {
                end = PrintfEnd(text, i);
                if (end < 0)
                    end = NumberedEnd(text, i);
            }
            // With no match the "%" or "{" stays literal text, and the scan goes on from the next
            // character.
            if (end > i) {
                marks.Placeholders.append(text.mid(i, end - i));
                placeholdersFrom = end;
            }
        }
    }
}

QStringView LeadingSpace(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && IsSpace(text[n]))
        ++n;
    // For a text that is all white space, both this and TrailingSpace give the whole text.
    return text.first(n);
}

QStringView TrailingSpace(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && IsSpace(text[text.size() - 1 - n]))
        ++n;
    return text.last(n);
}

TFinalPunctuation FinalPunctuation(QStringView text)
{
    const QStringView body = text.chopped(TrailingSpace(text).size());
    // Empty, or white space only.
    if (body.isEmpty())
        return TFinalPunctuation::None;
    switch (body.back().unicode()) {
    case u'.':
        // "Wait..." gives Ellipsis, while "A.." ends in a full stop.
        if (body.size() >= 3 && body[body.size() - 2] == u'.' && body[body.size() - 3] == u'.')
            return TFinalPunctuation::Ellipsis; // "..."
        return TFinalPunctuation::FullStop;
    case u'\u3002': // ideographic full stop
    case u'\uFF0E': // full-width full stop
    case u'\uFF61': // half-width ideographic full stop
    case u'\u0964': // Devanagari danda
        return TFinalPunctuation::FullStop;
    case u':':
    case u'\uFF1A':
        return TFinalPunctuation::Colon;
    case u'!':
    case u'\uFF01':
        return TFinalPunctuation::Exclamation;
    case u'?':
    case u'\uFF1F':
    case u';':      // what the Greek question mark U+037E normalizes to
    case u'\u037E':
    case u'\u061F': // Arabic question mark
        return TFinalPunctuation::Question;
    case u'\u2026': // horizontal ellipsis
    case u'\u22EF': // midline ellipsis
        return TFinalPunctuation::Ellipsis;
    default:
        return TFinalPunctuation::None;
    }
}

QStringView PunctuationName(TFinalPunctuation punctuation)
{
    switch (punctuation) {
    case TFinalPunctuation::FullStop:
        return u".";
    case TFinalPunctuation::Colon:
        return u":";
    case TFinalPunctuation::Exclamation:
        return u"!";
    case TFinalPunctuation::Question:
        return u"?";
    case TFinalPunctuation::Ellipsis:
        return u"\u2026";
    case TFinalPunctuation::None:
        break;
    }
    // None, and any value the switch does not name, gives "none".
    return u"none";
}

char32_t NextCodePoint(QStringView text, qsizetype& i)
{
    const QChar c = text[i++];
    // A high surrogate without a following low one is returned as its own unit, and i moves by
    // one.
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

namespace {

bool HasLetter(QStringView text)
{
    // Whole code points are read, so letters outside the Basic Multilingual Plane are recognised.
    for (qsizetype i = 0; i < text.size();)
        if (QChar::isLetter(NextCodePoint(text, i)))
            return true;
    return false;
}

} // namespace

bool HasLetterOutsidePlaceholders(QStringView text, const TPlaceholders& placeholders)
{
    qsizetype from = 0;
    for (QStringView placeholder : placeholders) {
        // The pointer difference gives the placeholder's offset in text. Example "%s files": the
        // gap before offset 0 is empty, and " files" after offset 2 holds letters.
        const qsizetype at = placeholder.data() - text.data();
        if (HasLetter(text.sliced(from, at - from)))
            return true;
        from = at + placeholder.size();
    }
    return HasLetter(text.sliced(from));
}
