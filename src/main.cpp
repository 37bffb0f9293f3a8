// The editor: one main window over the target described by Lingrid.ini next to the program.
#include "editor/UProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunEditor();
}
