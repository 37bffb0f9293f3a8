// The main window's start-up, actions, menus, bars and layout.
#include "editor/UMain.h"

#include "editor/UFindState.h"
#include "editor/UMemoryState.h"
#include "editor/UStringGridEx.h"
#include "editor/UWindowSpelling.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "settings/UTargetMemory.h"
#include "settings/UTargetIni.h"
#include "settings/UTargetSettings.h"
#include "storage/UWindowSlot.h"
#include "ui/UDialogs.h"
#include "ui/UFileDialogs.h"
#include "ui/UIcons.h"
#include "ui/UStatusPanel.h"
#include "ui/UTreeLines.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The number of icon slots in ImageList1; the actions' image indexes point into these slots.
const int ImageCount1 = 24;

// Slot i is the resource icon named by the prefix and i; a missing file still takes its slot as a
// null icon, so later indexes stay aligned.
TImageList LoadImages(int count, const char* prefix)
{
    TImageList images;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral(":/icons/%1%2.svg").arg(QLatin1String(prefix)).arg(i);
        images.append(QFile::exists(path) ? QIcon(path) : QIcon());
    }
    return images;
}

// The text a tool button shows for a caption: the caption without its mnemonic.
QString ButtonText(QString caption)
{
    // A doubled ampersand is a literal one: it is parked as \x01 so that only single mnemonic
    // markers are removed, then restored, e.g. "Save &As && Close" becomes "Save As & Close".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    InitIconResource();
    // FormCreate has to come before the actions and displays are created, since they connect to
    // the session it creates.
    FormCreate();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Lingrid -???"));
    // Loaded before CreateActions, because NewAction takes each action's icon from ImageList1.
    ImageList1 = LoadImages(ImageCount1, "");
    ImageList2 = LoadImages(2, "state");
    CreateClientArea();
    CreateActions();
    // The history actions and recent menus must exist before CreateMenus, which adds
    // acRestorePreviousVersion, acReopenLastSession and both recent menus.
    CreateHistoryActions();
    CreateRecentMenus();
    CreateMenus();
    CreateFindActions();
    CreateToolBar();
    CreateStatusBar();
    CreateProgressDisplay();
    CreateCheckDisplay();
    Spelling = new TWindowSpelling(*this);
    CreateLoopActions();
    CreateLanguagesDisplay();
    ConnectTreeAndGrid();
    ConnectSession();
    dlgOpen = new TOpenDialog(this);
    dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
    // Only the default size: RestoreWindowLayout runs afterwards and may replace it with the
    // stored geometry.
    resize(921, 514);
    CreateMemoryDisplay();
    RestoreWindowLayout();
}

TfrmMain::~TfrmMain()
{
    // Runs DisconnectEditText before the session goes, so no late cell edit reaches freed tables.
    FormDestroy();
}

// Runs first: the actions and displays connect to the session.
void TfrmMain::FormCreate()
{
    FSession = std::make_unique<TTranslationSession>();
    FAutoGridFocus = true;
}

void TfrmMain::FormShow()
{
    FGenreFirst = 16;
    FGenreLast = 179;
    // Save's enabled state starts from whether the session holds unsaved changes.
    ShowSaved(!FSession->IsModified());
    ReadSettings();
    // Without a globalized file there is nothing to show: the program ends
    // after ReadSettings' message, and the remaining steps would only add
    // error boxes about a file that was never named.
    if (FQuitRequested)
        return;
    // Row 0 of the grid holds the column headers, written as ordinary cells.
    sgMain->SetRowCount(1);
    sgMain->SetCells(0, 0, QStringLiteral("ID"));
    SetTranslateFromHeader(QStringLiteral("?"));
    SetTranslateToHeader(QStringLiteral("?"));
    sgMain->SetColWidth(0, FIDColWidth);
    sgMain->SetColWidth(1, FTranslateFromColWidth);
    sgMain->SetColWidth(2, FTranslateToColWidth);
    // Columns 0 and 1 are skipped by Tab, leaving the Translate To column as the only tab stop.
    sgMain->SetTabStop(0, false);
    sgMain->SetTabStop(1, false);
    // After the ini widths, so widths the user dragged for this target replace them.
    RestoreColumnWidths();
    LoadGlobalized();
    // Recovery is offered only once the globalized table is loaded.
    OfferRecovery();
    // Hiding the menu leaves its actions on the window, so their shortcuts still work.
    if (FDisplayName != QStringLiteral("Orvo"))
        EditMenu->menuAction()->setVisible(false);
}

