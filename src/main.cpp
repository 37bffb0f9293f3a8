// The editor: one main window over the target's Lingrid.ini (see RunEditor).
#include "editor/UProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LINGRID_VERSION));
    return RunEditorFromCommandLine(QApplication::arguments());
}
