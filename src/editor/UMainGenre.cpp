// Genre import of the main window.
#include "editor/UMain.h"

void TfrmMain::StealfromTelkastOverWriteExecute() {}

void TfrmMain::StealGenrefromTelkastFillinmissingExecute() {}

void TfrmMain::ImportGenres(bool OverwriteAll)
{
    Q_UNUSED(OverwriteAll);
}
