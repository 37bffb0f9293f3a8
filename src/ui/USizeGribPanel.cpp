/*
 * Draws the style's size grip in the panel's bottom-right corner and resizes the top-level window
 * from that corner when the left button is pressed on the grip. A press first asks the native
 * window to run a system resize. Only when there is no native window, or it refuses, does the
 * panel track the drag itself: it keeps the press point and the window size from the press, and
 * resizes by the offset on each move until release. The grip rectangle and the can-size test are
 * worked out again on each paint, press and hover, so a maximized or full-screen window shows no
 * sizing cursor and ignores presses.
 */
#include "ui/USizeGribPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSizeGrip>
#include <QWindow>

QRect GripRectOf(const QRect& client, int extentX, int extentY, int bevelWidth)
{
    const int width = extentX + bevelWidth;
    const int height = extentY + bevelWidth;
    // The rectangle ends on the client's last pixel: for a 100x40 client with extent 16 and bevel
    // 1, width and height are 17 and the grip starts at (83, 23).
    return QRect(client.right() + 1 - width, client.bottom() + 1 - height, width, height);
}

bool IsInGrip(const QRect& grip, const QPoint& point)
{
    return point.x() >= grip.left() && point.y() >= grip.top();
}

TSizeGripPanel::TSizeGripPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setMouseTracking(true); // for the sizing cursor over the grip
}

QRect TSizeGripPanel::GetGripRect() const
{
    // Read from the style each time, so a change of style shows at the next paint or press.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return GripRectOf(rect(), extent, extent, BevelWidth());
}

void TSizeGripPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect grip = GetGripRect();
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.corner = Qt::BottomRightCorner;
    option.rect = grip.adjusted(0, 0, -BevelWidth(), -BevelWidth()); // the mark ends inside the bevel
    QPainter painter(this);
    style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
}

bool TSizeGripPanel::CanSize() const
{
    return !(window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TSizeGripPanel::mousePressEvent(QMouseEvent* event)
{
    // Presses with another button, presses outside the grip and presses on a maximized or
    // full-screen window all go to QFrame unchanged.
    if (event->button() != Qt::LeftButton || !CanSize() || !IsInGrip(GetGripRect(), event->position().toPoint())) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* handle = window()->windowHandle();
    // When the platform runs the resize it owns the drag, so FDragging stays false and later moves
    // only update the cursor.
    if (handle && handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
        return;
    FDragging = true;
    FDragStart = event->globalPosition().toPoint();
    FStartSize = window()->size();
}

void TSizeGripPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!FDragging) {
        ShowCursorFor(event->position().toPoint());
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - FDragStart;
    // Offsets are measured from the press, not from the last move, so dragging back to the press
    // point gives back the starting size.
    window()->resize(FStartSize + QSize(moved.x(), moved.y()));
    event->accept();
}

void TSizeGripPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (FDragging && event->button() == Qt::LeftButton) {
        FDragging = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TSizeGripPanel::leaveEvent(QEvent* event)
{
    // While the fallback drag runs, the sizing cursor stays even when the pointer leaves the
    // panel.
    if (!FDragging)
        unsetCursor();
    QFrame::leaveEvent(event);
}

void TSizeGripPanel::ShowCursorFor(const QPoint& point)
{
    if (CanSize() && IsInGrip(GetGripRect(), point))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}
