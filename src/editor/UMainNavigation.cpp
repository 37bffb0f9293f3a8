// Group and empty-entry navigation of the main window.
#include "editor/UMain.h"

void TfrmMain::acPreviousGroupExecute() {}

void TfrmMain::acNextGroupExecute() {}

void TfrmMain::acPreviousEmptyExecute() {}

void TfrmMain::acNextEmptyExecute() {}

void TfrmMain::acAutoGridFocusExecute() {}

void TfrmMain::ReportNoEmpty(int Direction)
{
    Q_UNUSED(Direction);
}
