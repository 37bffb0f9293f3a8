// The group tree and the entry grid of the main window.
#include "data/UStrStrings.h"
#include "editor/UColors.h"
#include "editor/UGridModel.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "editor/UWindowMatchMarks.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "ui/UCellText.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidget>

void TfrmMain::LoadGlobalized()
{
    // The tree follows the new table: one node per group (UMainSession.cpp).
    FSession->LoadGlobalized(GetAppFolder() + ToFileSystemPath(FGlobalizedFileName));
    // With an empty tree, topLevelItem(0) is null and SelectGroup returns at once, leaving the
    // grid as it was.
    SelectGroup(tvGroups->topLevelItem(0));
}

void TfrmMain::SelectGroup(QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    {
        // Selecting the node raises the tree's change event, which would run
        // this again for the same node; one run leaves the same state.
        const QSignalBlocker noReentry(tvGroups);
        // Only top-level nodes are scanned, so only a top-level node can become FCurrentGroup and
        // get icon 1. Every other node gets icon 0.
        for (int i = 0; i < tvGroups->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = tvGroups->topLevelItem(i);
            if (node == Node) {
                FCurrentGroup = node;
                tvGroups->setCurrentItem(node);
                node->setIcon(0, ImageList2.value(1));
            } else {
                node->setIcon(0, ImageList2.value(0));
            }
        }
    }
    // The grid is filled and the progress shown after the blocker's scope ends, so only the tree's
    // signals are held back, and only while the icons and current item change.
    FillGrid(FCurrentGroup->text(0));
    ShowProgress();
    // Row 0 is the header, so a second row means there is at least one entry. Focus then goes to
    // column 2, the only column that takes edits.
    if (sgMain->RowCount() > 1)
        sgMain->FocusCell(2, 1);
    if (FAutoGridFocus)
        sgMain->setFocus();
}

void TfrmMain::SelectGroupByName(const QString& Name)
{
    // The first node whose text equals Name wins. An unknown name changes nothing, leaving the
    // current group and grid as they are.
    for (int i = 0; i < tvGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvGroups->topLevelItem(i);
        if (node->text(0) == Name) {
            SelectGroup(node);
            return;
        }
    }
}

void TfrmMain::GotoEntry(const QString& GroupName, int EntryIndex)
{
    // The group is selected first because that refills the grid. EntryIndex must refer to the new
    // group's entries, not the old ones.
    SelectGroupByName(GroupName);
    sgMain->setFocus();
    sgMain->FocusEntry(2, EntryIndex);
}

void TfrmMain::FillGrid(const QString& GroupName)
{
    const TTranslationSession& session = *FSession;
    sgMain->Model()->Fill(session.Globalized().GetSection(GroupName), session.From().GetSection(GroupName),
                          session.To().GetSection(GroupName), ShownRows(GroupName));
}

void TfrmMain::tvGroupsChange(QTreeWidgetItem* Node)
{
    SelectGroup(Node);
}

void TfrmMain::tvGroupsClick()
{
    if (FAutoGridFocus)
        sgMain->setFocus();
}

void TfrmMain::sgMainDrawCell(QPainter* Painter, int ACol, int ARow, const QRect& Rect)
{
    // The header row and column 2 keep the grid's own painting. Only the read-only columns get the
    // read-only colors and the find's match marks.
    if (ARow == 0 || ACol == 2)
        return;
    const QPalette& palette = sgMain->palette();
    Painter->save();
    Painter->fillRect(Rect, ColorFromValue(FReadOnlyColor, palette, QPalette::Base));
    Painter->setPen(ColorFromValue(FReadOnlyTextColor, palette, QPalette::Text));
    Painter->setFont(sgMain->font());
    // The text is inset by 2 pixels on the left, top and right, and not at the bottom.
    DrawCellText(Painter, Rect.adjusted(2, 2, -2, 0), sgMain->Cells(ACol, ARow), MatchMarks->CellMatches(ACol, ARow));
    Painter->restore();
}

bool TfrmMain::sgMainSelectCell(int ACol, int ARow)
{
    Q_UNUSED(ARow);
    // Columns 0 and 1 can never hold the cursor, so keyboard and mouse stay on column 2 or beyond.
    return ACol >= 2;
}

void TfrmMain::sgMainSetEditText(int ACol, int ARow, const QString& Value)
{
    // Only column-2 edits below the header reach the session. The group is passed as its top-level
    // index, and the row is mapped through EntryOfRow because the grid may show only some rows
    // (ShownRows).
    if (ACol != 2 || ARow == 0 || !FCurrentGroup)
        return;
    FSession->SetEntry({tvGroups->indexOfTopLevelItem(FCurrentGroup), sgMain->EntryOfRow(ARow)}, Value);
}
