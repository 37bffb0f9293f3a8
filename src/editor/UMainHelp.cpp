// The Help command of the main window.
#include "editor/UMain.h"

#include "settings/UStrings.h"
#include "ui/UMyHelp.h"

void TfrmMain::acHelpExecute()
{
    ShowHelpWindow(ExpandPath(FHelpFile), 0);
}
