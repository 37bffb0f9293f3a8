/*
 * Tests the panel that carries a resize grip at its lower-right corner. The free functions
 * GripRectOf and IsInGrip are checked on fixed rectangles first. Then a real TSizeGripPanel sits
 * in a shown window and gets mouse events built by hand. SendMouse and Drag deliver a press, a
 * move and a release in that order, with the button held during the move. A drag that starts
 * inside the grip must grow the window by exactly the drag offset, except when the window is
 * maximised.
 */
#include "ui/USizeGribPanel.h"

#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Only a move carries Qt::NoButton as the button that changed; a press or release names the left
// button. The buttons argument gives what is held after the event, so a release passes
// Qt::NoButton there.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the local one, so both positions the panel can read
    // describe the same point.
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // sendEvent delivers the event at once, so the panel has already reacted when the caller makes
    // its next check.
    QApplication::sendEvent(widget, &event);
}

// Presses at a point of the panel, drags by the offset and lets go.
void Drag(QWidget* panel, const QPoint& from, const QPoint& by)
{
    SendMouse(panel, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The single move carries the whole offset, and the left button is still held, so the panel
    // sees a drag and not a hover.
    SendMouse(panel, QEvent::MouseMove, from + by, Qt::LeftButton);
    SendMouse(panel, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

}

class TestSizeGrip : public QObject {
    Q_OBJECT
private slots:
    void gripRectangle()
    {
        // Metrics of 17 and a bevel of 1: the 18 by 18 pixels at the corner.
        QCOMPARE(GripRectOf(QRect(0, 0, 530, 41), 17, 17, 1), QRect(512, 23, 18, 18));
        // Unequal metrics show that the first gives the width and the second the height, each
        // grown by the bevel: 100 − (20 + 3) = 77 and 50 − (16 + 3) = 31.
        QCOMPARE(GripRectOf(QRect(0, 0, 100, 50), 20, 16, 3), QRect(77, 31, 23, 19));
    }

    // The points lie around the grip from gripRectangle, which spans x 512 to 529 and y 23 to 40.
    // The bevel counts only inside that square, so 529,40 is in, but 529,22 and 511,40 are out.
    void hitRuleAtTheEdges_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inGrip");
        QTest::newRow("top-left of the grip") << QPoint(512, 23) << true;
        QTest::newRow("one pixel left") << QPoint(511, 23) << false;
        QTest::newRow("one pixel above") << QPoint(512, 22) << false;
        QTest::newRow("corner, over the bevel") << QPoint(529, 40) << true;
        QTest::newRow("right bevel above the grip") << QPoint(529, 22) << false;
        QTest::newRow("bottom bevel left of the grip") << QPoint(511, 40) << false;
        QTest::newRow("panel's middle") << QPoint(200, 20) << false;
    }
    void hitRuleAtTheEdges()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inGrip);
        QCOMPARE(IsInGrip(QRect(512, 23, 18, 18), point), inGrip);
    }

    void panelUsesTheStyleExtent()
    {
        TSizeGripPanel panel;
        panel.resize(300, 41);
        // The extent comes from the panel's own style, so the expected rectangle follows whatever
        // style the test runs under.
        const int extent = panel.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &panel);
        QCOMPARE(panel.BevelWidth(), 1);
        QCOMPARE(panel.frameShadow(), QFrame::Raised);
        QCOMPARE(panel.GetGripRect(), QRect(300 - extent - 1, 41 - extent - 1, extent + 1, extent + 1));
    }

    void pressOnTheGripResizesTheWindow_data()
    {
        QTest::addColumn<bool>("fromCorner"); // else from the grip's top-left pixel
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("resizes");
        // QRect::bottomRight is the last pixel inside the rectangle, so the corner row presses
        // inside the grip. The two rows offset by −1 press just outside it.
        QTest::newRow("corner pixel, over the bevel") << true << QPoint(0, 0) << true;
        QTest::newRow("grip's top-left") << false << QPoint(0, 0) << true;
        QTest::newRow("one pixel left of the grip") << false << QPoint(-1, 0) << false;
        QTest::newRow("one pixel above the grip") << false << QPoint(0, -1) << false;
    }
    void pressOnTheGripResizesTheWindow()
    {
        QFETCH(bool, fromCorner);
        QFETCH(QPoint, offset);
        QFETCH(bool, resizes);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // With no margins and a stretch above it, the panel's bottom-right corner is the window's,
        // so the grip is where a window corner would be.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto* panel = new TSizeGripPanel(&window);
        panel->setFixedHeight(41);
        layout->addWidget(panel);
        window.resize(400, 200);
        window.show();
        // Geometry and mapToGlobal are only meaningful once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QRect grip = panel->GetGripRect();
        const QPoint press = (fromCorner ? grip.bottomRight() : grip.topLeft()) + offset;
        // A hover without buttons sets the cursor: the diagonal resize shape inside the grip, the
        // arrow outside it.
        SendMouse(panel, QEvent::MouseMove, press, Qt::NoButton);
        QCOMPARE(panel->cursor().shape(), resizes ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        Drag(panel, press, QPoint(60, 30));
        // The 60 by 30 drag grows 400 by 200 to 460 by 230 only when the press started in the
        // grip.
        QCOMPARE(window.size(), resizes ? QSize(460, 230) : QSize(400, 200));
    }

    void maximisedWindowIsNotSized()
    {
        QWidget window;
        auto* panel = new TSizeGripPanel(&window);
        panel->resize(300, 41);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize size = window.size();
        // The panel's last pixel lies in its grip, so a drag from it would resize a normal window;
        // only the maximised state keeps the size.
        Drag(panel, panel->rect().bottomRight(), QPoint(-50, -50));
        QCOMPARE(window.size(), size);
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(TestSizeGrip)
#include "test_sizegrip.moc"
