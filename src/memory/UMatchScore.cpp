/*
 * Scores how closely a memory text matches the text being translated, and marks the words that
 * differ. Both texts are split into tokens elsewhere. TAlignment runs a weighted edit distance
 * over the two token lists, with substitution costs set per token kind. MatchScore keeps only two
 * rows of the table and can stop early once the score must fall below a floor. WordDiff fills the
 * whole table and walks back from its last cell, and ChangedRanges merges neighbouring changed
 * tokens into character ranges.
 */
#include "memory/UMatchScore.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Costs in hundredths of a word.
constexpr int WordCost = 100;
constexpr int PunctuationCost = 25;     // a run of punctuation weighs a quarter word
constexpr int OtherPlaceholderCost = 50;
constexpr int SpellingCost = 5;         // same word in another case or with another accelerator
constexpr int LengthPenalty = 10;       // points for texts of wholly different length
// 2^22 cells of int is 16 MiB for the full table that Differences builds.
constexpr size_t MaxDiffCells = size_t(1) << 22;

// Another word costs between half a word and a whole one, by how many of its
// characters differ: "file" for "files" is nearly right. A word that keeps
// less than half of the other's characters is simply another word.
int OtherWordCost(const QString& a, const QString& b)
{
    // Fixes the size of the two row buffers below, so longer words are never compared character by
    // character.
    constexpr qsizetype LongestCompared = 40;
    const qsizetype longer = std::max(a.size(), b.size());
    // Example: "a" against "abc" has longer 3 and a size gap of 2, and 2*2 > 3, so it is another
    // word at once.
    if (longer > LongestCompared || std::abs(a.size() - b.size()) * 2 > longer)
        return WordCost;
    std::array<qsizetype, LongestCompared + 1> previous, current;
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = j;
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        for (qsizetype j = 0; j < b.size(); ++j)
            current[size_t(j + 1)] = std::min({previous[size_t(j)] + (a[i] == b[j] ? 0 : 1),
                                               previous[size_t(j + 1)] + 1, current[size_t(j)] + 1});
        // Copies the whole fixed array, including entries past b.size(), which are never read.
        previous = current;
    }
    const qsizetype distance = previous[size_t(b.size())];
    // Example: "file" against "files" has distance 1 and longer 5. 1*2 is not above 5, so the cost
    // is 50 + 100*1/10 = 60.
    return distance * 2 > longer ? WordCost : int(WordCost / 2 + WordCost * distance / (2 * longer));
}

int Weight(const TMemoryToken& token)
{
    return token.Kind == TTokenKind::Punctuation ? PunctuationCost : WordCost;
}

int TotalWeight(const std::vector<TMemoryToken>& tokens)
{
    int total = 0;
    for (const TMemoryToken& token : tokens)
        total += Weight(token);
    return total;
}

class TAlignment {
public:
    TAlignment(QStringView a, const std::vector<TMemoryToken>& ta, QStringView b, const std::vector<TMemoryToken>& tb)
        : FA(a), FTA(ta), FB(b), FTB(tb)
    {
    }

    // Identical text costs nothing. Tokens of different kinds cost as much as the heavier one.
    // Otherwise the cost depends on the kind, and a word with the same Key but other text costs
    // only SpellingCost.
    int Substitution(size_t i, size_t j) const
    {
        const TMemoryToken& x = FTA[i];
        const TMemoryToken& y = FTB[j];
        if (FA.mid(x.Start, x.Length) == FB.mid(y.Start, y.Length))
            return 0;
        if (x.Kind != y.Kind)
            return std::max(Weight(x), Weight(y));
        switch (x.Kind) {
        case TTokenKind::Word:
            return x.Key == y.Key ? SpellingCost : OtherWordCost(x.Key, y.Key);
        case TTokenKind::Placeholder:
            return OtherPlaceholderCost;
        case TTokenKind::Punctuation:
            return PunctuationCost;
        }
        return WordCost;
    }

    // The weighted edit distance, or -1 once it is sure to exceed limit.
    int Distance(int limit) const
    {
        // Keeps two rows of the table instead of the whole table. The first row is the cost of
        // inserting every token of B.
        std::vector<int> previous(FTB.size() + 1), current(FTB.size() + 1);
        for (size_t j = 0; j < FTB.size(); ++j)
            previous[j + 1] = previous[j] + Weight(FTB[j]);
        for (size_t i = 0; i < FTA.size(); ++i) {
            current[0] = previous[0] + Weight(FTA[i]);
            int rowBest = current[0];
            for (size_t j = 0; j < FTB.size(); ++j) {
                current[j + 1] = std::min({previous[j] + Substitution(i, j), previous[j + 1] + Weight(FTA[i]),
                                           current[j] + Weight(FTB[j])});
                rowBest = std::min(rowBest, current[j + 1]);
            }
            // Costs are never negative and every path to the last cell crosses each row, so a
            // row's minimum is a lower bound of the result. Once it exceeds limit, the rest is
            // skipped.
            if (rowBest > limit)
                return -1;
            // Swap instead of copy: the next row overwrites every cell of current before reading
            // it.
            std::swap(previous, current);
        }
        return previous.back() > limit ? -1 : previous.back();
    }

