// The translation memory in the main window: the suggestions panel with its
// consistency note for the current row, filling the memory in the background
// from the reference's language folder and each saved translation, and Fill
// From Memory.
#include "editor/UMain.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "editor/UMemoryState.h"
#include "editor/UStringGridEx.h"
#include "exchange/UExchangeUnits.h"
#include "memory/UMemoryDatabase.h"
#include "memory/UMemoryLanguages.h"
#include "memory/UMemoryStore.h"
#include "memory/UPretranslate.h"
#include "session/UTranslationSession.h"
#include "settings/UUserFolders.h"
#include "ui/UDialogs.h"
#include "ui/UStatusPanel.h"
#include "ui/USuggestionsPanel.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The step name used when Fill From Memory hands the filled table to the session.
const QString FillStep = QStringLiteral("Fill From Memory");

// The panel's width when it first shows beside the grid.
constexpr int PanelWidth = 300;

// The wait cursor for as long as it lives.
class TWaitCursor {
public:
    // The constructor sets the override cursor and the destructor restores it. A scope left by an
    // exception therefore restores the cursor too.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is deleted so that each override is restored exactly once.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The row's own text as its file was last saved is no suggestion for it,
// unless other files hold the same translation.
std::vector<TSuggestion> WithoutOwnRow(const std::vector<TSuggestion>& suggestions, const QString& file,
                                       const QString& id)
{
    std::vector<TSuggestion> others;
    // A suggestion is dropped only when all four hold: it comes from a language file, has no other
    // origins, has this row's id, and comes from this very file. This file's own "Save" row with
    // OtherOrigins 0 is dropped, but with OtherOrigins 1 it is kept.
    for (const TSuggestion& suggestion : suggestions)
        if (suggestion.Kind != TOriginKind::LanguageFile || suggestion.OtherOrigins > 0 || suggestion.Id != id
            || suggestion.Origin != file)
            others.push_back(suggestion);
    return others;
}

} // namespace

void TfrmMain::CreateMemoryDisplay()
{
    // The memory state, and with it the service, is built from MemoryFile before anything connects
    // to it.
    FMemoryState = std::make_unique<TMemoryState>(MemoryFile());

    SuggestionsPanel = new TSuggestionsPanel(this);
    SuggestionsPanel->setObjectName(QStringLiteral("SuggestionsPanel"));
    addDockWidget(Qt::RightDockWidgetArea, SuggestionsPanel);
    // The dock is given PanelWidth. The window then grows by that width plus the dock separator,
    // so the existing columns do not shrink.
    resizeDocks({SuggestionsPanel}, {PanelWidth}, Qt::Horizontal);
    // The panel comes beside the designed client area, which keeps its size:
    // the grid shows its three columns as before.
    resize(width() + PanelWidth + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this),
           height());

    const QString category = QStringLiteral("Translation");
    acShowSuggestions = SuggestionsPanel->toggleViewAction();
    acShowSuggestions->setText(QStringLiteral("Suggestions"));
    acShowSuggestions->setProperty("category", category);
    acShowSuggestions->setToolTip(QStringLiteral("Shows or hides the translation memory's suggestions"));
    acFillFromMemory = NewAction(QStringLiteral("Fill From Memory"), category,
                                 QStringLiteral("Fills every empty row whose reference text the memory holds"), {},
                                 -1, &TfrmMain::acFillFromMemoryExecute);
    // Ctrl+1 … Ctrl+9 (see EnableInsertKeys).
    for (int i = 0; i < SuggestionLimit; ++i) {
        // Each insert action belongs to ActionManager1 and is added to the window.
        auto* action = new QAction(QStringLiteral("Insert Suggestion %1").arg(i + 1), ActionManager1);
        action->setProperty("category", category);
        // Key_1 + i relies on Qt's digit key codes being consecutive: i = 0 gives Ctrl+1 and i = 8
        // gives Ctrl+9.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        // WindowShortcut lets the keys work anywhere in the window, the docks included. Each key
        // starts disabled until EnableInsertKeys sees suggestions.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
        // i is captured by value, so each action inserts its own index.
        connect(action, &QAction::triggered, this, [this, i] { Guarded([&] { InsertSuggestion(i); }); });
        acInsertSuggestion.append(action);
    }
    QMenu* menu = TranslationMenu();
    menu->addSeparator();
    AddMenuItem(menu, QStringLiteral("S&uggestions"), acShowSuggestions);
    AddMenuItem(menu, QStringLiteral("Fill From &Memory"), acFillFromMemory);

    // The memory status panel stays hidden until a fill starts or the memory turns out to be
    // unavailable. Stretch 1 lets it take the spare status bar width.
    MemoryPanel = new TStatusPanel(StatusBar1);
    MemoryPanel->setObjectName(QStringLiteral("MemoryPanel"));
    MemoryPanel->hide();
    StatusBar1->addWidget(MemoryPanel, 1);
    // Connections are made last, once the panel, the actions and the status panel all exist.
    ConnectMemory();
}

