/*
 * Starts the editor from its command line: bad usage, help and version are printed to the console,
 * and any other request runs the editor. RunEditor names the application, sets the window icon and
 * picks the target ini before the main window exists. ShowEditor then starts reading the files,
 * shows the window, and opens the files only if start-up did not ask to quit. After the event loop
 * ends, the window is deleted and leaks are reported.
 */
#include "editor/UProgram.h"

#include "settings/UEditorCommandLine.h"
#include "editor/UMain.h"
#include "session/UTranslationSession.h"
#include "settings/UTargetIni.h"
#include "ui/UDialogs.h"
#include "ui/UIcons.h"

#include <QApplication>
#include <cstdio>

namespace {

void PickTargetIni(const QString& named)
{
    // With no ini named, the first candidate that FindTargetIni finds is used; when it finds none,
    // UseTargetIni is not called at all.
    const QString path = named.isEmpty() ? FindTargetIni(TargetIniCandidates()) : named;
    if (!path.isEmpty())
        UseTargetIni(path);
}

}

TfrmMain* ShowEditor(const QString& translation, const QString& reference)
{
    auto* frmMain = new TfrmMain;
    // Reading starts before the window is shown, so it overlaps the window's own start-up reading.
    frmMain->Session().ReadAhead(translation, reference);
    frmMain->show();
    // Showing the window can set QuitRequested; in that case the files are never opened.
    if (!frmMain->QuitRequested())
        frmMain->OpenAtStart(translation, reference);
    return frmMain;
}

int RunEditor(const TEditorCommandLine& options)
{
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setWindowIcon(ApplicationIcon());
    PickTargetIni(options.Target);
    TfrmMain* frmMain = ShowEditor(options.Translation, options.Reference);
    // Start-up asks to quit only when the target cannot be used: a failure.
    const int result = frmMain->QuitRequested() ? 1 : QApplication::exec();
    // Freed before ReportLeaks, so the report does not count the main window.
    delete frmMain;
    ReportLeaks();
    return result;
}

int RunEditor()
{
    return RunEditor(TEditorCommandLine{});
}

int RunEditorFromCommandLine(const QStringList& arguments)
{
    const TEditorCommandLine options = ParseEditorCommandLine(arguments);
    switch (options.Action) {
    case TEditorCommandLine::Run:
        return RunEditor(options);
    case TEditorCommandLine::BadUsage:
        std::fprintf(stderr, "%s\n", qPrintable(options.Output));
        return 2;
    case TEditorCommandLine::ShowHelp:
    case TEditorCommandLine::ShowVersion:
        std::fprintf(stdout, "%s\n", qPrintable(options.Output));
        return 0;
    }
    // Reached only for an Action value outside the listed cases, which gets bad usage's exit code.
    return 2;
}
