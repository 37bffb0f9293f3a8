// File commands, the close question and orphan removal of the main window.
#include "editor/UMain.h"

void TfrmMain::acNewExecute() {}

void TfrmMain::acOpenExecute() {}

void TfrmMain::acSaveExecute() {}

void TfrmMain::acSaveAsExecute() {}

void TfrmMain::acTranslateFromExecute() {}

void TfrmMain::acExitExecute() {}

void TfrmMain::acDeleteOrphantsExecute() {}

void TfrmMain::FormCloseQuery(bool& CanClose)
{
    Q_UNUSED(CanClose);
}

void TfrmMain::ReadTranslation(const QString& FileName, int Table)
{
    Q_UNUSED(FileName);
    Q_UNUSED(Table);
}

bool TfrmMain::WriteTranslation(bool AskOverwrite)
{
    Q_UNUSED(AskOverwrite);
    return false;
}
