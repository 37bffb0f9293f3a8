#pragma once

#include "find/URowFilter.h"

class TProblemIndex;
class TReferenceBasis;

// Tests of the row filter over the window's indexes, which they refer to:
// valid while the index is, and kept current as it is.

// Only Problems: rows with an error or a warning; notes alone do not count.
TRowTest ProblemRows(const TProblemIndex& problems);

// Only Changed: translated rows whose reference text changed since.
TRowTest ChangedRows(const TReferenceBasis& basis);

// Rows that every test takes; empty when tests is.
TRowTest AllOf(std::vector<TRowTest> tests);
