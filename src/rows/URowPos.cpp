/*
 * Walks the groups from a start position in one direction, handing each stretch of entry indexes
 * to search until it gives an index. This overload takes the search as a std::function.
 */
#include "rows/URowPos.h"

#include <algorithm>

std::optional<TFoundRow> SearchStretches(int groups, TRowPos from, TSearchDirection direction, bool wrap,
                                         const std::function<std::optional<int>(const TStretch&)>& search)
{
    if (groups == 0)
        return std::nullopt;
    const bool forward = direction == TSearchDirection::Forward;
    const int step = forward ? 1 : -1;
    const int start = std::clamp(from.Group, 0, groups - 1);
    bool wrapped = false;
    // The start group comes first with the rows past `from`, and once more at
    // the end, after wrapping, with the rest up to `from`.
    for (int visit = 0, g = start; visit <= groups; ++visit) {
        // There are up to groups + 1 visits. With three groups going forward from group 1, the
        // visits are 1 (after from), then 2, then a wrap to 0, then 1 (up to and including from).
        TStretch stretch{g};
        if (visit == 0 && forward)
            stretch.Low = from.Index + 1;
        else if (visit == 0)
            stretch.End = from.Index;
        else if (visit == groups && forward)
            stretch.End = from.Index + 1;
        else if (visit == groups)
            stretch.Low = from.Index;
        if (stretch.Low < stretch.End)
            if (const std::optional<int> index = search(stretch))
                return TFoundRow{{g, *index}, wrapped};
        g += step;
        if (g < 0 || g >= groups) {
            if (!wrap)
                return std::nullopt;
            g = forward ? 0 : groups - 1;
            wrapped = true;
        }
    }
    return std::nullopt;
}
