// The main window's layout as the user left it, per target: geometry
// (maximised included), the docks' places and visibility, splitter and the
// widths of the first two columns.
#include "editor/UMain.h"

#include "editor/UStringGridEx.h"
#include "settings/UTargetMemory.h"
#include "storage/UWindowSlot.h"

#include <QScreen>
#include <QSplitter>
#include <QStyle>

namespace {

const QString GeometryName = QStringLiteral("geometry");
const QString StateName = QStringLiteral("windowState");
const QString SplitterName = QStringLiteral("splitter");
// The Translate To column fills the rest of the grid: only these two are the user's.
const QString ColumnNames[] = {QStringLiteral("idColumnWidth"), QStringLiteral("fromColumnWidth")};

}

void TfrmMain::RestoreWindowLayout()
{
    const QVariant geometry = Memory().Layout(GeometryName);
    if (geometry.isValid()) {
        restoreGeometry(geometry.toByteArray());
        MoveBySlot();
    }
    const QVariant state = Memory().Layout(StateName);
    if (state.isValid())
        restoreState(state.toByteArray());
    const QVariant splitter = Memory().Layout(SplitterName);
    if (splitter.isValid())
        Splitter1->restoreState(splitter.toByteArray());
}

// Another editor running shows its window where this one was remembered:
// step down and right by a title bar per editor before it, wrapping round to
// stay on the screen where the window fits it.
void TfrmMain::MoveBySlot()
{
    FWindowSlot = TWindowSlot::Take();
    if (!FWindowSlot || FWindowSlot->Index() == 0 || isMaximized() || isFullScreen())
        return;
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    int steps = FWindowSlot->Index();
    if (room.contains(frame))
        steps %= 1 + std::min(room.right() - frame.right(), room.bottom() - frame.bottom()) / step;
    move(pos() + QPoint(step, step) * steps);
}

void TfrmMain::RestoreColumnWidths()
{
    for (int col = 0; col < 2; ++col) {
        bool valid = false;
        const int width = Memory().Layout(ColumnNames[col]).toInt(&valid);
        if (valid)
            sgMain->SetColWidth(col, width);
    }
}

void TfrmMain::StoreLayout()
{
    Memory().SetLayout(GeometryName, saveGeometry());
    Memory().SetLayout(StateName, saveState());
    // The tree's growth for the changed column is the window's, not the user's width.
    const QList<int> sizes = Splitter1->sizes();
    Splitter1->setSizes({sizes[0] - FTreeGrowth, sizes[1] + FTreeGrowth});
    Memory().SetLayout(SplitterName, Splitter1->saveState());
    Splitter1->setSizes(sizes);
    // A width the user never changed is not stored, so the ini's width keeps
    // being the default for it.
    const qint32 iniWidths[] = {FIDColWidth, FTranslateFromColWidth};
    for (int col = 0; col < 2; ++col) {
        const int width = sgMain->columnWidth(col);
        Memory().SetLayout(ColumnNames[col], width == std::max(iniWidths[col], 0) ? QVariant() : QVariant(width));
    }
}
