/*
 * Shows the menu non-modally; it is freed once it closes.
 */
#include "ui/UContextMenu.h"

#include <QMenu>

void ShowContextMenu(QMenu* menu, const QPoint& globalPos)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}