void TfrmMain::FormDestroy()
{
    // No cell edit may reach the tables once they are gone.
    DisconnectEditText();
    FSession.reset();
}

void TfrmMain::ReadSettings()
{
    // Every setting below comes from the target's ini file, read once per show.
    const TTargetSettings settings = ReadTargetSettings(IniPath());
    FGlobalizedFileName = settings.GlobalizedFileName;
    FReadOnlyColor = settings.ReadOnlyColor;
    FReadOnlyTextColor = settings.ReadOnlyTextColor;
    FIDColWidth = settings.IDColWidth;
    FTranslateFromColWidth = settings.TranslateFromColWidth;
    FTranslateToColWidth = settings.TranslateToColWidth;
    FDisplayName = settings.DisplayName;
    FFolder = settings.Folder;
    FExtension = settings.Extension;
    FHelpFile = settings.HelpFile;
    // The session learns the ini path, language folder and extension before anything is loaded.
    FSession->SetTarget(IniPath(), FFolder, FExtension);
    setWindowTitle(WindowTitle(FDisplayName));
    if (FGlobalizedFileName.isEmpty()) {
        QString text = QStringLiteral("File Read Error: ") + FGlobalizedFileName;
        // When the ini file itself is missing, the message adds an explanation of that.
        if (!QFileInfo::exists(IniPath()))
            text += QStringLiteral("\n\n") + MissingTargetIniText();
        MessageDlg(text, TMsgDlgType::mtError, QMessageBox::Ok);
        // FormShow stops right after ReadSettings when this is set, and QuitRequested reports it
        // to the caller.
        FQuitRequested = true;
    }
}

void TfrmMain::SetTranslateFromHeader(const QString& FileName)
{
    // The header is written into the grid's row 0 cell for that column.
    sgMain->SetCells(1, 0, QStringLiteral("Translate From [") + FileName + u']');
}

void TfrmMain::SetTranslateToHeader(const QString& FileName)
{
    sgMain->SetCells(2, 0, QStringLiteral("Translate To [") + FileName + u']');
}

void TfrmMain::DisconnectEditText()
{
    // Clears the callback that ConnectTreeAndGrid installs.
    sgMain->OnSetEditText = nullptr;
}

