// Scores and word differences of two arbitrary texts (the input split at its
// first NUL, read as UTF-16 so that lone surrogates occur): scores stay in
// range and agree both ways, 100 only for the same text, and the marked
// ranges lie in their texts, in order and apart.
#include "TFuzzChecks.h"
#include "memory/UMatchScore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void RequireRanges(const std::vector<TTextRange>& ranges, const QString& text)
{
    qsizetype end = 0;
    for (const TTextRange& range : ranges) {
        Require(range.Length > 0 && range.Start >= end && range.Start + range.Length <= text.size(),
                "a marked range lies in its text after the one before", text);
        end = range.Start + range.Length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t units = size / 2;
    std::vector<char16_t> chars(units);
    if (units > 0)
        std::memcpy(chars.data(), data, units * 2);
    const QString all = QString::fromUtf16(chars.data(), qsizetype(units));
    const qsizetype split = all.indexOf(QChar(u'\0'));
    const QString a = split < 0 ? all : all.left(split);
    const QString b = split < 0 ? QString() : all.mid(split + 1);

    const int score = MatchScore(a, b);
    Require(score >= 0 && score <= 100, "a score is 0 to 100", a + u'|' + b);
    Require(score == MatchScore(b, a), "a score is the same both ways", a + u'|' + b);
    Require((score == 100) == (a == b), "100 is the same text and only that", a + u'|' + b);
    const TWordDiff diff = WordDiff(a, b);
    RequireRanges(diff.Text, a);
    RequireRanges(diff.Other, b);
    return 0;
}
