/*
 * Compares one row's text across every language of a folder. Build scans each text's marks once
 * and, for each aspect, sorts the languages into classes of agreeing texts with a count for each
 * class. Check then sets one language's class against the majority class of the others and against
 * the reference, and reports disagrees-with-languages, reference-suspect and too-wide. Widths are
 * measured lazily and cached in mutable fields. Build must come before Check, and the texts, span
 * and options it was given must outlive the Check calls.
 */
#include "check/ULanguageVote.h"

#include <algorithm>

namespace {

// The fewest other languages that make a majority.
constexpr int MinimumMajority = 2;

bool IsWide(char32_t c)
{
    // Code points in these ranges take two columns and all others take one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString Quoted(QStringView text)
{
    return u'"' + text.toString() + u'"';
}

} // namespace

bool VoteRulesOn(TDisabledRules disabled)
{
    return !disabled.test(size_t(TCheckRule::DisagreesWithLanguages)) ||
           !disabled.test(size_t(TCheckRule::ReferenceSuspect)) || !disabled.test(size_t(TCheckRule::TooWide));
}

double CharacterWidth(QStringView line)
{
    double width = 0;
    // The loop has no increment of its own: i moves forward only inside NextCodePoint. With
    // CharacterWidth, "ab" followed by one wide character gives 1 + 1 + 2 = 4.
    for (qsizetype i = 0; i < line.size();)
        width += IsWide(NextCodePoint(line, i)) ? 2 : 1;
    return width;
}

double TextWidth(QStringView text, const TLineWidth& width)
{
    QString shown;
    if (text.contains(u'&')) {
        // As a menu shows it: an accelerator mark takes no room, "&&" is one "&".
        shown.reserve(text.size());
        // "&File" becomes "File" and "A && B" becomes "A & B": a lone "&" is dropped, and for a
        // pair the first is skipped and the second kept. A "&" at the very end is dropped.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'&' && (i + 1 == text.size() || text[i + 1] != u'&'))
                continue;
            if (text[i] == u'&')
                ++i;
            shown += text[i];
        }
        // The view now points into shown, which lives until the function returns.
        text = shown;
    }
    double widest = 0;
    qsizetype start = 0;
    // Running i up to size, inclusive, also measures the last line when it has no line break after
    // it. With CharacterWidth, "ab\ncde" measures 2 and then 3 and returns 3.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        widest = std::max(widest, width(text.sliced(start, i - start)));
        start = i + 1;
    }
    return widest;
}

void TRowVote::Scan(QStringView text, TMarks& marks) const
{
    // An empty text only clears its placeholders. Its other marks keep the previous row's values,
    // and every reader checks Present before reading them.
    marks.Present = !text.isEmpty();
    marks.Placeholders.clear();
    if (!marks.Present)
        return;
    TTextMarks found;
    ScanMarks(text, found);
    marks.Final = FinalPunctuation(text);
    marks.Placeholders = found.Placeholders;
    // Sorted so that texts with the same placeholders in a different order compare equal.
    std::sort(marks.Placeholders.begin(), marks.Placeholders.end());
    marks.LineBreaks = found.LineBreaks;
    marks.Accelerators = found.Accelerators;
    marks.Leading = ::LeadingSpace(text);
    marks.Trailing = ::TrailingSpace(text);
}

bool TRowVote::Same(TAspect aspect, const TMarks& a, const TMarks& b)
{
    switch (aspect) {
    case Punctuation:
        return a.Final == b.Final;
    case Placeholders:
        return a.Placeholders == b.Placeholders;
    case LineBreaks:
        return a.LineBreaks == b.LineBreaks;
    case Accelerator:
        // Only whether there is an accelerator counts, so a text with two marks agrees with a text
        // with one.
        return (a.Accelerators > 0) == (b.Accelerators > 0);
    case LeadingSpace:
        return a.Leading == b.Leading;
    case TrailingSpace:
    // TrailingSpace falls through to the comparison after the switch, which also covers
    // AspectCount so the switch handles every value.
    case AspectCount:
        break;
    }
    return a.Trailing == b.Trailing;
}

