#include "find/UTextMatcher.h"

#include "find/UCaseFold.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// The code point that ends just before text[i].
char32_t CodePointBefore(QStringView text, qsizetype i)
{
    const QChar unit = text[i - 1];
    if (unit.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], unit);
    return unit.unicode();
}

// Whether no word goes on across the match text[start, end).
bool AtWordBounds(QStringView text, qsizetype start, qsizetype end)
{
    if (start > 0 && IsWordCharacter(CodePointBefore(text, start)))
        return false;
    qsizetype after = end;
    return end >= text.size() || !IsWordCharacter(CodePointAt(text, after));
}

// The index of the first block of eight units from `i` on that holds a unit
// other than ASCII ones unlike both `a` and `b`: where a match may start.
// Where the processor lacks the instructions, `i` itself.
qsizetype SkipPlainAscii(const char16_t* units, qsizetype i, qsizetype size, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi16(short(a));
    const __m128i wantB = _mm_set1_epi16(short(b));
    const __m128i highBits = _mm_set1_epi16(short(0xFF80));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(block, highBits), _mm_setzero_si128());
        const __m128i wanted = _mm_or_si128(_mm_cmpeq_epi16(block, wantA), _mm_cmpeq_epi16(block, wantB));
        if (_mm_movemask_epi8(_mm_andnot_si128(wanted, ascii)) != 0xFFFF)
            break;
    }
#else
    Q_UNUSED(units);
    Q_UNUSED(size);
    Q_UNUSED(a);
    Q_UNUSED(b);
#endif
    return i;
}

} // namespace

TTextMatcher::TTextMatcher(const TFindOptions& options) : FOptions(options)
{
    if (FOptions.Text.isEmpty())
        return;
    if (FOptions.RegularExpression) {
        QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
        if (!FOptions.MatchCase)
            patternOptions |= QRegularExpression::CaseInsensitiveOption;
        const QString pattern = FOptions.WholeWords ? QStringLiteral("(?<!\\w)(?:%1)(?!\\w)").arg(FOptions.Text)
                                                    : FOptions.Text;
        FExpression = QRegularExpression(pattern, patternOptions);
        // The error names the translator's pattern, not the one wrapped for whole words.
        if (!QRegularExpression(FOptions.Text, patternOptions).isValid())
            FError = QRegularExpression(FOptions.Text, patternOptions).errorString();
        else if (!FExpression.isValid())
            FError = FExpression.errorString();
        else
            FExpression.optimize();
        return;
    }
    if (!FOptions.MatchCase) {
        FFolded = FullCaseFold(FOptions.Text);
        char32_t folded[MaxFoldLength];
        for (char32_t c = 0; c < TabledUnits; ++c) {
            FoldCodePoint(c, folded);
            FMayStart[c] = folded[0] == FFolded[0];
        }
        // ASCII folds to ASCII in lower case: at most two units start alike.
        for (char16_t c = 0, n = 0; c < 0x80; ++c)
            if (FMayStart[c])
                FAsciiStart[n++] = c;
    }
}

bool TTextMatcher::Matches(QStringView text) const
{
    if (IsEmpty() || !IsValid() || FTooCostly)
        return false;
    if (FOptions.RegularExpression) {
        // A match that ends in an error (the match limit) is no valid result.
        const QRegularExpressionMatch match = FExpression.match(text);
        FTooCostly = !match.isValid();
        return match.hasMatch();
    }
    return (FOptions.MatchCase ? FindExact(text, 0) : FindFolded(text, 0)).has_value();
}

std::optional<TTextSpan> TTextMatcher::FindIn(QStringView text, qsizetype from, QRegularExpressionMatch* match) const
{
    if (IsEmpty() || !IsValid() || FTooCostly || from < 0 || from > text.size())
        return std::nullopt;
    if (FOptions.RegularExpression) {
        QRegularExpressionMatch found = FExpression.match(text, from);
        FTooCostly = !found.isValid();
        if (!found.hasMatch())
            return std::nullopt;
        const TTextSpan span{found.capturedStart(), found.capturedLength()};
        if (match)
            *match = std::move(found);
        return span;
    }
    return FOptions.MatchCase ? FindExact(text, from) : FindFolded(text, from);
}

std::vector<TTextSpan> TTextMatcher::FindAll(QStringView text) const
{
    std::vector<TTextSpan> spans;
    for (qsizetype at = 0; at <= text.size();) {
        const std::optional<TTextSpan> found = FindIn(text, at);
        if (!found)
            break;
        if (found->Length > 0)
            spans.push_back(*found);
        at = NextFrom(text, *found);
    }
    return spans;
}

qsizetype TTextMatcher::NextFrom(QStringView text, TTextSpan found)
{
    const qsizetype at = found.End();
    if (found.Length > 0)
        return at;
    return at + (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1);
}

std::optional<TTextSpan> TTextMatcher::FindExact(QStringView text, qsizetype from) const
{
    const QStringView needle(FOptions.Text);
    for (qsizetype at = text.indexOf(needle, from); at >= 0; at = text.indexOf(needle, at + 1))
        if (!FOptions.WholeWords || AtWordBounds(text, at, at + needle.size()))
            return TTextSpan{at, needle.size()};
    return std::nullopt;
}

std::optional<TTextSpan> TTextMatcher::FindFolded(QStringView text, qsizetype from) const
{
    // Most characters cannot start a match; a common one is ruled out by a
    // table lookup, before anything is folded.
    // Runs of plain ASCII text are passed over eight units at a time.
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size;) {
        i = SkipPlainAscii(units, i, size, FAsciiStart[0], FAsciiStart[1]);
        for (const qsizetype end = std::min(size, i + 8); i < end; ++i) {
            const char16_t unit = units[i];
            if (unit < TabledUnits ? !FMayStart[unit] : QChar::isLowSurrogate(unit))
                continue;
            if (const qsizetype matchEnd = FoldedMatchEnd(text, i); matchEnd >= 0)
                return TTextSpan{i, matchEnd - i};
        }
    }
    return std::nullopt;
}

qsizetype TTextMatcher::FoldedMatchEnd(QStringView text, qsizetype start) const
{
    if (FOptions.WholeWords && start > 0 && IsWordCharacter(CodePointBefore(text, start)))
        return -1;
    // The match must take whole foldings: "s" does not match half of "ß".
    size_t matched = 0;
    qsizetype i = start;
    char32_t folded[MaxFoldLength];
    while (matched < FFolded.size()) {
        if (i >= text.size())
            return -1;
        // ASCII folds to itself in lower case, without a call.
        if (const char16_t unit = text[i].unicode(); unit < 0x80) {
            if (char32_t(unit >= u'A' && unit <= u'Z' ? unit + 0x20 : unit) != FFolded[matched++])
                return -1;
            ++i;
            continue;
        }
        const int n = FoldCodePoint(CodePointAt(text, i), folded);
        if (matched + size_t(n) > FFolded.size())
            return -1;
        for (int k = 0; k < n; ++k)
            if (folded[k] != FFolded[matched++])
                return -1;
    }
    qsizetype after = i;
    if (FOptions.WholeWords && i < text.size() && IsWordCharacter(CodePointAt(text, after)))
        return -1;
    return i;
}