QString TfrmMain::ExpandPath(const QString& Path) const
{
    return ::ExpandPath(Path);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A show that the window system reports (restoring from minimised) is no new start.
    if (!event->spontaneous())
        Guarded([&] { FormShow(); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // answered stays false when FormCloseQuery throws, since Guarded then skips the rest of the
    // lambda, so a failed close question keeps the window open instead of closing it.
    bool canClose = true;
    bool answered = false;
    Guarded([&] {
        FormCloseQuery(canClose);
        answered = true;
    });
    if (answered && canClose) {
        // Both steps share one Guarded call: if StoreSession throws, StoreLayout is skipped, yet
        // the window still closes.
        Guarded([&] {
            StoreSession();
            StoreLayout();
        });
        event->accept();
    }
    else
        event->ignore();
}

// ---- Layout

void TfrmMain::CreateClientArea()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    // Neither the tree nor the grid can be dragged down to zero width.
    Splitter1->setChildrenCollapsible(false);

    tvGroups = new QTreeWidget(Splitter1);
    tvGroups->setObjectName(QStringLiteral("tvGroups"));
    tvGroups->setColumnCount(1);
    tvGroups->setHeaderHidden(true);
    tvGroups->setIndentation(19);
    tvGroups->setRootIsDecorated(true);
    // Lines to the items, at the root too, whatever the application's style.
    auto* lines = new TTreeLineStyle;
    // QWidget::setStyle does not take ownership of the style, so parenting it to the tree destroys
    // it along with the tree.
    lines->setParent(tvGroups);
    tvGroups->setStyle(lines);
    tvGroups->setUniformRowHeights(true);
    tvGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGroups->setIconSize(QSize(16, 16));
    // The selection highlight shows only while the tree has the focus; the
    // marker icon shows the current group at all times.
    QPalette treePalette = tvGroups->palette();
    treePalette.setColor(QPalette::Inactive, QPalette::Highlight, treePalette.color(QPalette::Inactive, QPalette::Base));
    treePalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         treePalette.color(QPalette::Inactive, QPalette::Text));
    tvGroups->setPalette(treePalette);

    sgMain = new TStringGridEx(Splitter1);
    sgMain->setObjectName(QStringLiteral("sgMain"));

    // When the window is resized, only the grid grows; 153 and 765 are just the starting widths.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({153, 765});
    setCentralWidget(Splitter1);
    // Tab from the grid moves the focus to the tree.
    setTabOrder(sgMain, tvGroups);
}

void TfrmMain::CreateActions()
{
    // A plain QObject that owns all the actions; each action's group is kept in its "category"
    // property.
    ActionManager1 = new QObject(this);
    ActionManager1->setObjectName(QStringLiteral("ActionManager1"));
    const QString file = QStringLiteral("File");
    const QString genre = QStringLiteral("Genre");
    const QString edit = QStringLiteral("Edit");
    // The arguments are caption, category, tooltip, shortcut, icon slot in ImageList1, and
    // handler; a slot of -1 (Auto Grid Focus) means no icon.
    acNew = NewAction(QStringLiteral("&New"), file, QStringLiteral("Clears all the Translate To fields"),
                      Qt::CTRL | Qt::Key_N, 18, &TfrmMain::acNewExecute);
    acOpen = NewAction(QStringLiteral("Open..."), file, QStringLiteral("Opens translation for editing"),
                       Qt::CTRL | Qt::Key_O, 0, &TfrmMain::acOpenExecute);
    acSave = NewAction(QStringLiteral("Save"), file, QStringLiteral("Saves current translation"), Qt::CTRL | Qt::Key_S,
                       12, &TfrmMain::acSaveExecute);
    acSaveAs = NewAction(QStringLiteral("Save As..."), file, QStringLiteral("Saves translation with new filename"),
                         Qt::CTRL | Qt::Key_A, 1, &TfrmMain::acSaveAsExecute);
    acTranslateFrom = NewAction(QStringLiteral("Translate From..."), file, QStringLiteral("Opens a Translation From file"),
                                Qt::CTRL | Qt::Key_T, 0, &TfrmMain::acTranslateFromExecute);
    acStealOverWrite = NewAction(QStringLiteral("&Import Genre from Telkast (Overwrite all)"), genre, {}, {}, 6,
                                 &TfrmMain::StealfromTelkastOverWriteExecute);
    acStealFillIn = NewAction(QStringLiteral("Import Genre from Telkast (Fill in missing)"), genre, {}, {}, 6,
                              &TfrmMain::StealGenrefromTelkastFillinmissingExecute);
    acExit = NewAction(QStringLiteral("E&xit"), file, {}, Qt::CTRL | Qt::Key_X, 2, &TfrmMain::acExitExecute);
    acHelp = NewAction(QStringLiteral("Help"), {}, {}, Qt::Key_F1, 3, &TfrmMain::acHelpExecute);
    acPreviousGroup = NewAction(QStringLiteral("Previous Group"), edit, {}, Qt::Key_F5, 22,
                                &TfrmMain::acPreviousGroupExecute);
    acNextGroup = NewAction(QStringLiteral("Next Group"), edit, {}, Qt::Key_F6, 21, &TfrmMain::acNextGroupExecute);
    acPreviousEmpty = NewAction(QStringLiteral("Previous Empty"), edit, {}, Qt::Key_F7, 20,
                                &TfrmMain::acPreviousEmptyExecute);
    acNextEmpty = NewAction(QStringLiteral("Next Empty"), edit, {}, Qt::Key_F8, 19, &TfrmMain::acNextEmptyExecute);
    acAutoGridFocus = NewAction(QStringLiteral("Auto Grid Focus"), edit, {}, Qt::Key_F4, -1,
                                &TfrmMain::acAutoGridFocusExecute);
    acAutoGridFocus->setCheckable(true);
    // Starts checked, in step with FAutoGridFocus, which FormCreate sets to true.
    acAutoGridFocus->setChecked(true);
    acDeleteOrphants = NewAction(QStringLiteral("Delete Orphants"), edit, {}, {}, 23, &TfrmMain::acDeleteOrphantsExecute);
}

