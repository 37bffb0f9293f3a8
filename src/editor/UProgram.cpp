#include "editor/UProgram.h"

#include "editor/UMain.h"
#include "ui/UDialogs.h"
#include "ui/UIcons.h"

#include <QApplication>

int RunEditor()
{
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setWindowIcon(ApplicationIcon());
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int result = frmMain->QuitRequested() ? 0 : QApplication::exec();
    delete frmMain;
    ReportLeaks();
    return result;
}
