#pragma once

#include "check/UCheckRules.h"
#include "data/ULeakRegistry.h"
#include "rows/URowPos.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPainter;
class QSplitter;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TFindBar;
class TLanguageLoader;
struct TVoteOptions;
class TLanguagesDock;
struct TExportChoice;
class TFindState;
class TOpenDialog;
class TTargetMemory;
enum class TRecentKind;
class TStatusPanel;
class TStringGridEx;
class TSuggestionsPanel;
class TMemoryState;
struct TFillReport;
struct TGridRow;
class TTranslationSession;
class TWindowMatchMarks;
class TWindowSpelling;
class TWindowSlot;
enum class TSessionTable;

// Icons by slot number, as the actions and the tree refer to them.
using TImageList = QList<QIcon>;

// What MaybeDiscard asks before unsaved changes would go.
enum class TDiscardQuestion { New, Open, Close };

// The editor's main window: group tree, entry grid, menu bar, tool bar and
// status bar over a translation session. The session holds the tables and
// everything kept over them; the window passes commands to its verbs and
// repaints when its signals say what changed.
//
// Handlers and operations are plain methods that may throw ELingridError. The
// window calls them only through Guarded() at every event entry point (action
// triggered, show, close, tree and grid events), so no exception crosses Qt's
// event loop, while a handler that calls another (Save from the close
// question) sees its errors as a plain call would.
//
// Handler bodies live in one file per job: UMain.cpp (start-up, actions,
// menus, bars, layout), UMainSession.cpp (following the session's signals),
// UMainGrid.cpp (tree and grid), UMainFile.cpp (file commands, close
// question, orphans), UMainNavigation.cpp (group and empty navigation),
// UMainGenre.cpp (genre import), UMainHelp.cpp (help), UMainProgress.cpp
// (empty counts in the tree, progress in the status bar), UMainFind.cpp (find
// bar, filter, go to ID), UMainCheck.cpp (checks), UMainHistory.cpp (undo),
// UMainRecovery.cpp (recovery, previous versions, files changed on disk),
// UMainExchange.cpp (import and export for translation tools),
// UMainMemory.cpp (translation memory), UMainLanguages.cpp (the other
// languages of the folder).
//
// Test seam: components, handlers and operations are public. The private
// fields are reached through TMainWindowFixture (tests/common), a friend,
// which also writes Lingrid.ini and the language files into a temporary
// program folder (SetAppFolderForTesting) and creates and shows the window.
// Message boxes are answered with TScriptedDialogs.
class TfrmMain : public QMainWindow, private TTracked<TfrmMain> {
    Q_OBJECT
    friend class TMainWindowFixture;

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
    // The status bar's seventh panel: how much is translated.
    TStatusPanel* ProgressPanel = nullptr;
    QAction* acFind = nullptr;
    QAction* acFindNext = nullptr;
    QAction* acFindPrevious = nullptr;
    QAction* acGotoId = nullptr;
    QAction* acOnlyEmpty = nullptr;
    TFindBar* FindBar = nullptr;
    // The search's matches marked in the grid while the bar is open (UWindowMatchMarks.h).
    TWindowMatchMarks* MatchMarks = nullptr;
    QAction* acNextProblem = nullptr;
    QAction* acPreviousProblem = nullptr;
    // The status bar's panel after the progress: errors and warnings of the file.
    TStatusPanel* ProblemsPanel = nullptr;
    // "Checks" in "&Translation": one checkable item per rule, checked while it runs.
    QMenu* ChecksMenu = nullptr;
    // Spelling (UWindowSpelling.h): underlines, suggestions, "Check Spelling".
    TWindowSpelling* Spelling = nullptr;
    // Set on a group's count cell (column 1) while the group holds errors.
    static constexpr int GroupErrorsRole = Qt::UserRole + 1;

    // The top-level items of the menu bar ("&File", "&Edit", "&Genre", "&Translation").
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* GenreMenu = nullptr;
    // "&Translation", after "&Genre": created on first use.
    QMenu* TranslationMenu();

    // The translation at work: the tables, the indexes over them, the
    // history and the journal.
    TTranslationSession& Session() const { return *FSession; }

