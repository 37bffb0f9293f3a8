// The main window's memory of files: the recent lists and Reopen Last Session.
#include "editor/UMain.h"

#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "settings/UTargetMemory.h"
#include "storage/UFileNames.h"
#include "ui/UDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>

// Every helper here reaches the target memory through this accessor; the first call builds it from
// IniPath(), and later calls return that same object.
TTargetMemory& TfrmMain::Memory()
{
    if (!FMemory)
        FMemory = std::make_unique<TTargetMemory>(IniPath());
    return *FMemory;
}

void TfrmMain::CreateRecentMenus()
{
    // Both menus are children of the window and start empty; their entries are added only when
    // they open.
    RecentTranslationsMenu = new QMenu(QStringLiteral("&Recent Translations"), this);
    RecentTranslationsMenu->setObjectName(QStringLiteral("RecentTranslationsMenu"));
    RecentReferencesMenu = new QMenu(QStringLiteral("Recent Re&ference Files"), this);
    RecentReferencesMenu->setObjectName(QStringLiteral("RecentReferencesMenu"));
    // Filled as they open: the lists change with every Open and Save.
    connect(RecentTranslationsMenu, &QMenu::aboutToShow, this,
            [this] { Guarded([&] { FillRecentMenu(RecentTranslationsMenu, TRecentKind::Translations); }); });
    connect(RecentReferencesMenu, &QMenu::aboutToShow, this,
            [this] { Guarded([&] { FillRecentMenu(RecentReferencesMenu, TRecentKind::References); }); });
    // Reopen Last Session is created here with the recent menus because both read what
    // StoreSession writes into the same memory.
    acReopenLastSession = NewAction(QStringLiteral("Reopen Last Session"), QStringLiteral("File"),
                                    QStringLiteral("Opens the files of the last session where the cursor was"),
                                    Qt::CTRL | Qt::SHIFT | Qt::Key_T, -1, &TfrmMain::acReopenLastSessionExecute);
}

void TfrmMain::FillRecentMenu(QMenu* Menu, TRecentKind Kind)
{
    // The menu is refilled on every opening, so the old entries must go first or each opening
    // would add the list again.
    Menu->clear();
    const QStringList files = Memory().Recent(Kind);
    for (const QString& path : files) {
        // "&&": a file name is no mnemonic.
        QAction* item = Menu->addAction(FileNamePart(path).replace(u'&', QStringLiteral("&&")));
        item->setToolTip(QFileInfo(path).absolutePath());
        item->setStatusTip(path);
        // The path is captured by value, so each entry keeps its own file after the list that was
        // read here is gone.
        connect(item, &QAction::triggered, this, [this, Kind, path] { Guarded([&] { OpenRecent(Kind, path); }); });
    }
    // QMenu hides its items' tooltips by default, so the folder tooltips set above would otherwise
    // never appear.
    Menu->setToolTipsVisible(true);
    Menu->addSeparator();
    QAction* clear = Menu->addAction(QStringLiteral("&Clear List"));
    // Clear List is always present, but it is disabled while the list is empty.
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this, Kind] { Guarded([&] { Memory().ClearRecent(Kind); }); });
}

void TfrmMain::OpenRecent(TRecentKind Kind, const QString& Path)
{
    // Only a translation asks whether unsaved changes may be discarded; a reference file opens
    // without the question.
    if (Kind == TRecentKind::Translations && !MaybeDiscard(TDiscardQuestion::Open))
        return;
    if (!FileExists(Path)) {
        // A missing file is dropped from its list, so the next opening of the menu no longer shows
        // it.
        Memory().RemoveRecent(Kind, Path);
        MessageDlg(QStringLiteral("File does not exist: ") + Path + QStringLiteral("\n\nIt was removed from the list."),
                   TMsgDlgType::mtWarning, QMessageBox::Ok);
        return;
    }
    if (Kind == TRecentKind::Translations)
        OpenTranslation(Path);
    else
        OpenReference(Path);
}

void TfrmMain::StoreSession()
{
    TLastSession session;
    session.Translation = FSession->File().Path();
    session.Reference = FSession->FromPath();
    // With no translation and no reference there is nothing to reopen, and the stored last session
    // is left as it was.
    if (session.IsEmpty())
        return;
    if (FCurrentGroup)
        session.Group = FCurrentGroup->text(0);
    // The row is stored as the grid has it; acReopenLastSessionExecute clamps it to the reopened
    // grid.
    session.Row = sgMain->Row();
    Memory().SetLastSession(session);
}

void TfrmMain::acReopenLastSessionExecute()
{
    const TLastSession session = Memory().LastSession();
    if (session.IsEmpty()) {
        MessageDlg(QStringLiteral("There is no last session to reopen."), TMsgDlgType::mtInformation, QMessageBox::Ok);
        return;
    }
    // The discard question is asked only when the session includes a translation to open.
    if (!session.Translation.isEmpty() && !MaybeDiscard(TDiscardQuestion::Open))
        return;
    // Each file on its own: a reference that is gone still leaves the translation to work on.
    Guarded([&] {
        if (!session.Reference.isEmpty())
            OpenReference(session.Reference);
    });
    Guarded([&] {
        if (!session.Translation.isEmpty())
            OpenTranslation(session.Translation);
    });
    SelectGroupByName(session.Group);
    // The stored row may lie past the end of the reopened grid. For example, a stored row 40 in a
    // grid of 25 rows becomes 24. If the grid has only one row, the result is 0 and the focus is
    // left alone.
    const int row = std::min(session.Row, sgMain->RowCount() - 1);
    if (row >= 1) {
        sgMain->setFocus();
        sgMain->FocusCell(2, row);
    }
}
