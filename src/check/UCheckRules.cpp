#include "check/UCheckRules.h"

#include "check/UTextMarks.h"
#include "spell/USpeller.h"

#include <algorithm>

namespace {

// A text with what one scan of it found, which every rule reads.
struct TScannedText {
    explicit TScannedText(QStringView text) : Text(text) { ScanMarks(text, Marks); }

    QStringView Text;
    TTextMarks Marks;
};

// A rule's check: the problem's message, or none when the texts agree.
using TCheckFunction = std::optional<QString> (*)(const TScannedText& reference, const TScannedText& translation,
                                                   const TSpeller* spelling);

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
    if (reference.Marks.Placeholders.isEmpty() && translation.Marks.Placeholders.isEmpty())
        return std::nullopt;
    TPlaceholders wanted = reference.Marks.Placeholders;
    TPlaceholders found = translation.Marks.Placeholders;
    std::sort(wanted.begin(), wanted.end());
    std::sort(found.begin(), found.end());
    // Both sorted: one merge walk gives what only one side has, as multisets.
    QList<QStringView> missing, extra;
    auto w = wanted.cbegin(), f = found.cbegin();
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
    if (found > 1)
        return QStringLiteral("%1 accelerators \"&\"; one at most").arg(found);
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
    if (wanted == found)
        return std::nullopt;
    return QStringLiteral("%1 line breaks; the reference has %2").arg(found).arg(wanted);
}

std::optional<QString> CheckWhitespace(const TScannedText& reference, const TScannedText& translation,
                                       const TSpeller*)
{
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
    const TFinalPunctuation wanted = FinalPunctuation(reference.Text);
    const TFinalPunctuation found = FinalPunctuation(translation.Text);
    if (wanted == found)
        return std::nullopt;
    return QStringLiteral("ends with %1; the reference with %2")
        .arg(PunctuationName(found), PunctuationName(wanted));
}

std::optional<QString> CheckSameAsReference(const TScannedText& reference, const TScannedText& translation,
                                            const TSpeller*)
{
    if (reference.Text != translation.Text ||
        !HasLetterOutsidePlaceholders(translation.Text, translation.Marks.Placeholders))
        return std::nullopt;
    return QStringLiteral("same text as the reference; not translated?");
}

std::optional<QString> CheckSpelling(const TScannedText&, const TScannedText& translation, const TSpeller* spelling)
{
    if (!spelling)
        return std::nullopt;
    QString message = spelling->UnknownWordsMessage(translation.Text);
    return message.isEmpty() ? std::nullopt : std::optional<QString>(std::move(message));
}

struct TRuleDefinition {
    TCheckRule Rule;
    const char16_t* Id;
    const char16_t* Title;
    TCheckSeverity Severity;
    TCheckFunction Check;
};

// Indexed by TCheckRule.
constexpr TRuleDefinition Rules[CheckRuleCount] = {
    {TCheckRule::Placeholders, u"placeholders", u"Placeholders as in the reference", TCheckSeverity::Error,
     CheckPlaceholders},
    {TCheckRule::Accelerator, u"accelerator", u"Accelerator \"&\" as in the reference", TCheckSeverity::Warning,
     CheckAccelerator},
    {TCheckRule::LineBreaks, u"line-breaks", u"Line breaks as in the reference", TCheckSeverity::Warning,
     CheckLineBreaks},
    {TCheckRule::Whitespace, u"whitespace", u"Leading and trailing white space as in the reference",
     TCheckSeverity::Warning, CheckWhitespace},
    {TCheckRule::Punctuation, u"punctuation", u"Final punctuation as in the reference", TCheckSeverity::Warning,
     CheckPunctuation},
    {TCheckRule::SameAsReference, u"same-as-reference", u"Translation differs from the reference",
     TCheckSeverity::Note, CheckSameAsReference},
    {TCheckRule::Spelling, u"spelling", u"Words the spelling dictionary knows", TCheckSeverity::Note, CheckSpelling},
    {TCheckRule::DisagreesWithLanguages, u"disagrees-with-languages",
     u"Marks as in most other languages where the reference agrees", TCheckSeverity::Warning, nullptr},
    {TCheckRule::ReferenceSuspect, u"reference-suspect", u"Reference marked as most languages",
     TCheckSeverity::Note, nullptr},
    {TCheckRule::AcceleratorClash, u"accelerator-clash", u"Accelerator letters unique within a group",
     TCheckSeverity::Warning, nullptr},
    {TCheckRule::TooWide, u"too-wide", u"Translation not far wider than every other language",
     TCheckSeverity::Note, nullptr},
};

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

TCheckProblem RuleProblem(TCheckRule rule, QString message)
{
    return {rule, CheckRuleSeverity(rule), std::move(message)};
}

QString CheckSeverityName(TCheckSeverity severity)
{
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
    const auto at = std::upper_bound(problems.begin(), problems.end(), problem.Rule,
                                     [](TCheckRule rule, const TCheckProblem& p) { return rule < p.Rule; });
    problems.insert(at, std::move(problem));
}

bool HasErrorOrWarning(const std::vector<TCheckProblem>& problems)
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const TCheckProblem& problem) { return problem.Severity != TCheckSeverity::Note; });
}

std::optional<TDisabledRules> DisabledRulesFromIds(const QStringList& ids, QString* unknownId)
{
    TDisabledRules disabled;
    for (const QString& id : ids) {
        if (id.isEmpty())
            continue;
        const auto known = std::find_if(std::begin(Rules), std::end(Rules),
                                        [&](const TRuleDefinition& rule) { return id == QStringView(rule.Id); });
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
    if (reference.isEmpty() || translation.isEmpty())
        return problems;
    const TScannedText scannedReference(reference), scannedTranslation(translation);
    for (const TRuleDefinition& rule : Rules) {
        if (!rule.Check || disabled.test(size_t(rule.Rule)))
            continue;
        if (std::optional<QString> message = rule.Check(scannedReference, scannedTranslation, spelling))
            problems.push_back({rule.Rule, rule.Severity, std::move(*message)});
    }
    return problems;
}