    // History, recovery, previous versions and files changed on disk
    // (UMainHistory.cpp, UMainRecovery.cpp). Every change of the to-table is a
    // step of the session's history; Save is enabled exactly while the history
    // is away from its saved state.
    QAction* acUndo = nullptr;
    QAction* acRedo = nullptr;
    QAction* acRestorePreviousVersion = nullptr;
    void acUndoExecute();
    void acRedoExecute();
    void acRestorePreviousVersionExecute();
    // A command's text for the cursor row (Copy Reference Text, a suggestion,
    // a correction, ...) as an undo step of its own named for the command,
    // never joined to the typing before it. The open editor shows it with the
    // caret at the document position caret, -1 for the end.
    void InsertIntoCell(const QString& Text, const QString& Command, int Caret = -1);
    // At start, before the files named on the command line are opened: asks
    // whether to recover journals left by an editor that did not close.
    void OfferRecovery();
    // Whether the recovered changes stay instead of the translation named at
    // start: they do when it is the file they were made to, else the user decides.
    bool KeepRecovered(const QString& Translation);
    // Offers to reload the translation when its file changed on disk.
    void CheckFileOnDisk();
    // The translation's file was deleted or moved away: says so, and offers
    // to save the translation, which is unsaved from then on.
    void ReportFileGone();
    // Opens a previous version as the unsaved translation.
    void RestoreBackup(const QString& BackupPath);
    QString IniPath() const;

    // Exchange with translation tools (UMainExchange.cpp): in "&File" after
    // "Translate From...".
    QAction* acImportTranslations = nullptr;
    QAction* acExportForTools = nullptr;
    // The open dialog for exchange files, kept apart from the translations' one.
    TOpenDialog* dlgImport = nullptr;
    void acImportTranslationsExecute();
    void acExportForToolsExecute();
    // Stores the finished translations of an XLIFF or PO file as one step of
    // the history and lists what was updated and what was skipped and why.
    void ImportTranslations(const QString& path);
    void ExportForTools(const TExportChoice& choice);

    // The other languages of the target's folder (UMainLanguages.cpp): read
    // in the background for the checks and the Other Languages panel beside
    // the grid, and Translation > Overview.
    const TLanguageLoader& OtherLanguages() const { return *FLanguages; }
    TLanguagesDock* dkLanguages = nullptr;
    QAction* acOtherLanguages = nullptr;
    QAction* acOverview = nullptr;
    void acOverviewExecute();
    // The current row in the panel, the folder and checks brought up to date.
    void ShowLanguagesRow();
    // A language's text into the cell under the cursor, as one step of the history.
    void CopyLanguageText(const QString& Text);
    // Translation > Checks > Too-Wide Factor: asks for the factor and keeps it for the target.
    void AskWideFactor();

    // Recent files and the last session (UMainRecent.cpp), kept per target.
    QMenu* RecentTranslationsMenu = nullptr;
    QMenu* RecentReferencesMenu = nullptr;
    QAction* acReopenLastSession = nullptr;
    void acReopenLastSessionExecute();
    // Opens a file of a recent list as Open or Translate From does; a file
    // that is gone is dropped from the list with a message.
    void OpenRecent(TRecentKind Kind, const QString& Path);
    TTargetMemory& Memory();
    // Where the cursor is and on which files, for the next Reopen Last Session.
    void StoreSession();

    // The translation memory (UMainMemory.cpp): for the current row, the
    // memory's suggestions and the rows of the same reference text translated
    // differently, in a dock beside the grid; the memory fills in the
    // background from the reference's language folder and each saved
    // translation, with its progress in a status bar panel after the others.
    TSuggestionsPanel* SuggestionsPanel = nullptr;
    TStatusPanel* MemoryPanel = nullptr;
    QAction* acShowSuggestions = nullptr;
    QAction* acFillFromMemory = nullptr;
    // Ctrl+1 … Ctrl+9: that suggestion into the current cell.
    QList<QAction*> acInsertSuggestion;
    void acFillFromMemoryExecute();
    void InsertSuggestion(int Index);
    // Asks the memory for the current row's suggestions; the panel shows the
    // answer when it comes, or at once a note why there is none to ask for.
    void AskSuggestions();
    void ShowConsistency();
    // Adds the translation just saved to the memory.
    void MemorizeTranslation();

