// The main window's history: Undo and Redo of the session's steps.
#include "editor/UMain.h"

#include "editor/UCellEditor.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>

void TfrmMain::CreateHistoryActions()
{
    const QString translation = QStringLiteral("Translation");
    // Undo and Redo start disabled. From then on, the session's QUndoStack signals connected below
    // switch them on and off, so nothing polls the history.
    acUndo = NewAction(QStringLiteral("&Undo"), translation, {}, QKeySequence::Undo, -1, &TfrmMain::acUndoExecute);
    acRedo = NewAction(QStringLiteral("&Redo"), translation, {}, QKeySequence(Qt::CTRL | Qt::Key_Y), -1,
                       &TfrmMain::acRedoExecute);
    // setShortcuts replaces the single Ctrl+Y given to NewAction, so Redo answers both Ctrl+Y and
    // Ctrl+Shift+Z.
    acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    acUndo->setEnabled(false);
    acRedo->setEnabled(false);
    acRestorePreviousVersion = NewAction(QStringLiteral("Restore Previous Version…"), QStringLiteral("File"),
                                         QStringLiteral("Opens a previous version of the translation"), {}, -1,
                                         &TfrmMain::acRestorePreviousVersionExecute);
    const QUndoStack* history = FSession->History();
    connect(history, &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, acRedo, &QAction::setEnabled);
    // The step's name is added to the action text. A step named "Import Genre" makes "&Undo Import
    // Genre", and an empty name falls back to plain "&Undo".
    connect(history, &QUndoStack::undoTextChanged, acUndo, [this](const QString& text) {
        acUndo->setText(text.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + text);
    });
    connect(history, &QUndoStack::redoTextChanged, acRedo, [this](const QString& text) {
        acRedo->setText(text.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + text);
    });
}

// The menu items show the step's name, so they follow the actions' text.
void TfrmMain::CreateTranslationMenu()
{
    QMenu* menu = TranslationMenu();
    for (QAction* action : {acUndo, acRedo}) {
        AddMenuItem(menu, action->text(), action);
        // The menu's last action is taken as the item AddMenuItem has just added for this action.
        QAction* item = menu->actions().constLast();
        connect(action, &QAction::changed, item, [item, action] {
            // Each change to the action rebuilds the item's text: the action's text, a tab, then
            // the shortcut in native text. This keeps the step name and the key visible in the
            // menu.
            item->setText(action->text() + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
        });
    }
}

// In the cell editor too: its typing is the session's step of its row (UCellEditor.h).
void TfrmMain::acUndoExecute()
{
    // Undo returns what ShowStep needs to move the view to the undone step. The canUndo check
    // makes a press with nothing to undo do nothing.
    if (FSession->History()->canUndo())
        ShowStep(FSession->Undo());
}

void TfrmMain::acRedoExecute()
{
    if (FSession->History()->canRedo())
        ShowStep(FSession->Redo());
}

void TfrmMain::InsertIntoCell(const QString& Text, const QString& Command, int Caret)
{
    const TRowPos row = CursorRow();
    // A cursor outside any entry (negative group or index) inserts nothing and leaves the editor
    // alone.
    if (row.Group < 0 || row.Index < 0)
        return;
    // The insert is one session step named by Command, and ShowStep then shows that row, so undo
    // takes back the whole insert.
    FSession->InsertEntry(row, Text, Command);
    ShowStep(row);
    // Work goes on in the cell after the insert, not over it.
    if (TCellEditor* editor = sgMain->InplaceEditor()) {
        // A negative Caret puts the cursor at the end of the text. Otherwise the cursor goes to
        // position Caret with nothing selected.
        if (Caret < 0)
            editor->end(false);
        else
            editor->setSelection(Caret, 0);
        editor->setFocus();
    }
}
