#pragma once

#include <QFrame>
#include <QPoint>
#include <QSize>

// The grip rectangle of a client rectangle: extent + bevel wide and high, in its
// bottom-right corner, so that it reaches over the bevel to the edges.
QRect GripRectOf(const QRect& client, int extentX, int extentY, int bevelWidth);
// Whether a point of the client rectangle is in the grip's sensitive area: at or
// right of its left edge and at or below its top edge. The point is known to be
// inside the client rectangle, so the right and bottom edges need no test.
bool IsInGrip(const QRect& grip, const QPoint& point);

// A panel with a size grip in its bottom-right corner: the style's grip is
// drawn there, and a press on it resizes the window by its bottom-right
// corner, with the sizing cursor shown over it. Everywhere else the panel
// behaves as a plain one (a raised panel with a bevel 1 pixel wide).
class TSizeGripPanel : public QFrame {
    Q_OBJECT
public:
    explicit TSizeGripPanel(QWidget* parent = nullptr);

    int BevelWidth() const { return lineWidth(); }
    QRect GetGripRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool CanSize() const;
    void ShowCursorFor(const QPoint& point);

    // The drag of the fallback sizing, used where the platform offers no sizing of its own.
    bool FDragging = false;
    QPoint FDragStart;
    QSize FStartSize;
};
