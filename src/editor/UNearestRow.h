#pragma once

#include "rows/URowPos.h"

#include <QString>
#include <functional>
#include <optional>

class TfrmMain;

// Goes to the nearest row that `next` gives from the grid's cursor, asking
// `next` again from each row the filter hides; shows `none` when there is none.
void GotoNearestShown(TfrmMain& window, const std::function<std::optional<TRowPos>(TRowPos)>& next,
                      const QString& none);
