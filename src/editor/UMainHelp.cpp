// The Help command of the main window.
#include "editor/UMain.h"

void TfrmMain::acHelpExecute() {}