QString TRowVote::AspectName(TAspect aspect)
{
    switch (aspect) {
    case Punctuation:
        return QStringLiteral("final punctuation");
    case Placeholders:
        return QStringLiteral("placeholders");
    case LineBreaks:
        return QStringLiteral("line breaks");
    case Accelerator:
        return QStringLiteral("accelerator");
    case LeadingSpace:
        return QStringLiteral("leading white space");
    case TrailingSpace:
    case AspectCount:
        break;
    }
    return QStringLiteral("trailing white space");
}

QString TRowVote::ValueText(TAspect aspect, const TMarks& marks)
{
    const QString none = QStringLiteral("none");
    switch (aspect) {
    case Punctuation:
        return marks.Final == TFinalPunctuation::None ? none : Quoted(PunctuationName(marks.Final));
    case Placeholders: {
        QStringList items;
        for (QStringView placeholder : marks.Placeholders)
            items << placeholder.toString();
        return items.isEmpty() ? none : Quoted(items.join(u' '));
    }
    case LineBreaks:
        return QString::number(marks.LineBreaks);
    case Accelerator:
        return marks.Accelerators > 0 ? QStringLiteral("\"&\"") : none;
    case LeadingSpace:
        return marks.Leading.isEmpty() ? none : Quoted(marks.Leading);
    case TrailingSpace:
    case AspectCount:
        break;
    }
    return marks.Trailing.isEmpty() ? none : Quoted(marks.Trailing);
}

void TRowVote::Build(QStringView reference, std::span<const QStringView> texts, TDisabledRules disabled,
                     const TVoteOptions& options)
{
    // Only a pointer to options is kept; TooWide reads it later, so the options must outlive the
    // Check calls.
    FDisabled = disabled;
    FOptions = &options;
    FReferenceText = reference;
    FTexts = texts;
    Scan(reference, FReference);
    FMarks.resize(texts.size());
    FClassOf.resize(texts.size());
    // clear keeps each vector's capacity, so reusing one TRowVote row after row does not allocate
    // again.
    for (std::vector<TClass>& classes : FClasses)
        classes.clear();
    FPresent = 0;
    // A negative width means the text has not been measured yet.
    FWidths.assign(texts.size(), -1);
    FReferenceWidth = -1;
    for (int l = 0; l < int(texts.size()); ++l) {
        TMarks& marks = FMarks[size_t(l)];
        Scan(texts[size_t(l)], marks);
        if (!marks.Present) {
            FClassOf[size_t(l)].fill(-1);
            continue;
        }
        ++FPresent;
        // For each aspect, a linear search compares this text with the first member of each
        // existing class. A new class starts at count 0 and the next line raises it to 1. Final
        // marks ".", "." and "!" give classes {First 0, Count 2} and {First 2, Count 1}, and
        // FClassOf holds 0, 0 and 1.
        for (int a = 0; a < AspectCount; ++a) {
            std::vector<TClass>& classes = FClasses[size_t(a)];
            const auto same = std::find_if(classes.begin(), classes.end(), [&](const TClass& c) {
                return Same(TAspect(a), FMarks[size_t(c.First)], marks);
            });
            const auto index = same - classes.begin();
            if (same == classes.end())
                classes.push_back({l, 0});
            ++classes[size_t(index)].Count;
            FClassOf[size_t(l)][size_t(a)] = int(index);
        }
    }
}

double TRowVote::Width(int language) const
{
    // Language -1 stands for the reference. The reference binds the reference width cache, so a
    // measure is kept for later calls.
    double& width = language < 0 ? FReferenceWidth : FWidths[size_t(language)];
    if (width < 0)
        width = TextWidth(language < 0 ? FReferenceText : FTexts[size_t(language)], FOptions->Width);
    return width;
}

