// Group and empty-entry navigation of the main window.
#include "editor/UMain.h"

#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"

#include <QTreeWidget>

namespace {

// The neighbour of the current group in tree order among the shown groups,
// or nullptr at either end.
QTreeWidgetItem* NeighbourGroup(QTreeWidget* tree, QTreeWidgetItem* current, int step)
{
    const int index = tree->indexOfTopLevelItem(current);
    if (index < 0)
        return nullptr;
    QTreeWidgetItem* next = tree->topLevelItem(index + step);
    while (next && next->isHidden())
        next = tree->topLevelItem(tree->indexOfTopLevelItem(next) + step);
    return next;
}

} // namespace

void TfrmMain::acPreviousGroupExecute()
{
    if (QTreeWidgetItem* previous = FCurrentGroup ? NeighbourGroup(tvGroups, FCurrentGroup, -1) : nullptr)
        SelectGroup(previous);
}

void TfrmMain::acNextGroupExecute()
{
    if (QTreeWidgetItem* next = FCurrentGroup ? NeighbourGroup(tvGroups, FCurrentGroup, +1) : nullptr)
        SelectGroup(next);
}

void TfrmMain::acPreviousEmptyExecute()
{
    GotoNearestEmpty(TSearchDirection::Backward);
}

void TfrmMain::acNextEmptyExecute()
{
    GotoNearestEmpty(TSearchDirection::Forward);
}

// To the nearest empty translation from the grid's cursor, or says there is none.
void TfrmMain::GotoNearestEmpty(TSearchDirection direction)
{
    if (!FCurrentGroup)
        return;
    if (ShownRows(FCurrentGroup->text(0))) {
        GotoNearestShownEmpty(direction);
        return;
    }
    const auto found = FSession->Progress().FindEmpty(CursorRow(), direction);
    if (found)
        GotoEntry(FSession->Groups().GroupName(found->Group), found->Index);
    else
        ReportNoEmpty(int(direction));
}

void TfrmMain::acAutoGridFocusExecute()
{
    // The action is checkable: Qt has flipped its check mark before this runs.
    FAutoGridFocus = !FAutoGridFocus;
    if (FAutoGridFocus)
        sgMain->setFocus();
    else
        tvGroups->setFocus();
}

void TfrmMain::ReportNoEmpty(int Direction)
{
    const QString word = Direction == int(TSearchDirection::Forward) ? QStringLiteral(" Forward ")
                                                                      : QStringLiteral(" Backward ");
    MessageDlg(QStringLiteral("No") + word + QStringLiteral("Empty translation found."), TMsgDlgType::mtInformation,
               QMessageBox::Ok);
}