void TfrmMain::ConnectMemory()
{
    TMemoryService* service = &FMemoryState->Service;
    // The answer is matched against the text and id of the last request. AskSuggestions clears
    // both at its start, so an answer for a row left behind, or for a request never sent, is
    // dropped.
    connect(service, &TMemoryService::SuggestionsReady, this,
            [this](const QString& text, const QString& id, const std::vector<TSuggestion>& suggestions) {
                // An answer for a row the cursor has left is moot.
                if (text != FMemoryState->AskedText || id != FMemoryState->AskedId)
                    return;
                // Answered gates InsertSuggestion: Ctrl+digit only inserts once the current row's
                // own suggestions are shown.
                FMemoryState->Answered = true;
                SuggestionsPanel->ShowSuggestions(text,
                                                  WithoutOwnRow(suggestions, OriginPath(FSession->FilePath()), id));
            });
    connect(service, &TMemoryService::FillProgress, this, [this](int done, int total) {
        const QLocale locale;
        // The counts are formatted in the user's locale, with digit grouping. A shorter form such
        // as "Memory 3/40" is given for a narrow bar.
        MemoryPanel->setText(QStringLiteral("Memory: reading %1 of %2 files")
                                 .arg(locale.toString(done), locale.toString(total)));
        MemoryPanel->SetShorterTexts({QStringLiteral("Memory %1/%2").arg(done).arg(total)});
    });
    // After a fill the status is updated and the current row asks again, since the memory may now
    // hold more for it.
    connect(service, &TMemoryService::FillFinished, this, [this](const TFillReport& report) {
        Guarded([&] {
            ShowMemoryFilled(report);
            AskSuggestions();
        });
    });
    // The saved rows are in the memory now: the current row may have more.
    connect(service, &TMemoryService::TranslationAdded, this, [this] { Guarded([&] { AskSuggestions(); }); });
    connect(service, &TMemoryService::Unavailable, this, [this](const QString& message) {
        Guarded([&] {
            // The message is kept, so every later AskSuggestions shows it instead of asking the
            // service.
            FMemoryState->Unavailable = message;
            MemoryPanel->setText(QStringLiteral("Memory unavailable"));
            MemoryPanel->SetShorterTexts({});
            MemoryPanel->setToolTip(message);
            MemoryPanel->show();
            AskSuggestions();
        });
    });

    connect(FSession.get(), &TTranslationSession::TableReplaced, this, [this](TSessionTable table) {
        Guarded([&] {
            // A replaced reference or globalized table makes the consistency index stale. It is
            // cleared at once and rebuilt in the background from the session's shared tables; a
            // new To table keeps the index.
            if (table != TSessionTable::To) {
                FMemoryState->Consistency.Clear();
                FMemoryState->ConsistencyBuild.setFuture(
                    BuildConsistencyLater(FSession->SharedGlobalized(), FSession->SharedFrom()));
            }
            // Only a new reference refills the memory, since filling reads the reference's
            // language folder.
            if (table == TSessionTable::From)
                FillMemory();
            AskSuggestions();
            ShowConsistency();
        });
    });
    connect(&FMemoryState->ConsistencyBuild, &QFutureWatcher<TConsistencyIndex>::finished, this, [this] {
        Guarded([&] {
            // setFuture switches the watcher to the newest build, so a build that was replaced
            // never delivers its result here.
            FMemoryState->Consistency = FMemoryState->ConsistencyBuild.result();
            ShowConsistency();
        });
    });
    // An edit to the translation can change which rows with the same text now differ from this
    // one.
    connect(FSession.get(), &TTranslationSession::EntryChanged, this, [this] { Guarded([&] { ShowConsistency(); }); });
    // The view opens the editor on the new cell before this runs.
    connect(sgMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        Guarded([&] {
            AskSuggestions();
            ShowConsistency();
        });
    });

    connect(SuggestionsPanel, &TSuggestionsPanel::InsertRequested, this,
            [this](int index) { Guarded([&] { InsertSuggestion(index); }); });
    connect(SuggestionsPanel, &TSuggestionsPanel::GotoRequested, this, [this](TRowPos row) {
        // The panel reports a group index, which is turned into its name because GotoEntry selects
        // the group by name.
        Guarded([&] { GotoEntry(FSession->Groups().GroupName(row.Group), row.Index); });
    });
    // The panel's count of suggestions decides how many Ctrl+digit actions are enabled.
    connect(SuggestionsPanel, &TSuggestionsPanel::CountChanged, this, &TfrmMain::EnableInsertKeys);
    // A hidden panel asks nothing; shown again, it catches up.
    connect(SuggestionsPanel, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            Guarded([&] { AskSuggestions(); });
    });
}