QAction* TfrmMain::NewAction(const QString& caption, const QString& category, const QString& hint,
                             const QKeySequence& shortcut, int imageIndex, void (TfrmMain::*handler)())
{
    auto* action = new QAction(caption, ActionManager1);
    action->setProperty("category", category);
    // Tool buttons show text beside the icon, so they use the caption without its mnemonic marker.
    action->setIconText(ButtonText(caption));
    action->setToolTip(hint);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (imageIndex >= 0)
        action->setIcon(ImageList1.value(imageIndex));
    // On the window itself, the shortcut works whether or not a menu shows the action.
    addAction(action);
    // The handler runs through its member pointer inside Guarded, so no exception escapes from a
    // triggered signal.
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    return action;
}

void TfrmMain::CreateMenus()
{
    ActionMainMenuBar1 = menuBar();
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    FileMenu = ActionMainMenuBar1->addMenu(QStringLiteral("&File"));
    AddMenuItem(FileMenu, QStringLiteral("&New"), acNew);
    AddMenuItem(FileMenu, QStringLiteral("&Open..."), acOpen);
    AddMenuItem(FileMenu, QStringLiteral("&Save"), acSave);
    AddMenuItem(FileMenu, QStringLiteral("S&ave As..."), acSaveAs);
    AddMenuItem(FileMenu, QStringLiteral("&Translate From..."), acTranslateFrom);
    AddExchangeCommands(FileMenu);
    FileMenu->addMenu(RecentTranslationsMenu);
    FileMenu->addMenu(RecentReferencesMenu);
    AddMenuItem(FileMenu, QStringLiteral("Reopen &Last Session"), acReopenLastSession);
    AddMenuItem(FileMenu, QStringLiteral("Restore &Previous Version…"), acRestorePreviousVersion);
    AddMenuItem(FileMenu, QStringLiteral("E&xit"), acExit);
    EditMenu = ActionMainMenuBar1->addMenu(QStringLiteral("&Edit"));
    AddMenuItem(EditMenu, QStringLiteral("&Previous Group"), acPreviousGroup);
    AddMenuItem(EditMenu, QStringLiteral("&Next Group"), acNextGroup);
    AddMenuItem(EditMenu, QStringLiteral("P&revious Empty"), acPreviousEmpty);
    AddMenuItem(EditMenu, QStringLiteral("N&ext Empty"), acNextEmpty);
    AddMenuItem(EditMenu, QStringLiteral("&Auto Grid Focus"), acAutoGridFocus);
    AddMenuItem(EditMenu, QStringLiteral("&Delete Orphants"), acDeleteOrphants);
    GenreMenu = ActionMainMenuBar1->addMenu(QStringLiteral("&Genre"));
    AddMenuItem(GenreMenu, QStringLiteral("&Import Genre from Telkast (Overwrite all)"), acStealOverWrite);
    AddMenuItem(GenreMenu, QStringLiteral("I&mport Genre from Telkast (Fill in missing)"), acStealFillIn);
    // Adds "&Translation" after "&Genre" in the menu bar.
    CreateTranslationMenu();
}

