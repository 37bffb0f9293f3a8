#pragma once

#include <QStringList>

class TfrmMain;
struct TEditorCommandLine;

// Creates and shows the main window with the translation and its reference
// opened (either may be empty), reading them while the window reads the
// globalized file. Unless start-up asked to quit (QuitRequested), the files
// are open when it returns.
TfrmMain* ShowEditor(const QString& translation, const QString& reference);

// The editor from start to end, shared by the entry point and the tests that
// run the whole program. Needs a QApplication; returns the exit code.
//
// Names the application and gives every window its icon, picks the target's
// ini (the one named, else the first of TargetIniCandidates), shows the main
// window, opens the files named and runs the event loop until the main window
// closes (unless start-up already asked to quit). At the end it frees what
// the program owns: the main window here, open help windows as the event loop
// ends (UMyHelp). Windows that Qt or a component owns (a file dialog's
// completer popup, say) are left to their owners. Then leaks are reported.
// The exit code is 1 when start-up found no usable target.
int RunEditor(const TEditorCommandLine& options);
int RunEditor();

// The entry point's work: help, version and bad usage (exit code 2) are
// answered on the console, anything else runs the editor.
int RunEditorFromCommandLine(const QStringList& arguments);