std::optional<TGridRow> TfrmMain::MemoryRow() const
{
    const TRowPos row = CursorRow();
    // A negative index or a group beyond the session's count gives no row, and callers then show
    // nothing.
    if (row.Group < 0 || row.Index < 0 || row.Group >= FSession->Groups().GroupCount())
        return std::nullopt;
    // A group shows the entries of the first section of its name.
    return TGridRow{FSession->Groups().GroupsLike(row.Group).front(), row.Index};
}

void TfrmMain::FillMemory()
{
    // Without a reference path there is no language folder to read, and an unavailable service
    // reads nothing, so neither case starts a fill.
    if (FSession->FromPath().isEmpty() || !FMemoryState->Service.IsAvailable())
        return;
    // Fills counts the fills in flight. Each FillFinished lowers it in ShowMemoryFilled, so the
    // status changes only when the last one ends.
    ++FMemoryState->Fills;
    MemoryPanel->setText(QStringLiteral("Memory: reading the language folder"));
    MemoryPanel->SetShorterTexts({QStringLiteral("Memory…")});
    MemoryPanel->setToolTip({});
    MemoryPanel->show();
    FMemoryState->Service.FillFolder(FSession->FromPath(), FExtension);
}

void TfrmMain::ShowMemoryFilled(const TFillReport& report)
{
    // With two fills started, the first finish leaves 1 and returns. The second leaves 0 and shows
    // that fill's report.
    if (--FMemoryState->Fills > 0)
        return;
    // A fill with no problems hides the panel again.
    if (report.Problems.isEmpty()) {
        MemoryPanel->hide();
        return;
    }
    // Files the memory could not read stay in view until the next fill.
    MemoryPanel->setText(QStringLiteral("Memory: %1 file(s) not read").arg(report.Problems.size()));
    MemoryPanel->SetShorterTexts({});
    // The tooltip lists each file problem on its own line.
    MemoryPanel->setToolTip(report.Problems.join(u'\n'));
}

void TfrmMain::MemorizeTranslation()
{
    // The translation is added with its reference table and path, so without a reference nothing
    // is added.
    if (!FSession->FromPath().isEmpty())
        FMemoryState->Service.AddTranslation(FSession->From(), FSession->FromPath(), FSession->To(),
                                             FSession->FilePath(), FExtension);
}

QString TfrmMain::MemoryLanguagesNote() const
{
    // The checks run in order: first the reference path, then the translation's file name, whose
    // language LanguageOfFile reads. An empty result means both are there.
    if (FSession->FromPath().isEmpty())
        return QStringLiteral("Suggestions come from translations of the reference text: open a reference with "
                              "Translate From.");
    if (FSession->FileName().isEmpty())
        return QStringLiteral("Suggestions need the translation's language: open a translation, or save this one "
                              "under its language's name.");
    return {};
}

void TfrmMain::AskSuggestions()
{
    TMemoryState& memory = *FMemoryState;
    // The last request is cleared first, so even when this returns early, a late answer for the
    // previous row is dropped and insert stays off.
    memory.AskedText.clear();
    memory.AskedId.clear();
    memory.Answered = false;
    // A hidden panel asks nothing. visibilityChanged calls this again once the panel is shown.
    if (!SuggestionsPanel->isVisible()) {
        SuggestionsPanel->ShowNote({});
        return;
    }
    if (!memory.Unavailable.isEmpty()) {
        SuggestionsPanel->ShowNote(memory.Unavailable
                                   + QStringLiteral("\n\nThe editor works on without suggestions."));
        return;
    }
    // A missing reference or file name shows guidance rather than sending a request that could not
    // be answered.
    if (const QString note = MemoryLanguagesNote(); !note.isEmpty()) {
        SuggestionsPanel->ShowNote(note);
        return;
    }
    const std::optional<TGridRow> row = MemoryRow();
    if (!row) {
        SuggestionsPanel->ShowNote({});
        return;
    }
    const TStrStrings& globalized = FSession->Globalized();
    // The request uses the row's reference text, read through the globalized table from From. An
    // empty text ends with a note.
    const QString text = TextAt(globalized, FSession->From(), *row).toString();
    if (text.isEmpty()) {
        SuggestionsPanel->ShowNote(QStringLiteral("The reference has no text for this row."));
        return;
    }
    memory.AskedText = text;
    // The id is built from the globalized section and entry names. This is the same id
    // SuggestionsReady must echo and WithoutOwnRow compares.
    memory.AskedId = RowId(globalized.SectionName(row->Section), globalized.EntriesAt(row->Section).NameAt(row->Entry));
    // Both languages are set from the file names on each request, so a Save As under another
    // language's name takes effect on the next row.
    memory.Service.SetLanguages(LanguageOfFile(FSession->FromPath(), FExtension),
                                LanguageOfFile(FSession->FileName(), FExtension));
    // The panel keeps the last row's suggestions until the answer comes, so
    // that moving through the rows does not flicker; they are not this row's
    // to insert.
    EnableInsertKeys(0);
    // The answer comes back through SuggestionsReady, where it is matched against AskedText and
    // AskedId.
    memory.Service.Suggest(text, memory.AskedId);
}

