#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <bitset>
#include <optional>
#include <vector>

class TSpeller;

// The checks of one translated text against its reference text.

enum class TCheckSeverity { Error, Warning, Note };

// The rules in the order their problems are reported. Those from
// DisagreesWithLanguages on read more than one row's two texts: the row in
// the other languages of the folder (check/ULanguageVote.h) or the other rows
// of the section (check/UAcceleratorClash.h); CheckTranslation skips them.
enum class TCheckRule {
    Placeholders,
    Accelerator,
    LineBreaks,
    Whitespace,
    Punctuation,
    SameAsReference,
    Spelling,
    DisagreesWithLanguages,
    ReferenceSuspect,
    AcceleratorClash,
    TooWide
};
constexpr int CheckRuleCount = 11;

struct TCheckProblem {
    TCheckRule Rule;
    TCheckSeverity Severity;
    QString Message; // in words, for a tooltip or a report line

    bool operator==(const TCheckProblem&) const = default;
};

// The rules a user switched off, by the rule's number.
using TDisabledRules = std::bitset<CheckRuleCount>;

// The rule's id ("placeholders", "same-as-reference", ...), what it checks in
// a few words, and its severity.
QString CheckRuleId(TCheckRule rule);
QString CheckRuleTitle(TCheckRule rule);
TCheckSeverity CheckRuleSeverity(TCheckRule rule);
// A problem of rule with its severity.
TCheckProblem RuleProblem(TCheckRule rule, QString message);
// "error", "warning" or "note".
QString CheckSeverityName(TCheckSeverity severity);
// Puts problem among problems, which are in rule order, in its place.
void InsertByRule(std::vector<TCheckProblem>& problems, TCheckProblem problem);
// Whether any of the problems is an error or a warning, not just notes.
bool HasErrorOrWarning(const std::vector<TCheckProblem>& problems);

// The rules named by ids; none when an id is unknown, which then goes into
// unknownId. Empty ids are ignored, so "a,,b" split at "," works.
std::optional<TDisabledRules> DisabledRulesFromIds(const QStringList& ids, QString* unknownId = nullptr);

// The problems of translation against reference, at most one per rule, in rule
// order. A row with an empty translation or an empty reference has none. Cheap
// enough to run at every keystroke; allocates only for a problem found.
// Without a speller the spelling rule finds nothing.
std::vector<TCheckProblem> CheckTranslation(QStringView reference, QStringView translation,
                                            TDisabledRules disabled = {}, const TSpeller* spelling = nullptr);

// The problems of `after` against the reference that `before` did not have:
// none of the same rule and message. Without a speller, as CheckTranslation
// without one. A change that keeps the marks every rule reads costs a scan of
// the two texts.
std::vector<TCheckProblem> NewlyBroken(QStringView reference, QStringView before, QStringView after,
                                       TDisabledRules disabled = {});