// A menu item has a caption of its own and runs its action. It shows the
// action's shortcut as text only: the key itself belongs to the action.
void TfrmMain::AddMenuItem(QMenu* menu, const QString& caption, QAction* action)
{
    QString text = caption;
    if (!action->shortcut().isEmpty())
        text += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
    auto* item = menu->addAction(action->icon(), text);
    item->setCheckable(action->isCheckable());
    // The item mirrors the action's enabled and checked state now and on every later change of the
    // action.
    const auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setChecked(action->isChecked());
    };
    follow();
    connect(action, &QAction::changed, item, follow);
    // A checkable item toggles itself when clicked, so after triggering the action its checked
    // state is reset to the action's.
    connect(item, &QAction::triggered, action, [item, action] {
        action->trigger();
        item->setChecked(action->isChecked());
    });
}

void TfrmMain::CreateToolBar()
{
    ActionToolBar1 = addToolBar(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setMovable(false);
    ActionToolBar1->setFloatable(false);
    ActionToolBar1->setIconSize(QSize(16, 16));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActionToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Unlike the menu items, the tool bar takes the actions themselves, so its buttons show their
    // icons and icon texts.
    for (QAction* action : {acNew, acOpen, acSave, acSaveAs, acTranslateFrom, acHelp})
        ActionToolBar1->addAction(action);
    StyleBars();
}

// Both bars show the item under the mouse in a light cream and a pressed
// button in the button face colour.
void TfrmMain::StyleBars()
{
    const QColor highlight(247, 246, 238);
    QPalette menuPalette = ActionMainMenuBar1->palette();
    menuPalette.setColor(QPalette::Highlight, highlight);
    menuPalette.setColor(QPalette::HighlightedText, menuPalette.color(QPalette::WindowText));
    ActionMainMenuBar1->setPalette(menuPalette);
    ActionToolBar1->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px; }"
                       "QToolButton:hover { background: %1; border-color: palette(mid); }"
                       "QToolButton:pressed { background: palette(button); border-color: palette(dark); }")
            .arg(highlight.name()));
}

void TfrmMain::CreateStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Six fixed-width panels with key hints; the progress and later panels are added after these.
    const std::pair<const char*, int> panels[] = {
        {"F5: Previous Group", 110}, {"F6: Next Group", 100}, {"F7: Previous Empty", 110},
        {"F8: Next Empty", 100},     {"F4: Toggle Auto Grid Focus", 150}, {"F1: Help", 50},
    };
    for (const auto& [text, width] : panels)
        StatusBar1->addWidget(new TStatusPanel(QString::fromLatin1(text), width, StatusBar1));
}

void TfrmMain::ConnectTreeAndGrid()
{
    connect(tvGroups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { Guarded([&] { tvGroupsChange(current); }); });
    // Left-button releases on the tree's viewport reach tvGroupsClick even when the current item
    // stays the same, which currentItemChanged does not report.
    tvGroups->viewport()->installEventFilter(this);
    // The grid receives the handler's return value directly.
    sgMain->OnSelectCell = [this](int col, int row) { return sgMainSelectCell(col, row); };
    sgMain->OnDrawCell = [this](QPainter* painter, int col, int row, const QRect& rect) {
        Guarded([&] { sgMainDrawCell(painter, col, row, rect); });
    };
    sgMain->OnSetEditText = [this](int col, int row, const QString& text) {
        Guarded([&] { sgMainSetEditText(col, row, text); });
    };
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvGroups->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Guarded([&] { tvGroupsClick(); });
    // The event is always passed on; the filter never consumes it.
    return QMainWindow::eventFilter(watched, event);
}