    // Which tokens of each side a cheapest alignment does not keep as they are.
    void Differences(std::vector<bool>& changedA, std::vector<bool>& changedB) const
    {
        const size_t n = FTA.size(), m = FTB.size();
        // Texts too long to align in reasonable memory differ as a whole.
        if ((n + 1) * (m + 1) > MaxDiffCells) {
            changedA.assign(n, true);
            changedB.assign(m, true);
            return;
        }
        std::vector<int> d((n + 1) * (m + 1));
        const auto at = [&](size_t i, size_t j) -> int& { return d[i * (m + 1) + j]; };
        for (size_t j = 0; j < m; ++j)
            at(0, j + 1) = at(0, j) + Weight(FTB[j]);
        for (size_t i = 0; i < n; ++i) {
            at(i + 1, 0) = at(i, 0) + Weight(FTA[i]);
            for (size_t j = 0; j < m; ++j)
                at(i + 1, j + 1) = std::min({at(i, j) + Substitution(i, j), at(i, j + 1) + Weight(FTA[i]),
                                             at(i + 1, j) + Weight(FTB[j])});
        }
        changedA.assign(n, false);
        changedB.assign(m, false);
        size_t i = n, j = m;
        while (i > 0 || j > 0) {
            // Walks back from the last cell and takes the first step whose cost explains the cell,
            // trying substitution first, then deletion from A, then insertion from B. A
            // substitution of cost 0 keeps both tokens unchanged.
            if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + Substitution(i - 1, j - 1)) {
                const bool changed = Substitution(i - 1, j - 1) > 0;
                changedA[--i] = changed;
                changedB[--j] = changed;
            } else if (i > 0 && at(i, j) == at(i - 1, j) + Weight(FTA[i - 1])) {
                changedA[--i] = true;
            } else {
                changedB[--j] = true;
            }
        }
    }

private:
    QStringView FA;
    const std::vector<TMemoryToken>& FTA;
    QStringView FB;
    const std::vector<TMemoryToken>& FTB;
};

std::vector<TTextRange> ChangedRanges(const std::vector<TMemoryToken>& tokens, const std::vector<bool>& changed)
{
    std::vector<TTextRange> ranges;
    bool open = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!changed[i]) {
            open = false;
            continue;
        }
        const TMemoryToken& token = tokens[i];
        // Extends the open range to the end of this token, so the range also covers the space
        // between tokens.
        if (open)
            ranges.back().Length = token.Start + token.Length - ranges.back().Start;
        else
            ranges.push_back({token.Start, token.Length});
        open = true;
    }
    return ranges;
}

} // namespace

int MatchScore(QStringView text, QStringView other)
{
    // With the default floor of 0 the limit equals total. The distance can still exceed it,
    // because both sides may count, so -1 becomes 0.
    return std::max(0, MatchScore(text, MemoryTokens(text), other, MemoryTokens(other)));
}

int MatchScore(QStringView text, const std::vector<TMemoryToken>& tokens, QStringView other,
               const std::vector<TMemoryToken>& otherTokens, int floor)
{
    if (text == other)
        return 100;
    const int total = std::max(TotalWeight(tokens), TotalWeight(otherTokens));
    // Both texts differ yet hold no tokens, for example only spaces. Such texts count as nearly
    // the same.
    if (total == 0)
        return 99;
    // base - penalty >= floor needs distance <= total * (100 - floor) / 100.
    const int limit = total * (100 - std::clamp(floor, 0, 100)) / 100;
    const int distance = TAlignment(text, tokens, other, otherTokens).Distance(limit);
    if (distance < 0)
        return -1;
    const qsizetype length = text.trimmed().size(), otherLength = other.trimmed().size();
    const qsizetype longer = std::max(length, otherLength);
    // Example: trimmed lengths 10 and 20 give 10*10/20 = 5 points off.
    const int penalty = longer == 0 ? 0 : int(LengthPenalty * std::abs(length - otherLength) / longer);
    // Example: total 400 and distance 60 give 100*340/400 = 85, and 85 - 5 = 80. The cap at 99
    // keeps 100 for identical texts alone.
    const int score = std::clamp(100 * (total - distance) / total - penalty, 0, 99);
    // The limit ignores the length penalty, so a distance within it can still give a score below
    // floor.
    return score < floor ? -1 : score;
}

TWordDiff WordDiff(QStringView text, QStringView other)
{
    const std::vector<TMemoryToken> tokens = MemoryTokens(text), otherTokens = MemoryTokens(other);
    std::vector<bool> changed, otherChanged;
    TAlignment(text, tokens, other, otherTokens).Differences(changed, otherChanged);
    return {ChangedRanges(tokens, changed), ChangedRanges(otherTokens, otherChanged)};
}
