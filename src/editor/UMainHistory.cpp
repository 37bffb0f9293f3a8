// The main window's history: every change of the to-table is an undoable
// step, and every step done or undone goes into the recovery journal.
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "storage/UTableChanges.h"
#include "ui/UDialogs.h"

#include <QAction>
#include <QMenuBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <algorithm>

// Typing into one cell; later typing into the same cell joins the step.
class TTypingStep : public QUndoCommand {
public:
    TTypingStep(TfrmMain& window, const QString& group, const QString& id, const QString& before,
                const QString& after)
        : FWindow(window), FGroup(group), FId(id), FBefore(before), FAfter(after)
    {
        setText(QStringLiteral("typing in %1/%2").arg(group, id));
    }

    int id() const override { return 1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* typing = static_cast<const TTypingStep*>(other);
        if (typing->FGroup != FGroup || !NamesMatch(typing->FId, FId))
            return false;
        FAfter = typing->FAfter;
        return true;
    }

    void redo() override { Set(FAfter); }
    void undo() override { Set(FBefore); }

private:
    void Set(const QString& value)
    {
        FWindow.FTo->SetValue(FGroup, FId, value);
        FWindow.ToEntryChanged(FGroup, FId);
        FWindow.JournalChanges({{TTableChange::SetEntry, FGroup, FId, value}});
        // The first run is the typing itself: the editor already shows it.
        if (FDone)
            FWindow.ShowChangedEntry(FGroup, FId);
        FDone = true;
    }

    TfrmMain& FWindow;
    QString FGroup;
    QString FId;
    QString FBefore;
    QString FAfter;
    bool FDone = false;
};

// A command that changed the table as a whole (New, Delete Orphants, genre
// import, a restored version): undo and redo exchange the table with the
// other one, and the Translate To header with the one shown with it (New
// shows "?" over the cleared table).
class TTableStep : public QUndoCommand {
public:
    // Made before the command changes the header.
    TTableStep(TfrmMain& window, const QString& name, std::unique_ptr<TStrStrings> before)
        : FWindow(window), FOther(std::move(before)), FOtherHeader(window.sgMain->Cells(2, 0))
    {
        setText(name);
    }

    void redo() override
    {
        // The command itself made the first change.
        if (!FDone) {
            FDone = true;
            FWindow.JournalChanges(DiffTables(*FOther, *FWindow.FTo));
            return;
        }
        Exchange();
    }
    void undo() override { Exchange(); }

private:
    void Exchange()
    {
        std::swap(FWindow.FTo, FOther);
        const QString header = FWindow.sgMain->Cells(2, 0);
        FWindow.sgMain->SetCells(2, 0, FOtherHeader);
        FOtherHeader = header;
        FWindow.ToTableReplaced();
        const TTableChanges changes = DiffTables(*FOther, *FWindow.FTo);
        FWindow.JournalChanges(changes);
        const auto entry = std::find_if(changes.begin(), changes.end(),
                                        [](const TTableChange& c) { return c.Kind == TTableChange::SetEntry; });
        if (entry != changes.end())
            FWindow.ShowChangedEntry(entry->Section, entry->Name);
        else
            FWindow.SelectGroup(FWindow.FCurrentGroup);
    }

    TfrmMain& FWindow;
    std::unique_ptr<TStrStrings> FOther;
    QString FOtherHeader;
    bool FDone = false;
};

void TfrmMain::CreateHistoryActions()
{
    History = new QUndoStack(this);
    const QString translation = QStringLiteral("Translation");
    acUndo = NewAction(QStringLiteral("&Undo"), translation, {}, QKeySequence::Undo, -1, &TfrmMain::acUndoExecute);
    acRedo = NewAction(QStringLiteral("&Redo"), translation, {}, QKeySequence(Qt::CTRL | Qt::Key_Y), -1,
                       &TfrmMain::acRedoExecute);
    acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    acUndo->setEnabled(false);
    acRedo->setEnabled(false);
    acRestorePreviousVersion = NewAction(QStringLiteral("Restore Previous Version…"), QStringLiteral("File"),
                                         QStringLiteral("Opens a previous version of the translation"), {}, -1,
                                         &TfrmMain::acRestorePreviousVersionExecute);
    connect(History, &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
    connect(History, &QUndoStack::canRedoChanged, acRedo, &QAction::setEnabled);
    connect(History, &QUndoStack::undoTextChanged, acUndo, [this](const QString& text) {
        acUndo->setText(text.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + text);
    });
    connect(History, &QUndoStack::redoTextChanged, acRedo, [this](const QString& text) {
        acRedo->setText(text.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + text);
    });
    // Save follows the history; back at the saved state there is nothing to recover.
    connect(History, &QUndoStack::cleanChanged, this, [this](bool clean) {
        acSave->setEnabled(!clean);
        if (clean)
            Guarded([&] { DiscardJournal(); });
    });
}

// The menu items show the step's name, so they follow the actions' text.
void TfrmMain::CreateTranslationMenu()
{
    QMenu* menu = TranslationMenu();
    for (QAction* action : {acUndo, acRedo}) {
        AddMenuItem(menu, action->text(), action);
        QAction* item = menu->actions().constLast();
        connect(action, &QAction::changed, item, [item, action] {
            item->setText(action->text() + u'\t' + action->shortcut().toString(QKeySequence::NativeText));
        });
    }
}

void TfrmMain::acUndoExecute()
{
    // Typing in the open cell is undone first, as the cell editor would.
    TCellEditor* editor = sgMain->InplaceEditor();
    if (editor && editor->hasFocus() && editor->isUndoAvailable()) {
        editor->undo();
        return;
    }
    History->undo();
}

void TfrmMain::acRedoExecute()
{
    TCellEditor* editor = sgMain->InplaceEditor();
    if (!History->canRedo() && editor && editor->hasFocus() && editor->isRedoAvailable()) {
        editor->redo();
        return;
    }
    History->redo();
}

void TfrmMain::RecordTyping(const QString& Group, const QString& Id, const QString& Value)
{
    History->push(new TTypingStep(*this, Group, Id, FTo->GetValue(Group, Id), Value));
}

void TfrmMain::RecordTableStep(const QString& Name, std::unique_ptr<TStrStrings> Before)
{
    History->push(new TTableStep(*this, Name, std::move(Before)));
}

void TfrmMain::MarkSaved()
{
    History->setClean();
    DiscardJournal();
    FTableFromFile = true;
}

void TfrmMain::ResetHistory()
{
    History->clear();
    DiscardJournal();
}

// Shows the group and row of a changed entry, so the user sees what changed.
void TfrmMain::ShowChangedEntry(const QString& Group, const QString& Id)
{
    SelectGroupByName(Group);
    const bool shown = FCurrentGroup && FCurrentGroup->text(0) == Group;
    // A group the tree lacks (an orphan): the current group shows the table as it is now.
    if (!shown) {
        SelectGroup(FCurrentGroup);
        return;
    }
    const TEntryList* names = FGlobalized->GetSection(Group);
    const int index = names ? names->FindEntry(Id) : -1;
    if (index >= 0)
        sgMain->FocusCell(2, index + 1);
}
