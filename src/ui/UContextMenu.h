#pragma once

class QMenu;
class QPoint;

// Shows a context menu without waiting for it. An entry may delete the
// widget the menu was opened on (Undo from the cell editor's menu opens the
// grid's editor anew), which must not happen below a modal menu's loop. The
// menu deletes itself when it closes.
void ShowContextMenu(QMenu* menu, const QPoint& globalPos);
