#pragma once

#include "check/ULanguageVote.h"

#include <memory>
#include <vector>

class TStrStrings;

// The other languages of a translation's folder, those read so far: each
// row's texts in them vote on the translation's. Shared, so that whoever
// checks with them keeps them alive and unchanged.
using TOtherLanguages = std::vector<std::shared_ptr<const TStrStrings>>;

// What the checks of a row read beyond its reference and its translation.
struct TRowContext {
    TOtherLanguages Languages;
    TVoteOptions Vote; // how the vote measures a text's width
};
