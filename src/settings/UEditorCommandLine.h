#pragma once

#include <QString>
#include <QStringList>

// lingrid [--target INI] [TRANSLATION] [--from REFERENCE]
struct TEditorCommandLine {
    enum TAction { Run, ShowHelp, ShowVersion, BadUsage };
    TAction Action = Run;
    QString Target;
    QString Translation;
    QString Reference;
    // Help text for ShowHelp, version line for ShowVersion, the error (with a
    // hint at --help) for BadUsage.
    QString Output;
};

// Reads the arguments (the program name first). Never exits the program:
// the caller prints Output and picks the exit code (2 for BadUsage).
TEditorCommandLine ParseEditorCommandLine(const QStringList& arguments);