bool TRowVote::TooWide(int language) const
{
    // At least MinimumMajority other languages must have a text. FPresent includes the language
    // itself, hence the - 1.
    if (FDisabled.test(size_t(TCheckRule::TooWide)) || FPresent - 1 < MinimumMajority)
        return false;
    const double width = Width(language);
    const double reference = Width(-1);
    // With the default factor 2.5 and a reference of width 10, a width of 26 passes this test and
    // a width of 25 does not. The loop below then returns false as soon as another language is at
    // least as wide, so it measures only as many languages as it needs to.
    if (reference <= 0 || width <= FOptions->WideFactor * reference)
        return false;
    for (int l = 0; l < int(FMarks.size()); ++l)
        if (l != language && FMarks[size_t(l)].Present && Width(l) >= width)
            return false;
    return true;
}

std::pair<int, int> TRowVote::Majority(TAspect aspect, int language, int voters) const
{
    const std::vector<TClass>& classes = FClasses[size_t(aspect)];
    const int own = FClassOf[size_t(language)][size_t(aspect)];
    for (int c = 0; c < int(classes.size()); ++c) {
        // The language's own class is counted without it, so a text never votes for itself. With 4
        // voters, a class of 3 others gives 3 * 2 > 4, a majority. A class of 2 does not, since 2
        // * 2 is not more than 4.
        const int count = classes[size_t(c)].Count - (c == own ? 1 : 0);
        if (count >= MinimumMajority && count * 2 > voters)
            return {c, count};
    }
    return {-1, 0};
}

void TRowVote::Check(int language, std::vector<TCheckProblem>& problems) const
{
    const TMarks& marks = FMarks[size_t(language)];
    if (!marks.Present || !FReference.Present)
        return;
    // The voters are the other languages that have a text.
    const int voters = FPresent - 1;
    const bool disagrees = !FDisabled.test(size_t(TCheckRule::DisagreesWithLanguages));
    const bool suspect = !FDisabled.test(size_t(TCheckRule::ReferenceSuspect));
    QStringList unlike, unlikeReference;
    for (int a = 0; (disagrees || suspect) && a < AspectCount; ++a) {
        const auto aspect = TAspect(a);
        const auto [majority, count] = Majority(aspect, language, voters);
        if (majority < 0)
            continue;
        // The first member of the majority class stands for the whole class when comparing and
        // when writing the message.
        const TMarks& theirs = FMarks[size_t(FClasses[size_t(a)][size_t(majority)].First)];
        const bool agrees = FClassOf[size_t(language)][size_t(a)] == majority;
        const bool referenceAgrees = Same(aspect, FReference, theirs);
        // Most rows agree all round: words only for a problem found.
        const auto counted = [&, count = count] { return QStringLiteral("%1 of %2").arg(count).arg(voters); };
        // A text that departs from a majority the reference shares is a fault of the translation.
        // A text that shares a majority the reference departs from casts doubt on the reference.
        // When both agree or both differ, nothing is reported.
        if (disagrees && !agrees && referenceAgrees)
            unlike << QStringLiteral("%1 %2, %3 other languages %4")
                          .arg(AspectName(aspect), ValueText(aspect, marks), counted(), ValueText(aspect, theirs));
        else if (suspect && agrees && !referenceAgrees)
            unlikeReference << QStringLiteral("%1 %2 as in %3 other languages, the reference %4")
                                   .arg(AspectName(aspect), ValueText(aspect, marks), counted(),
                                        ValueText(aspect, FReference));
    }
    // All aspects are joined into one problem per rule. The rules are pushed in the order
    // Disagrees, ReferenceSuspect, TooWide, which keeps the appended problems in rule order.
    if (!unlike.isEmpty())
        problems.push_back(RuleProblem(TCheckRule::DisagreesWithLanguages,
                                       QStringLiteral("unlike most other languages and the reference: ") +
                                           unlike.join(QStringLiteral("; "))));
    if (!unlikeReference.isEmpty())
        problems.push_back(RuleProblem(TCheckRule::ReferenceSuspect,
                                       QStringLiteral("the reference is unlike most languages: ") +
                                           unlikeReference.join(QStringLiteral("; "))));

    if (TooWide(language))
        problems.push_back(RuleProblem(
            TCheckRule::TooWide, QStringLiteral("wider than every other language and %1 times as wide as the reference")
                                     .arg(QString::number(Width(language) / Width(-1), 'f', 1))));
}
