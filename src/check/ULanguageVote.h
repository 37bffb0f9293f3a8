#pragma once

#include "check/UCheckRules.h"
#include "check/UTextMarks.h"

#include <QStringView>
#include <array>
#include <functional>
#include <span>
#include <vector>

// The checks the other languages of a target's folder vote on: one row's text
// in every language, set against the reference and against each other.

// The width of one line of text, in a unit the same for every text: pixels of
// the editor's font, or CharacterWidth's columns.
using TLineWidth = std::function<double(QStringView line)>;

// Columns a line takes in a fixed-width font: one per character, two for the
// wide characters of East Asian scripts. Where no font is at hand.
double CharacterWidth(QStringView line);
// The width of the widest line of text as a menu shows it, without its
// accelerator marks.
double TextWidth(QStringView text, const TLineWidth& width);

// Whether any rule the other languages vote on is switched on.
bool VoteRulesOn(TDisabledRules disabled);

// too-wide: how many times the reference's width a translation may take.
constexpr double DefaultWideFactor = 2.5;

struct TVoteOptions {
    TLineWidth Width = CharacterWidth;
    double WideFactor = DefaultWideFactor;
};

// One row in every language, scanned once and tallied, so that each
// language's text is set against the others' without scanning them again:
// checking all languages of a row costs time in proportion to the languages,
// not to their square. A Build is reused row after row without allocating.
//
// The majority of a mark (final punctuation, placeholders, line breaks, "&",
// leading or trailing white space) is the form that more than half of the
// other languages with a text give it, at least two of them. Then
//  - disagrees-with-languages: the text differs from the majority, which the
//    reference agrees with;
//  - reference-suspect: the text agrees with the majority, which the
//    reference does not;
//  - too-wide: the text is wider than every other language's (two at least)
//    and wider than the options' factor times the reference.
// A row without reference or an empty text has no problem.
class TRowVote {
public:
    // texts: the row in every language, empty where it is not translated. The
    // views, and the span, must stay valid while Check is called.
    void Build(QStringView reference, std::span<const QStringView> texts, TDisabledRules disabled,
               const TVoteOptions& options);
    // Appends the vote's problems of texts[language] in rule order.
    void Check(int language, std::vector<TCheckProblem>& problems) const;

private:
    enum TAspect { Punctuation, Placeholders, LineBreaks, Accelerator, LeadingSpace, TrailingSpace, AspectCount };

    struct TMarks {
        bool Present = false;
        TFinalPunctuation Final = TFinalPunctuation::None;
        TPlaceholders Placeholders; // sorted, so that their order does not count
        int LineBreaks = 0;
        int Accelerators = 0;
        QStringView Leading, Trailing;
    };
    // The languages whose texts agree on one aspect.
    struct TClass {
        int First; // one of them
        int Count;
    };

    void Scan(QStringView text, TMarks& marks) const;
    static bool Same(TAspect aspect, const TMarks& a, const TMarks& b);
    static QString ValueText(TAspect aspect, const TMarks& marks);
    static QString AspectName(TAspect aspect);
    // The class most of the other languages than `language` are in, and how
    // many they are; none (-1) when no form has a majority.
    std::pair<int, int> Majority(TAspect aspect, int language, int voters) const;
    // Measured only when too-wide asks, since a font's measure is dear: most
    // texts are never wide enough to need the others measured.
    double Width(int language) const;
    bool TooWide(int language) const;

    TDisabledRules FDisabled;
    const TVoteOptions* FOptions = nullptr;
    QStringView FReferenceText;
    std::span<const QStringView> FTexts;
    TMarks FReference;
    std::vector<TMarks> FMarks; // one per language
    std::vector<std::array<int, AspectCount>> FClassOf; // per language, -1 without text
    std::array<std::vector<TClass>, AspectCount> FClasses;
    int FPresent = 0;
    mutable std::vector<double> FWidths; // per language, negative until measured
    mutable double FReferenceWidth = -1;
};
