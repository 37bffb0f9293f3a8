#include "spell/USpellWords.h"

#include "check/UTextMarks.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>
#include <algorithm>

namespace {

struct TRange {
    qsizetype Start;
    qsizetype End;
};
using TRanges = QVarLengthArray<TRange, 8>;

bool IsAddress(QStringView run)
{
    if (run.contains(u"://") || run.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype at = run.indexOf(u'@');
    return at > 0 && run.indexOf(u'.', at) > at + 1;
}

// The runs of text between white space that are URLs or mail addresses.
void AddAddresses(QStringView text, TRanges& ranges)
{
    if (!text.contains(u"://") && !text.contains(u"www.", Qt::CaseInsensitive) && !text.contains(u'@'))
        return;
    qsizetype start = 0;
    while (start < text.size()) {
        while (start < text.size() && text[start].isSpace())
            ++start;
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end > start && IsAddress(text.mid(start, end - start)))
            ranges.append({start, end});
        start = end;
    }
}

// What the spelling passes over: placeholders, URLs and mail addresses, in text order.
TRanges SkippedRanges(QStringView text)
{
    TTextMarks marks;
    ScanMarks(text, marks);
    TRanges ranges;
    for (QStringView placeholder : marks.Placeholders) {
        const qsizetype start = placeholder.data() - text.data();
        ranges.append({start, start + placeholder.size()});
    }
    AddAddresses(text, ranges);
    std::sort(ranges.begin(), ranges.end(), [](const TRange& a, const TRange& b) { return a.Start < b.Start; });
    return ranges;
}

bool IsHyphen(QChar c)
{
    return c == u'-' || c == u'\u2010';
}

// Whether a word is one to spell: letters, no digits, not all in capitals.
bool IsSpelt(QStringView word)
{
    int letters = 0;
    bool lower = false;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        if (c.isLetter()) {
            ++letters;
            lower = lower || !c.isUpper();
        }
    }
    return letters > 0 && (lower || letters == 1);
}

} // namespace

QList<TSpellWord> SpellWords(QStringView text)
{
    // The text as the word boundaries are found in: what is skipped becomes a
    // space and accelerator marks go; `origin` maps back into text.
    const TRanges skipped = SkippedRanges(text);
    QString plain;
    plain.reserve(text.size());
    QVarLengthArray<qsizetype, 256> origin;
    auto range = skipped.cbegin();
    for (qsizetype i = 0; i < text.size(); ++i) {
        while (range != skipped.cend() && range->End <= i)
            ++range;
        if (range != skipped.cend() && range->Start <= i) {
            i = range->End - 1;
        } else if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                ++i; // "&&" is an ampersand, between words
            else if (i + 1 < text.size() && !text[i + 1].isSpace())
                continue; // an accelerator mark, inside a word or before one
        } else {
            plain.append(text[i]);
            origin.append(i);
            continue;
        }
        plain.append(u' ');
        origin.append(i);
    }
    origin.append(text.size());

    QList<TSpellWord> words;
    qsizetype wordStart = -1, wordEnd = -1; // the word waiting for a hyphen to join it to the next
    const auto flush = [&] {
        if (wordStart < 0)
            return;
        const QStringView word = QStringView(plain).mid(wordStart, wordEnd - wordStart);
        if (IsSpelt(word)) {
            const qsizetype start = origin[wordStart];
            words.append({start, origin[wordEnd - 1] + 1 - start, word.toString()});
        }
        wordStart = -1;
    };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, plain);
    qsizetype itemStart = -1;
    for (qsizetype pos = 0; pos >= 0; pos = finder.toNextBoundary()) {
        const QTextBoundaryFinder::BoundaryReasons reasons = finder.boundaryReasons();
        if ((reasons & QTextBoundaryFinder::EndOfItem) && itemStart >= 0) {
            if (wordStart >= 0 && wordEnd + 1 == itemStart && IsHyphen(plain[wordEnd])) {
                wordEnd = pos;
            } else {
                flush();
                wordStart = itemStart;
                wordEnd = pos;
            }
            itemStart = -1;
        }
        if (reasons & QTextBoundaryFinder::StartOfItem)
            itemStart = pos;
    }
    flush();
    return words;
}
