#include "editor/UProgram.h"

#include "editor/UMain.h"
#include "ui/UDialogs.h"

#include <QApplication>

int RunEditor()
{
    QApplication::setApplicationName(ApplicationTitle());
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int result = frmMain->QuitRequested() ? 0 : QApplication::exec();
    delete frmMain;
    ReportLeaks();
    return result;
}
