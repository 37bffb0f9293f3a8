#pragma once

#include "check/UCheckRules.h"

#include <functional>

class TEntryList;

// accelerator-clash: a section is usually one menu or dialog, where two
// items with the same accelerator letter cannot both be reached by it. A row
// clashes when another row of the section marks the same letter in the
// translation (letters compared ignoring case) while the reference keeps the
// two apart: their reference texts mark different letters, or one marks none.
// Rows whose references mark the same letter are meant to share it (they sit
// in different menus). The message names the other rows and the letters of
// the row's text that no row of the section uses yet.
//
// The rows are those names shows, their texts looked up by name; `found` is
// given each clashing row by its index in names, in order.
void CheckAcceleratorClashes(const TEntryList& names, const TEntryList* references, const TEntryList& translations,
                             const std::function<void(int, TCheckProblem)>& found);
