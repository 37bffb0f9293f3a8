// Group and empty-entry navigation of the main window.
#include "editor/UMain.h"

#include "editor/UEmptySearch.h"
#include "editor/UStringGridEx.h"
#include "ui/UDialogs.h"

#include <QTreeWidget>

namespace {

// The neighbour of the current group in tree order, or nullptr at either end.
QTreeWidgetItem* NeighbourGroup(QTreeWidget* tree, QTreeWidgetItem* current, int step)
{
    const int index = tree->indexOfTopLevelItem(current);
    return index < 0 ? nullptr : tree->topLevelItem(index + step);
}

// The nearest empty translation from the grid's cursor in the current group.
std::optional<TEntryPosition> FindEmptyFromCursor(const TStrStrings& globalized, const TStrStrings& to,
                                                  QTreeWidget* tree, QTreeWidgetItem* current, int row,
                                                  TSearchDirection direction)
{
    QStringList groups;
    groups.reserve(tree->topLevelItemCount());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups.append(tree->topLevelItem(i)->text(0));
    return FindEmptyEntry(globalized, to, groups, tree->indexOfTopLevelItem(current), row, direction);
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
    if (!FCurrentGroup)
        return;
    const auto found = FindEmptyFromCursor(*FGlobalized, *FTo, tvGroups, FCurrentGroup, sgMain->Row(),
                                           TSearchDirection::Backward);
    if (found)
        GotoEntry(found->Group, found->Index);
    else
        ReportNoEmpty(int(TSearchDirection::Backward));
}

void TfrmMain::acNextEmptyExecute()
{
    if (!FCurrentGroup)
        return;
    const auto found = FindEmptyFromCursor(*FGlobalized, *FTo, tvGroups, FCurrentGroup, sgMain->Row(),
                                           TSearchDirection::Forward);
    if (found)
        GotoEntry(found->Group, found->Index);
    else
        ReportNoEmpty(int(TSearchDirection::Forward));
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