void TfrmMain::EnableInsertKeys(int Count)
{
    // Actions whose index is below Count are enabled. Count 3 enables Ctrl+1 to Ctrl+3, and 0
    // disables them all.
    for (qsizetype i = 0; i < acInsertSuggestion.size(); ++i)
        acInsertSuggestion[i]->setEnabled(i < Count);
}

void TfrmMain::ShowConsistency()
{
    // With no row, the list stays empty and the panel's consistency part is cleared.
    std::vector<TDifferentRow> rows;
    if (const std::optional<TGridRow> row = MemoryRow()) {
        const TStrStrings& globalized = FSession->Globalized();
        // Each row with the same reference text but a different translation is listed with its
        // position, its id and that translation.
        for (const TConsistencyIndex::TDifferent& other :
             FMemoryState->Consistency.Differing(globalized, FSession->To(), *row))
            rows.push_back({{other.Row.Section, other.Row.Entry},
                            RowId(globalized.SectionName(other.Row.Section),
                                  globalized.EntriesAt(other.Row.Section).NameAt(other.Row.Entry)),
                            other.Translation});
    }
    SuggestionsPanel->ShowConsistency(rows);
}

void TfrmMain::InsertSuggestion(int Index)
{
    const TRowPos row = CursorRow();
    // Nothing is inserted before the current row's answer, for an index outside the panel's count,
    // or when the cursor is on no entry.
    if (!FMemoryState->Answered || Index < 0 || Index >= SuggestionsPanel->Count() || row.Group < 0
        || row.Index < 0)
        return;
    InsertIntoCell(SuggestionsPanel->Suggestion(Index).Translation, QStringLiteral("Insert Suggestion"));
}

void TfrmMain::acFillFromMemoryExecute()
{
    if (const QString note = MemoryLanguagesNote(); !note.isEmpty()) {
        MessageDlg(QStringLiteral("Fill From Memory needs a reference and the translation's language.\r\n\r\n")
                       + note,
                   TMsgDlgType::mtInformation, QMessageBox::Ok);
        return;
    }
    std::vector<TPretranslation> found;
    try {
        // The wait cursor lives inside the try, so it is restored before any error dialog appears.
        const TWaitCursor wait;
        // Fill opens its own database on the memory file rather than going through the background
        // service.
        TMemoryDatabase db(MemoryFile());
        found = Pretranslations(db, FSession->Globalized(), FSession->From(), FSession->To(),
                                LanguageOfFile(FSession->FromPath(), FExtension),
                                LanguageOfFile(FSession->FileName(), FExtension));
    } catch (const ELingridError& e) {
        MessageDlg(QStringLiteral("Could not read the translation memory:\r\n\r\n") + e.Message()
                       + QStringLiteral("\r\n\r\nNothing was filled."),
                   TMsgDlgType::mtError, QMessageBox::Ok);
        return;
    }
    // When nothing is found, the table and history stay untouched. Otherwise a clone is filled and
    // replaced as one step named FillStep, and SelectGroup refills the grid with it.
    if (!found.empty()) {
        std::unique_ptr<TStrStrings> filled = FSession->To().Clone();
        ApplyPretranslations(FSession->Globalized(), *filled, found);
        FSession->ReplaceTo(std::move(filled), FillStep);
        SelectGroup(FCurrentGroup);
    }
    // The count is formatted in the user's locale: 12 gives "12 empty row(s) filled from the
    // memory."
    QString text = found.empty() ? QStringLiteral("The memory has no translation of the same text for any empty row.")
                                 : QStringLiteral("%1 empty row(s) filled from the memory.")
                                       .arg(QLocale().toString(qsizetype(found.size())));
    // A fill still running means the memory is incomplete, so the message says that more rows may
    // match later.
    if (FMemoryState->Fills > 0)
        text += QStringLiteral("\r\n\r\nThe memory is still reading the language folder; more rows may match later.");
    MessageDlg(text, TMsgDlgType::mtInformation, QMessageBox::Ok);
}