    // Window layout (UMainLayout.cpp): geometry, splitter and the column
    // widths the user dragged, per target.
    void RestoreWindowLayout();
    void MoveBySlot();
    void RestoreColumnWidths();
    void StoreLayout();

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
    // Whether unsaved changes may go: without any, yes; else New and Open ask
    // whether to go on anyway, and closing whether to save them first.
    bool MaybeDiscard(TDiscardQuestion Question);
    // Table 1: the reference; any other: the translation, as Open reads it.
    void ReadTranslation(const QString& FileName, int Table);
    // The folders the open dialog has at hand: the language folder and the
    // user's own folder for the target, once made; with OwnFirst (Open) the
    // latter first while the language folder cannot be written.
    QStringList TranslationFolders(bool OwnFirst) const;
    // Open and Translate From without the dialog.
    void OpenTranslation(const QString& path);
    void OpenReference(const QString& path);
    // The files named on the command line; each failure has its own error box.
    void OpenAtStart(const QString& Translation, const QString& Reference);
    bool WriteTranslation(bool AskOverwrite);
    // WriteTranslation into the user's own folder for the target, asking
    // before overwriting; the translation is kept there once written.
    bool WriteToOwnFolder();

    // Navigation.
    void acPreviousGroupExecute();
    void acNextGroupExecute();
    void acPreviousEmptyExecute();
    void acNextEmptyExecute();
    void acAutoGridFocusExecute();
    void ReportNoEmpty(int Direction);
    void GotoNearestEmpty(TSearchDirection direction);

    // Find, filter and go to (UMainFind.cpp).
    void acFindExecute();
    void acFindNextExecute();
    void acFindPreviousExecute();
    void acGotoIdExecute();
    void acOnlyEmptyExecute();
    void FindMatch(TSearchDirection direction);
    void GotoId(const QString& Id);
    void CloseFindBar();
    // Rebuilds the row filter from Only Empty and Filter and shows its rows.
    void ApplyFilter();
    // The find count starts over, as after a change of the tables.
    void RestartFindCount();
    // The entries of the group the filter shows; nullptr while it shows all.
    const std::vector<int>* ShownRows(const QString& GroupName) const;
    // The group of the tree order and the entry under the grid's cursor
    // (Index -1 while there is none).
    TRowPos CursorRow() const;

    // The translator's loop in "&Translation": the reference text copied into
    // the translation (UMainLoop.cpp); Replace and Replace All in the
    // find bar (UMainReplace.cpp); the rows whose reference text changed since
    // they were translated (UMainChanged.cpp); Only Problems.
    QAction* acCopyReference = nullptr;
    QAction* acReplace = nullptr;
    QAction* acOnlyProblems = nullptr;
    QAction* acStopAtNotes = nullptr; // in Checks
    QAction* acOnlyChanged = nullptr;
    QAction* acNextChanged = nullptr;
    QAction* acPreviousChanged = nullptr;
    QAction* acMarkUpToDate = nullptr;
    QAction* acCompareReference = nullptr;
    // The status bar's panel after the specified ones: rows whose reference changed.
    TStatusPanel* ChangedPanel = nullptr;
    void acCopyReferenceExecute();
    void acReplaceExecute();
    // The match at or after the cursor in its translation replaced, then on to the next.
    void ReplaceOne();
    // Every match in the rows the filter shows, after the preview, as one step.
    void ReplaceAll();
    void acOnlyProblemsExecute();
    void acOnlyChangedExecute();
    void acNextChangedExecute();
    void acPreviousChangedExecute();
    void acMarkUpToDateExecute();
    void acCompareReferenceExecute();
    void CompareReference(const QString& path);
    // The condition the filters besides Only Empty and the find text set on
    // a row; empty while they are off.
    std::function<bool(TRowPos)> FilterTest() const;
    void ShowChangedCount();
    // The tree grows by the changed column while it shows, so the names keep
    // the room they had without it; FTreeGrowth is what it grew by.
    void FitTreeToChangedColumn(bool shown);
    int FTreeGrowth = 0;

    // Genre import.
    void StealfromTelkastOverWriteExecute();
    void StealGenrefromTelkastFillinmissingExecute();
    void ImportGenres(bool OverwriteAll);

