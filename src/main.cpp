// The editor: one main window over the target described by Lingrid.ini next to the program.
#include "editor/UMain.h"
#include "ui/UDialogs.h"

#include <QApplication>
#include <QPointer>

namespace {

// The application owns its top-level windows (the main window, help windows);
// they go before the leak check so that only real leaks are reported.
void FreeTopLevelWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        if (w && !w->parentWidget())
            delete w.data();
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    auto* frmMain = new TfrmMain;
    frmMain->show();
    const int result = frmMain->QuitRequested() ? 0 : QApplication::exec();
    FreeTopLevelWindows();
    ReportLeaks();
    return result;
}
