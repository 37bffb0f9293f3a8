#pragma once

#include "check/UCheckFile.h"
#include "check/ULanguageVote.h"

#include <functional>
#include <span>

class TEntryList;

// The problems of texts[language], one row in every language that vote was
// built over, under every rule but accelerator-clash (which needs the
// section), in rule order; spelling, when given, checks its words.
std::vector<TCheckProblem> RowProblems(const TRowVote& vote, QStringView reference,
                                       std::span<const QStringView> texts, int language, TDisabledRules disabled,
                                       const TSpeller* spelling = nullptr);

// CheckLanguages over the rows of one section: those names shows, their
// reference texts in references, and each translation's in lists (none where
// it lacks the section). `found` is given the translation's index in lists
// and each row with problems, by row.
void CheckSectionLanguages(const TEntryList& names, const TEntryList& references,
                           std::span<const TEntryList* const> lists, std::span<const int> checked,
                           TDisabledRules disabled, const TVoteOptions& options,
                           const std::function<void(int translation, int row, std::vector<TCheckProblem>)>& found,
                           const TSpeller* spelling = nullptr);

// Checks the rows of globalized in several translations at once: every rule,
// the vote of the other languages and accelerator clashes included. Each row
// is looked up and scanned once in every translation, so checking all of a
// folder's languages costs what checking one against all of them does.
//
// translations: every language's table (not the reference's); checked: the
// indexes of those whose problems are wanted. `found` is given the
// translation's index and each row with problems, its problems in rule
// order, section by section in table order. Sections without reference give
// no problems, as in CheckFile. `spelling` spells the checked translations,
// which are then all of its language.
void CheckLanguages(const TStrStrings& globalized, const TStrStrings& reference,
                    std::span<const TStrStrings* const> translations, std::span<const int> checked,
                    TDisabledRules disabled, const TVoteOptions& options,
                    const std::function<void(int translation, TRowProblems row)>& found,
                    const TSpeller* spelling = nullptr);
