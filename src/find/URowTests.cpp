/*
 * Builds filter tests as lambdas that hold their index by reference. AllOf gives an empty test for
 * no tests and the test itself for one. Otherwise it gives one test that stops at the first test
 * that fails.
 */
#include "find/URowTests.h"

#include "basis/UReferenceBasis.h"
#include "check/UProblemIndex.h"

#include <algorithm>

TRowTest ProblemRows(const TProblemIndex& problems)
{
    return [&problems](TRowPos row) {
        const std::vector<TCheckProblem>* found = problems.ProblemsAt(row.Group, row.Index);
        return found && HasErrorOrWarning(*found);
    };
}

TRowTest ChangedRows(const TReferenceBasis& basis)
{
    return [&basis](TRowPos row) { return basis.IsChanged(row); };
}

TRowTest AllOf(std::vector<TRowTest> tests)
{
    if (tests.size() <= 1)
        return tests.empty() ? TRowTest() : tests.front();
    return [tests = std::move(tests)](TRowPos row) {
        return std::all_of(tests.begin(), tests.end(), [row](const TRowTest& test) { return test(row); });
    };
}
