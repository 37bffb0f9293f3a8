#pragma once

#include "data/ULeakRegistry.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class QFileSystemWatcher;
class QTimer;
class QUndoStack;
class TRecoveryJournal;
struct TFileFingerprint;
struct TTableChange;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QSplitter;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOpenDialog;
class TStrStrings;
class TStringGridEx;
enum class TSearchDirection;

// Icons by slot number, as the actions and the tree refer to them.
using TImageList = QList<QIcon>;

// The editor's main window: group tree, entry grid, menu bar, tool bar and
// status bar over the three section tables.
//
// Handlers and operations are plain methods that may throw ELingridError. The
// window calls them only through Guarded() at every event entry point (action
// triggered, show, close, tree and grid events), so no exception crosses Qt's
// event loop, while a handler that calls another (Save from the close
// question) sees its errors as a plain call would.
//
// Handler bodies live in one file per job: UMain.cpp (start-up, actions,
// menus, bars, layout), UMainGrid.cpp (tree and grid), UMainFile.cpp (file
// commands, close question, orphans), UMainNavigation.cpp (group and empty
// navigation), UMainGenre.cpp (genre import), UMainHelp.cpp (help).
//
// Test seam: components, handlers and operations are public. The private
// fields are reached through TMainWindowFixture (tests/common), a friend,
// which also writes Lingrid.ini and the language files into a temporary
// program folder (SetAppFolderForTesting) and creates and shows the window.
// Message boxes are answered with TScriptedDialogs.
class TfrmMain : public QMainWindow, private TTracked<TfrmMain> {
    Q_OBJECT
    friend class TMainWindowFixture;
    friend class TTypingStep;
    friend class TTableStep;

public:
    static constexpr const char* LeakKind = "TfrmMain";

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Components, in design order. The actions are children of ActionManager1
    // and are also added to the window itself, so that their shortcuts work
    // whether or not a menu shows them.
    TStringGridEx* sgMain = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TImageList ImageList1;
    QObject* ActionManager1 = nullptr;
    QMenuBar* ActionMainMenuBar1 = nullptr;
    QToolBar* ActionToolBar1 = nullptr;
    QAction* acSave = nullptr;
    QAction* acTranslateFrom = nullptr;
    QAction* acStealOverWrite = nullptr;
    QAction* acStealFillIn = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acOpen = nullptr;
    QAction* acExit = nullptr;
    QAction* acHelp = nullptr;
    TOpenDialog* dlgOpen = nullptr;
    QAction* acNew = nullptr;
    QTreeWidget* tvGroups = nullptr;
    QSplitter* Splitter1 = nullptr;
    TImageList ImageList2;
    QAction* acPreviousGroup = nullptr;
    QAction* acNextGroup = nullptr;
    QAction* acPreviousEmpty = nullptr;
    QAction* acNextEmpty = nullptr;
    QAction* acDeleteOrphants = nullptr;
    QAction* acAutoGridFocus = nullptr;

    // The top-level items of the menu bar ("&File", "&Edit", "&Genre", "&Translation").
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* GenreMenu = nullptr;
    QMenu* TranslationMenu = nullptr;

    // History, recovery journal, previous versions and files changed on disk
    // (UMainHistory.cpp, UMainRecovery.cpp). Every change of the to-table is a
    // step of FHistory; Save is enabled exactly while the history is away from
    // its saved state.
    QUndoStack* History = nullptr;
    QAction* acUndo = nullptr;
    QAction* acRedo = nullptr;
    QAction* acRestorePreviousVersion = nullptr;
    void acUndoExecute();
    void acRedoExecute();
    void acRestorePreviousVersionExecute();
    // Records typing into a cell as a step (consecutive typing in one cell is one step).
    void RecordTyping(const QString& Group, const QString& Id, const QString& Value);
    // Records a change of the whole table made by a command; Before is the table before it.
    void RecordTableStep(const QString& Name, std::unique_ptr<TStrStrings> Before);
    // The to-table now matches the translation file (opened, saved, cleared by New).
    void MarkSaved();
    // Starts the history anew over a table just read from the file (Open).
    void ResetHistory();
    // Writes changes of the to-table into the recovery journal.
    void JournalChanges(const std::vector<TTableChange>& Changes);
    void JournalTranslateFrom(const QString& Path);
    void DiscardJournal();
    // At start: asks whether to recover journals left by an editor that did not close.
    void OfferRecovery();
    // Before Save: keeps the previous version and asks when the file changed on
    // disk since it was opened or saved. False when the user declined.
    bool BeforeWrite(const QString& Path);
    void RememberFile(const QString& Path);
    // Offers to reload the translation when its file changed on disk.
    void CheckFileOnDisk();
    // Opens a previous version as the unsaved translation.
    void RestoreBackup(const QString& BackupPath);
    QString IniPath() const;

