#pragma once

#include "find/UTextSpan.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string>
#include <vector>

// What the translator looks for and how.
struct TFindOptions {
    QString Text;
    bool MatchCase = false;
    bool WholeWords = false;
    bool RegularExpression = false;

    bool operator==(const TFindOptions&) const = default;
};

// Whether a text contains what the options describe. Without Match case texts
// compare by full Unicode case folding ("strasse" finds "Straße"). Whole words
// need a match that neither starts nor ends inside a word (letters, digits,
// marks and '_'). An empty text matches nothing, and so does an invalid
// regular expression (ErrorText says why).
class TTextMatcher {
public:
    explicit TTextMatcher(const TFindOptions& options = {});

    bool IsEmpty() const { return FOptions.Text.isEmpty(); }
    bool IsValid() const { return FError.isEmpty(); }
    QString ErrorText() const { return FError; }
    const TFindOptions& Options() const { return FOptions; }

    bool Matches(QStringView text) const;
    // The first match that starts at `from` or later. With a regular
    // expression, `match` (when given) receives it with its captures.
    std::optional<TTextSpan> FindIn(QStringView text, qsizetype from,
                                    QRegularExpressionMatch* match = nullptr) const;
    // Every match that is not empty, in order and none overlapping, as a
    // search from the start of the text steps through them.
    std::vector<TTextSpan> FindAll(QStringView text) const;
    // Where the search for the next match goes on after `found`: at its end,
    // and past the code point there after an empty match, taken only once.
    static qsizetype NextFrom(QStringView text, TTextSpan found);
    // Whether a text took the regular expression more steps than the library
    // allows; the search is given up then, and nothing matches any more.
    bool TooCostly() const { return FTooCostly; }

private:
    std::optional<TTextSpan> FindExact(QStringView text, qsizetype from) const;
    std::optional<TTextSpan> FindFolded(QStringView text, qsizetype from) const;
    // Where a match of the folded text that starts at the code point at
    // `start` ends; -1 when none does.
    qsizetype FoldedMatchEnd(QStringView text, qsizetype start) const;

    TFindOptions FOptions;
    QString FError;
    QRegularExpression FExpression;
    mutable bool FTooCostly = false;
    std::u32string FFolded;                 // the text, folded
    // Units below this whose folding cannot start like FFolded are ruled out
    // by a table; the alphabets most texts use lie below it.
    static constexpr char16_t TabledUnits = 0x800;
    std::array<bool, TabledUnits> FMayStart{}; // units whose folding starts like FFolded
    // The ASCII units of FMayStart, the first character in either case; 0x80
    // (no ASCII unit) for a character without.
    char16_t FAsciiStart[2] = {0x80, 0x80};
};
