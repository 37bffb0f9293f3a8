/*
 * Defines the check rules and runs them against a reference. Each entry of the Rules table gives a
 * rule's id, title and severity, and optionally a check function and an untouched test over
 * scanned texts. CheckTranslation scans both texts once and runs every enabled rule that has a
 * check function in table order, so problems come out in rule order. NewlyBroken keeps only the
 * problems an edit brought in, skipping rules whose marks the edit left as they were. Rules
 * without a check function have only their id, title and severity here.
 */
#include "check/UCheckRules.h"

#include "check/UTextMarks.h"
#include "spell/USpeller.h"

#include <algorithm>

namespace {

// A text with what one scan of it found, which every rule reads.
struct TScannedText {
    // Scanning in the constructor means each text is scanned once, however many rules read it;
    // Text is a view, so the scanned string must outlive this object.
    explicit TScannedText(QStringView text) : Text(text) { ScanMarks(text, Marks); }

    QStringView Text;
    TTextMarks Marks;
};

// A rule's check: the problem's message, or none when the texts agree.
using TCheckFunction = std::optional<QString> (*)(const TScannedText& reference, const TScannedText& translation,
                                                   const TSpeller* spelling);

// Items are separated by ", "; an empty list gives an empty string.
QString Joined(const QList<QStringView>& items)
{
    QString text;
    for (QStringView item : items) {
        if (!text.isEmpty())
            text += u", ";
        text += item;
    }
    return text;
}

std::optional<QString> CheckPlaceholders(const TScannedText& reference, const TScannedText& translation,
                                         const TSpeller*)
{
    // With no placeholders on either side, nothing is copied or sorted.
    if (reference.Marks.Placeholders.isEmpty() && translation.Marks.Placeholders.isEmpty())
        return std::nullopt;
    // Sorted copies make the comparison blind to order, so only how often each placeholder occurs
    // counts.
    TPlaceholders wanted = reference.Marks.Placeholders;
    TPlaceholders found = translation.Marks.Placeholders;
    std::sort(wanted.begin(), wanted.end());
    std::sort(found.begin(), found.end());
    // Both sorted: one merge walk gives what only one side has, as multisets.
    QList<QStringView> missing, extra;
    auto w = wanted.cbegin(), f = found.cbegin();
    // For example, wanted a, a, b against found a, c: the first a matches, the second a and b are
    // missing, and c is extra, giving "placeholders differ: missing a, b; extra c".
    while (w != wanted.cend() || f != found.cend()) {
        if (f == found.cend() || (w != wanted.cend() && *w < *f))
            missing.append(*w++);
        else if (w == wanted.cend() || *f < *w)
            extra.append(*f++);
        else
            ++w, ++f;
    }
    if (missing.isEmpty() && extra.isEmpty())
        return std::nullopt;
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("missing ") + Joined(missing);
    if (!extra.isEmpty())
        parts << QStringLiteral("extra ") + Joined(extra);
    return QStringLiteral("placeholders differ: ") + parts.join(u"; ");
}

std::optional<QString> CheckAccelerator(const TScannedText& reference, const TScannedText& translation,
                                        const TSpeller*)
{
    const int wanted = reference.Marks.Accelerators;
    const int found = translation.Marks.Accelerators;
    // More than one "&" in the translation is reported whatever the reference has; for example,
    // two against the reference's two still gives "2 accelerators".
    if (found > 1)
        return QString::number(found) + QStringLiteral(" accelerators \"&\"; one at most");
    if (wanted > 0 && found == 0)
        return QStringLiteral("missing accelerator \"&\"");
    if (wanted == 0 && found > 0)
        return QStringLiteral("accelerator \"&\" that the reference does not have");
    return std::nullopt;
}

std::optional<QString> CheckLineBreaks(const TScannedText& reference, const TScannedText& translation,
                                       const TSpeller*)
{
    const int wanted = reference.Marks.LineBreaks;
    const int found = translation.Marks.LineBreaks;
    // Only the counts are compared, not where the breaks sit.
    if (wanted == found)
        return std::nullopt;
    return QString::number(found) + QStringLiteral(" line breaks; the reference has ") + QString::number(wanted);
}

std::optional<QString> CheckWhitespace(const TScannedText& reference, const TScannedText& translation,
                                       const TSpeller*)
{
    // Each end is compared on its own; when both differ, one combined message is given.
    const bool leading = LeadingSpace(reference.Text) != LeadingSpace(translation.Text);
    const bool trailing = TrailingSpace(reference.Text) != TrailingSpace(translation.Text);
    if (leading && trailing)
        return QStringLiteral("leading and trailing white space differ from the reference");
    if (leading)
        return QStringLiteral("leading white space differs from the reference");
    if (trailing)
        return QStringLiteral("trailing white space differs from the reference");
    return std::nullopt;
}

std::optional<QString> CheckPunctuation(const TScannedText& reference, const TScannedText& translation,
                                        const TSpeller*)
{
    // FinalPunctuation classifies how each text ends; the message names the translation's ending
    // first, then the reference's.
    const TFinalPunctuation wanted = FinalPunctuation(reference.Text);
    const TFinalPunctuation found = FinalPunctuation(translation.Text);
    if (wanted == found)
        return std::nullopt;
    // Built piece by piece: a change that drops a full stop reports this for every row it touches.
    QString message = QStringLiteral("ends with ");
    message += PunctuationName(found);
    message += u"; the reference with ";
    message += PunctuationName(wanted);
    return message;
}

std::optional<QString> CheckSameAsReference(const TScannedText& reference, const TScannedText& translation,
                                            const TSpeller*)
{
    // Flagged only when the texts are identical and the translation has a letter outside its
    // placeholders, so a text of placeholders and symbols alone may equal its reference.
    if (reference.Text != translation.Text ||
        !HasLetterOutsidePlaceholders(translation.Text, translation.Marks.Placeholders))
        return std::nullopt;
    return QStringLiteral("same text as the reference; not translated?");
}

std::optional<QString> CheckSpelling(const TScannedText&, const TScannedText& translation, const TSpeller* spelling)
{
    // Without a speller this rule never reports anything; an empty message means every word is
    // known.
    if (!spelling)
        return std::nullopt;
    QString message = spelling->UnknownWordsMessage(translation.Text);
    return message.isEmpty() ? std::nullopt : std::optional<QString>(std::move(message));
}

// Whether a rule finds in `after` no problem that it does not find in
// `before` as well, whatever the reference's marks: true only where the
// marks the rule reads are the same in both texts.
using TUntouchedFunction = bool (*)(const TScannedText& before, const TScannedText& after, QStringView reference);

// The in-order comparison is a fast path; otherwise sorted copies are compared, matching the
// order-blind way CheckPlaceholders counts.
bool SamePlaceholders(const TScannedText& before, const TScannedText& after, QStringView)
{
    const TPlaceholders& a = before.Marks.Placeholders;
    const TPlaceholders& b = after.Marks.Placeholders;
    if (a.size() != b.size())
        return false;
    if (std::equal(a.begin(), a.end(), b.begin()))
        return true;
    TPlaceholders sortedA = a, sortedB = b;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    return sortedA == sortedB;
}

bool SameAccelerators(const TScannedText& before, const TScannedText& after, QStringView)
{
    return before.Marks.Accelerators == after.Marks.Accelerators;
}

bool SameLineBreaks(const TScannedText& before, const TScannedText& after, QStringView)
{
    return before.Marks.LineBreaks == after.Marks.LineBreaks;
}

bool SameWhitespace(const TScannedText& before, const TScannedText& after, QStringView)
{
    return LeadingSpace(before.Text) == LeadingSpace(after.Text) &&
           TrailingSpace(before.Text) == TrailingSpace(after.Text);
}

bool SamePunctuation(const TScannedText& before, const TScannedText& after, QStringView)
{
    return FinalPunctuation(before.Text) == FinalPunctuation(after.Text);
}

// Same-as-reference can only fire when after equals the reference, so any other text leaves that
// rule untouched.
bool NotTheReference(const TScannedText&, const TScannedText& after, QStringView reference)
{
    return after.Text != reference;
}

// A null Check means CheckTranslation and NewlyBroken never run the rule; Untouched is read only
// by NewlyBroken, and only for rules that have a Check.
struct TRuleDefinition {
    TCheckRule Rule;
    const char16_t* Id;
    const char16_t* Title;
    TCheckSeverity Severity;
    TCheckFunction Check;
    TUntouchedFunction Untouched;
};

// Indexed by TCheckRule.
constexpr TRuleDefinition Rules[CheckRuleCount] = {
    {TCheckRule::Placeholders, u"placeholders", u"Placeholders as in the reference", TCheckSeverity::Error,
     CheckPlaceholders, SamePlaceholders},
    {TCheckRule::Accelerator, u"accelerator", u"Accelerator \"&\" as in the reference", TCheckSeverity::Warning,
     CheckAccelerator, SameAccelerators},
    {TCheckRule::LineBreaks, u"line-breaks", u"Line breaks as in the reference", TCheckSeverity::Warning,
     CheckLineBreaks, SameLineBreaks},
    {TCheckRule::Whitespace, u"whitespace", u"Leading and trailing white space as in the reference",
     TCheckSeverity::Warning, CheckWhitespace, SameWhitespace},
    {TCheckRule::Punctuation, u"punctuation", u"Final punctuation as in the reference", TCheckSeverity::Warning,
     CheckPunctuation, SamePunctuation},
    {TCheckRule::SameAsReference, u"same-as-reference", u"Translation differs from the reference",
     TCheckSeverity::Note, CheckSameAsReference, NotTheReference},
    {TCheckRule::Spelling, u"spelling", u"Words the spelling dictionary knows", TCheckSeverity::Note, CheckSpelling, nullptr},
    {TCheckRule::DisagreesWithLanguages, u"disagrees-with-languages",
     u"Marks as in most other languages where the reference agrees", TCheckSeverity::Warning, nullptr, nullptr},
    {TCheckRule::ReferenceSuspect, u"reference-suspect", u"Reference marked as most languages",
     TCheckSeverity::Note, nullptr, nullptr},
    {TCheckRule::AcceleratorClash, u"accelerator-clash", u"Accelerator letters unique within a group",
     TCheckSeverity::Warning, nullptr, nullptr},
    {TCheckRule::TooWide, u"too-wide", u"Translation not far wider than every other language",
     TCheckSeverity::Note, nullptr, nullptr},
};

// Indexing by the enum value depends on the Rules entries being in TCheckRule order.
const TRuleDefinition& Definition(TCheckRule rule)
{
    return Rules[int(rule)];
}

} // namespace

