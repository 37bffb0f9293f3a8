#include "find/URowTests.h"

#include "check/UProblemIndex.h"

TRowTest ProblemRows(const TProblemIndex& problems)
{
    return [&problems](TRowPos row) {
        const std::vector<TCheckProblem>* found = problems.ProblemsAt(row.Group, row.Index);
        return found && HasErrorOrWarning(*found);
    };
}
