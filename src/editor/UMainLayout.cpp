// The main window's layout as the user left it, per target: geometry
// (maximised included), the docks' places and visibility, splitter and the
// widths of the first two columns.
#include "editor/UMain.h"

#include "editor/UStringGridEx.h"
#include "settings/UTargetMemory.h"

#include <QSplitter>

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
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    const QVariant state = Memory().Layout(StateName);
    if (state.isValid())
        restoreState(state.toByteArray());
    const QVariant splitter = Memory().Layout(SplitterName);
    if (splitter.isValid())
        Splitter1->restoreState(splitter.toByteArray());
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
    Memory().SetLayout(SplitterName, Splitter1->saveState());
    // A width the user never changed is not stored, so the ini's width keeps
    // being the default for it.
    const qint32 iniWidths[] = {FIDColWidth, FTranslateFromColWidth};
    for (int col = 0; col < 2; ++col) {
        const int width = sgMain->columnWidth(col);
        Memory().SetLayout(ColumnNames[col], width == std::max(iniWidths[col], 0) ? QVariant() : QVariant(width));
    }
}