QString CheckRuleId(TCheckRule rule)
{
    return QString::fromUtf16(Definition(rule).Id);
}

QString CheckRuleTitle(TCheckRule rule)
{
    return QString::fromUtf16(Definition(rule).Title);
}

TCheckSeverity CheckRuleSeverity(TCheckRule rule)
{
    return Definition(rule).Severity;
}

// The severity always comes from the rule's table entry.
TCheckProblem RuleProblem(TCheckRule rule, QString message)
{
    return {rule, CheckRuleSeverity(rule), std::move(message)};
}

QString CheckSeverityName(TCheckSeverity severity)
{
    // Note leaves the switch through the final return, so any value other than Error or Warning
    // gives "note".
    switch (severity) {
    case TCheckSeverity::Error:
        return QStringLiteral("error");
    case TCheckSeverity::Warning:
        return QStringLiteral("warning");
    case TCheckSeverity::Note:
        break;
    }
    return QStringLiteral("note");
}

void InsertByRule(std::vector<TCheckProblem>& problems, TCheckProblem problem)
{
    // upper_bound places the problem after any problems already there for the same rule; this
    // depends on problems being sorted by rule beforehand.
    const auto at = std::upper_bound(problems.begin(), problems.end(), problem.Rule,
                                     [](TCheckRule rule, const TCheckProblem& p) { return rule < p.Rule; });
    problems.insert(at, std::move(problem));
}