    // Start-up and shutdown.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ReadSettings();
    void LoadGlobalized();

    // File commands, close question and orphans.
    void acNewExecute();
    void acOpenExecute();
    void acSaveExecute();
    void acSaveAsExecute();
    void acTranslateFromExecute();
    void acExitExecute();
    void acDeleteOrphantsExecute();
    void FormCloseQuery(bool& CanClose);
    void ReadTranslation(const QString& FileName, int Table);
    bool WriteTranslation(bool AskOverwrite);

    // Navigation.
    void acPreviousGroupExecute();
    void acNextGroupExecute();
    void acPreviousEmptyExecute();
    void acNextEmptyExecute();
    void acAutoGridFocusExecute();
    void ReportNoEmpty(int Direction);
    void GotoNearestEmpty(TSearchDirection direction);

    // Genre import.
    void StealfromTelkastOverWriteExecute();
    void StealGenrefromTelkastFillinmissingExecute();
    void ImportGenres(bool OverwriteAll);

    // Help.
    void acHelpExecute();

    // Group tree and entry grid.
    void SelectGroup(QTreeWidgetItem* Node);
    void SelectGroupByName(const QString& Name);
    void GotoEntry(const QString& GroupName, int EntryIndex);
    void FillGrid(const QString& GroupName);
    void tvGroupsChange(QTreeWidgetItem* Node);
    void tvGroupsClick();
    void sgMainDrawCell(QPainter* Painter, int ACol, int ARow, const QRect& Rect);
    bool sgMainSelectCell(int ACol, int ARow);
    void sgMainSetEditText(int ACol, int ARow, const QString& Value);

    // Column headers: "Translate From [name]" and "Translate To [name]".
    void SetTranslateFromHeader(const QString& FileName);
    void SetTranslateToHeader(const QString& FileName);
    // Stops cell edits from reaching sgMainSetEditText (close question, shutdown).
    void DisconnectEditText();

    QString ExpandPath(const QString& Path) const;

    // Whether ReadSettings asked the application to quit. The request is also
    // posted to the event loop, but a message box's loop that runs before the
    // main loop may take it, so the program's entry point checks this first.
    bool QuitRequested() const { return FQuitRequested; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    QAction* NewAction(const QString& caption, const QString& category, const QString& hint,
                       const QKeySequence& shortcut, int imageIndex, void (TfrmMain::*handler)());
    void CreateMenus();
    void AddMenuItem(QMenu* menu, const QString& caption, QAction* action);
    void CreateToolBar();
    void StyleBars();
    void CreateStatusBar();
    void CreateClientArea();
    void ConnectTreeAndGrid();
    void CreateHistoryActions();
    void CreateTranslationMenu();
    void ShowChangedEntry(const QString& Group, const QString& Id);
    bool eventFilter(QObject* watched, QEvent* event) override;

    qint32 FReadOnlyColor = 0;
    qint32 FReadOnlyTextColor = 0;
    qint32 FIDColWidth = 0;
    qint32 FTranslateFromColWidth = 0;
    qint32 FTranslateToColWidth = 0;
    qint32 FGenreFirst = 0;
    qint32 FGenreLast = 0;
    QString FDisplayName;
    QString FFolder;
    QString FExtension;
    QString FToFileName;
    QString FHelpFile;
    QString FGlobalizedFileName;
    std::unique_ptr<TStrStrings> FTo;
    std::unique_ptr<TStrStrings> FFrom;
    std::unique_ptr<TStrStrings> FGlobalized;
    QTreeWidgetItem* FCurrentGroup = nullptr;
    bool FAutoGridFocus = false;
    bool FQuitRequested = false;

    void WriteJournal(const std::vector<TTableChange>& Changes);
    std::unique_ptr<TRecoveryJournal> FJournal;
    bool FJournalFailed = false;
    QTimer* FJournalSync = nullptr;
    // Whether the to-table started from the file's contents (else from empty).
    bool FTableFromFile = false;
    QString FFromPath;
    std::unique_ptr<TFileFingerprint> FToFingerprint;
    QString FWatchedPath;
    QFileSystemWatcher* FWatcher = nullptr;
    bool FAskingReload = false;
    // The file as it was when the user declined to reload it: no second question for it.
    std::unique_ptr<TFileFingerprint> FDeclinedReload;
};
