#include "basis/UWordDiff.h"

#include <vector>

namespace {

// Beyond this many token pairs the texts are compared by their common start
// and end alone: reference texts are short, and this bounds a long one's cost.
constexpr qsizetype MaxPairs = 4'000'000;

bool InWord(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

std::vector<TTextSpan> Tokens(QStringView text)
{
    std::vector<TTextSpan> tokens;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at + 1;
        if (InWord(text[at]))
            while (end < text.size() && InWord(text[end]))
                ++end;
        tokens.push_back({at, end - at});
        at = end;
    }
    return tokens;
}

// Adds the tokens' stretch to spans, joined to the last span when it follows on.
void Mark(QList<TTextSpan>& spans, const TTextSpan& token)
{
    if (!spans.isEmpty() && spans.last().End() == token.Start)
        spans.last().Length += token.Length;
    else
        spans.append(token);
}

} // namespace

TWordDiff DiffWords(QStringView before, QStringView after)
{
    const std::vector<TTextSpan> a = Tokens(before);
    const std::vector<TTextSpan> b = Tokens(after);
    const auto same = [&](size_t i, size_t j) { return before.mid(a[i].Start, a[i].Length) == after.mid(b[j].Start, b[j].Length); };
    // The common start and end need no table.
    size_t head = 0;
    while (head < a.size() && head < b.size() && same(head, head))
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && same(a.size() - 1 - tail, b.size() - 1 - tail))
        ++tail;
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    TWordDiff diff;
    if (qsizetype(n) * qsizetype(m) > MaxPairs) {
        for (size_t i = 0; i < n; ++i)
            Mark(diff.Removed, a[head + i]);
        for (size_t j = 0; j < m; ++j)
            Mark(diff.Added, b[head + j]);
        return diff;
    }
    // Longest common subsequence of the middle tokens, from the back.
    std::vector<int> lcs((n + 1) * (m + 1), 0);
    const auto at = [&](size_t i, size_t j) -> int& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = same(head + i, head + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(head + i, head + j)) {
            ++i;
            ++j;
        } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
            Mark(diff.Added, b[head + j++]);
        } else {
            Mark(diff.Removed, a[head + i++]);
        }
    }
    return diff;
}