bool HasErrorOrWarning(const std::vector<TCheckProblem>& problems)
{
    // Any problem that is not a note counts.
    return std::any_of(problems.begin(), problems.end(),
                       [](const TCheckProblem& problem) { return problem.Severity != TCheckSeverity::Note; });
}

std::optional<TDisabledRules> DisabledRulesFromIds(const QStringList& ids, QString* unknownId)
{
    TDisabledRules disabled;
    for (const QString& id : ids) {
        // Empty ids are skipped, and a repeated id sets the same bit again.
        if (id.isEmpty())
            continue;
        const auto known = std::find_if(std::begin(Rules), std::end(Rules),
                                        [&](const TRuleDefinition& rule) { return id == QStringView(rule.Id); });
        // The first unknown id ends the parse with nullopt, storing that id when unknownId is
        // given.
        if (known == std::end(Rules)) {
            if (unknownId)
                *unknownId = id;
            return std::nullopt;
        }
        disabled.set(size_t(known->Rule));
    }
    return disabled;
}

std::vector<TCheckProblem> CheckTranslation(QStringView reference, QStringView translation,
                                            TDisabledRules disabled, const TSpeller* spelling)
{
    std::vector<TCheckProblem> problems;
    // Without both texts there is nothing to compare, so an untranslated row has no problems.
    if (reference.isEmpty() || translation.isEmpty())
        return problems;
    const TScannedText scannedReference(reference), scannedTranslation(translation);
    // Walking the table in order is what makes the result come out in rule order.
    for (const TRuleDefinition& rule : Rules) {
        if (!rule.Check || disabled.test(size_t(rule.Rule)))
            continue;
        if (std::optional<QString> message = rule.Check(scannedReference, scannedTranslation, spelling))
            problems.push_back({rule.Rule, rule.Severity, std::move(*message)});
    }
    return problems;
}