    // Help.
    void acHelpExecute();

    // What the session's signals repaint (UMainSession.cpp): the tree item of
    // a group (its empty count and error mark), and the file's totals with
    // the marks in the grid and the find count.
    void ShowGroup(int Group);
    void ShowAllGroups();
    void ShowTotals();
    // The status bar's progress panel, for the whole file and the current group.
    void ShowProgress();
    // Save follows the history: enabled exactly while it is away from the saved state.
    void ShowSaved(bool Clean);
    // After undo, redo or recovery: the row the step changed, or, without
    // one, the current group refilled.
    void ShowStep(const std::optional<TRowPos>& Row);

    // Checks (UMainCheck.cpp): marks in the grid and the tree, counts in the
    // status bar, kept by the session's problem index.
    void acNextProblemExecute();
    void acPreviousProblemExecute();
    void GotoNearestProblem(TSearchDirection direction);
    // Switches a rule on or off for this target and remembers it.
    void SetCheckEnabled(TCheckRule Rule, bool Enabled);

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

    // Whether ReadSettings asked the program to end. It does so while the
    // window is first shown, before the event loop runs (Qt drops a quit asked
    // for then), so RunEditor checks this instead of running the loop.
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
    void AddExchangeCommands(QMenu* menu);
    TExportChoice ProposedExport();
    void AddMenuItem(QMenu* menu, const QString& caption, QAction* action);
    void CreateToolBar();
    void StyleBars();
    void CreateStatusBar();
    void CreateClientArea();
    void CreateFindActions();
    void ConnectSession();
    void TableReplaced(TSessionTable Table);
    void ResizeCountColumn();
    // The text width of the largest count a group of the tree can show.
    int WidestCountWidth() const;
    void StepFindCount();
    void GotoNearestShownEmpty(TSearchDirection direction);
    void ConnectTreeAndGrid();
    void CreateProgressDisplay();
    void CreateCheckDisplay();
    void CreateLanguagesDisplay();
    QStringList NotOtherLanguages() const;
    // The loader's folder brought up to date, and started once the checks need it.
    void FollowLanguages();
    TVoteOptions VoteOptions() const;
    void ShowGroupProblems(int Group);
    void ShowProblemCounts();
    void ShowEditorProblems();
    QVariant ProblemMarks(int Entry, int Role) const;
    void ShowGroupProgress(int Group);
    void CreateHistoryActions();
    void CreateTranslationMenu();
    void CreateLoopActions();
    void CreateReplace();
    void CreateChangedDisplay();
    QVariant RowMarks(int Entry, int Role) const;
    QVariant ChangedMarks(int Entry, int Role) const;
    void GotoNearestChanged(TSearchDirection direction);
    void ShowGroupChanged(int Group);
    void CreateRecentMenus();
    void CreateMemoryDisplay();
    void ConnectMemory();
    void FillMemory();
    void ShowMemoryFilled(const TFillReport& report);
    // Ctrl+1 … Ctrl+Count are enabled, so that a key without a suggestion reaches the cell editor.
    void EnableInsertKeys(int Count);
    // Why the memory cannot be asked yet (no reference, no language), else empty.
    QString MemoryLanguagesNote() const;
    // The current row as the memory's tables count it.
    std::optional<TGridRow> MemoryRow() const;
    void FillRecentMenu(QMenu* Menu, TRecentKind Kind);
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
    QString FHelpFile;
    QString FGlobalizedFileName;
    // The three tables (FTo, FFrom, FGlobalized), the to-file name
    // (FToFileName) and all that is kept over them.
    std::unique_ptr<TTranslationSession> FSession;
    TLanguageLoader* FLanguages = nullptr;
    QIcon FDoneIcon;
    QTreeWidgetItem* FCurrentGroup = nullptr;
    bool FAutoGridFocus = false;
    bool FQuitRequested = false;
    QMenu* FTranslationMenu = nullptr;
    std::unique_ptr<TFindState> FFind;
    std::unique_ptr<TTargetMemory> FMemory;
    bool FAskingReload = false;
    std::unique_ptr<TMemoryState> FMemoryState;
    std::unique_ptr<TWindowSlot> FWindowSlot;
};