std::vector<TCheckProblem> NewlyBroken(QStringView reference, QStringView before, QStringView after,
                                       TDisabledRules disabled)
{
    std::vector<TCheckProblem> problems;
    // An emptied translation has no problems to report.
    if (reference.isEmpty() || after.isEmpty())
        return problems;
    // Disabling spelling here also means its null Untouched is never called below.
    disabled.set(size_t(TCheckRule::Spelling)); // finds nothing without a speller
    // An empty text has no problems to compare with: every problem is new.
    const bool compare = !before.isEmpty();
    const TScannedText scannedBefore(before), scannedAfter(after);
    // Most changes leave every rule's marks as they were: the reference is
    // scanned only for a rule the change touches.
    std::optional<TScannedText> scannedReference;
    for (const TRuleDefinition& rule : Rules) {
        // When comparing, a rule whose marks the edit left alone is skipped before the reference
        // is scanned.
        if (!rule.Check || disabled.test(size_t(rule.Rule)) ||
            (compare && rule.Untouched(scannedBefore, scannedAfter, reference)))
            continue;
        if (!scannedReference)
            scannedReference.emplace(reference);
        std::optional<QString> message = rule.Check(*scannedReference, scannedAfter, nullptr);
        // A problem counts as new unless before gives the very same message. For example, with a
        // reference of 1 line break, going from 2 breaks to 3 changes the message, so it is
        // reported.
        if (!message || (compare && rule.Check(*scannedReference, scannedBefore, nullptr) == message))
            continue;
        problems.push_back({rule.Rule, rule.Severity, std::move(*message)});
    }
    return problems;
}
