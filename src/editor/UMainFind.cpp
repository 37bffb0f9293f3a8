// The main window's find bar, row filter and Go to ID.
#include "data/UStrStrings.h"
#include "editor/UFindState.h"
#include "editor/UGridModel.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"
#include "ui/UFindBar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How long a slice of counting may hold the event loop, so that typing and
// Esc answer at once.
constexpr qint64 CountSliceMs = 15;

} // namespace

// The cursor as a pair: the current group's index among the tree's top-level items, and the grid's
// current entry. With no current group, indexOfTopLevelItem yields -1.
TRowPos TfrmMain::CursorRow() const
{
    return {tvGroups->indexOfTopLevelItem(FCurrentGroup), sgMain->CurrentEntry()};
}

// Finds the group by the text in column 0 of the top-level items, and the first match wins if
// names repeat. The tree index is passed to the filter. When no item has that name, nullptr is
// returned.
const std::vector<int>* TfrmMain::ShownRows(const QString& GroupName) const
{
    for (int g = 0; g < tvGroups->topLevelItemCount(); ++g)
        if (tvGroups->topLevelItem(g)->text(0) == GroupName)
            return FFind->Filter.ShownRows(g);
    return nullptr;
}

// Created on the first call and reused afterwards. It is inserted right after the genre menu's
// entry in the menu bar. When that menu is missing or is the last entry, it is appended at the
// end.
QMenu* TfrmMain::TranslationMenu()
{
    if (!FTranslationMenu) {
        FTranslationMenu = new QMenu(QStringLiteral("&Translation"), ActionMainMenuBar1);
        const QList<QAction*> items = ActionMainMenuBar1->actions();
        const qsizetype genre = items.indexOf(GenreMenu->menuAction());
        if (genre >= 0 && genre + 1 < items.size())
            ActionMainMenuBar1->insertMenu(items[genre + 1], FTranslationMenu);
        else
            ActionMainMenuBar1->addMenu(FTranslationMenu);
    }
    return FTranslationMenu;
}

void TfrmMain::CreateFindActions()
{
    // FFind must exist before the connections below, because the count timer and the match marks
    // live inside it.
    FFind = std::make_unique<TFindState>();
    const QString category = QStringLiteral("Translation");
    acFind = NewAction(QStringLiteral("Find..."), category, QStringLiteral("Finds text in the IDs and translations"),
                       Qt::CTRL | Qt::Key_F, -1, &TfrmMain::acFindExecute);
    acFindNext = NewAction(QStringLiteral("Find Next"), category, {}, Qt::Key_F3, -1, &TfrmMain::acFindNextExecute);
    acFindPrevious = NewAction(QStringLiteral("Find Previous"), category, {}, Qt::SHIFT | Qt::Key_F3, -1,
                               &TfrmMain::acFindPreviousExecute);
    acGotoId = NewAction(QStringLiteral("Go to ID..."), category, QStringLiteral("Goes to an entry by its ID"),
                         Qt::CTRL | Qt::Key_G, -1, &TfrmMain::acGotoIdExecute);
    acOnlyEmpty = NewAction(QStringLiteral("Only Empty"), category, QStringLiteral("Shows only untranslated rows"), {},
                            -1, &TfrmMain::acOnlyEmptyExecute);
    acOnlyEmpty->setCheckable(true);
    QMenu* menu = TranslationMenu();
    AddMenuItem(menu, QStringLiteral("&Find..."), acFind);
    AddMenuItem(menu, QStringLiteral("Find &Next"), acFindNext);
    AddMenuItem(menu, QStringLiteral("Find &Previous"), acFindPrevious);
    AddMenuItem(menu, QStringLiteral("&Go to ID..."), acGotoId);
    AddMenuItem(menu, QStringLiteral("Only &Empty"), acOnlyEmpty);

    // The bar goes below the grid, across the window.
    FindBar = new TFindBar(this);
    FindBar->hide();
    // The grid's central widget moves into a new container with no margins or spacing. The grid
    // takes all stretch, and the hidden bar sits beneath it at its own height.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(takeCentralWidget(), 1);
    layout->addWidget(FindBar);
    setCentralWidget(client);

    connect(FindBar, &TFindBar::FindNextRequested, this, [this] { Guarded([&] { acFindNextExecute(); }); });
    connect(FindBar, &TFindBar::FindPreviousRequested, this, [this] { Guarded([&] { acFindPreviousExecute(); }); });
    // A changed search text clears the note. With the bar's filter button on, the filter is
    // rebuilt; otherwise only the count restarts. ApplyFilter also ends in RestartFindCount, so
    // the count restarts either way.
    connect(FindBar, &TFindBar::SearchChanged, this, [this] {
        Guarded([&] {
            FindBar->ShowNote({});
            if (FindBar->FilterButton->isChecked())
                ApplyFilter();
            else
                RestartFindCount();
        });
    });
    connect(FindBar, &TFindBar::FilterChanged, this, [this] { Guarded([&] { ApplyFilter(); }); });
    // The bar's Only Empty button triggers the action itself, so button and menu item both run
    // acOnlyEmptyExecute.
    connect(FindBar->OnlyEmptyButton, &QToolButton::clicked, acOnlyEmpty, &QAction::trigger);
    connect(FindBar, &TFindBar::GotoRequested, this, [this](const QString& id) { Guarded([&] { GotoId(id); }); });
    connect(FindBar, &TFindBar::CloseRequested, this, [this] { Guarded([&] { CloseFindBar(); }); });
    // Single-shot on purpose: StepFindCount rearms it while counting is unfinished, so counting
    // proceeds in slices between events.
    FFind->CountTimer.setSingleShot(true);
    connect(&FFind->CountTimer, &QTimer::timeout, this, [this] { Guarded([&] { StepFindCount(); }); });
    // MatchMarks is a plain pointer into FFind and stays valid only while FFind owns Marks.
    FFind->Marks = std::make_unique<TWindowMatchMarks>(*FFind, sgMain, FindBar);
    MatchMarks = FFind->Marks.get();
}

void TfrmMain::acFindExecute()
{
    FindBar->OpenFind();
}

void TfrmMain::acFindNextExecute()
{
    FindMatch(TSearchDirection::Forward);
}

void TfrmMain::acFindPreviousExecute()
{
    FindMatch(TSearchDirection::Backward);
}

// To the next (previous) match from the grid's cursor. The focus stays where
// it is, so that Enter in the field goes on.
void TfrmMain::FindMatch(TSearchDirection direction)
{
    // Find Next or Previous with an empty search field opens the find bar instead of searching.
    if (FindBar->FindEdit->text().isEmpty()) {
        FindBar->OpenFind();
        return;
    }
    if (!FCurrentGroup)
        return;
    const TSearchTables tables = FSession->SearchTables();
    const auto found = ::FindMatch(tables, FFind->Filter, CursorRow(), direction, FSession->Matches(), FFind->Matcher,
                                   FFind->Columns);
    // The note is set before the cost check, so a wrapped search still says so even when the
    // result is rejected below.
    FindBar->ShowNote(found && found->Wrapped ? QStringLiteral("Search wrapped") : QString());
    // When the matcher gave up as too costly, the bar says so and the cursor does not move.
    if (FFind->Matcher.TooCostly()) {
        FindBar->ShowTooCostly();
        return;
    }
    // No match shows a count of 0 of 0 as final.
    if (!found) {
        FindBar->ShowCount(0, 0, true);
        return;
    }
    // The focused widget is taken before GotoEntry and restored only if it lay inside the find
    // bar.
    QWidget* focus = focusWidget();
    GotoEntry(tables.GroupName(found->Row.Group), found->Row.Index);
    if (focus && FindBar->isAncestorOf(focus))
        focus->setFocus();
    // The place and total come from the background counter, which may still be running. Done tells
    // the bar whether the total is final.
    FindBar->ShowCount(FFind->Counter.PlaceOf(found->Row), FFind->Counter.Count(), FFind->Counter.Done());
}

void TfrmMain::acGotoIdExecute()
{
    // The completion list is built once, from each section name, a slash and each entry name of
    // the globalized file. For example, section Main with entry Caption gives "Main/Caption".
    if (!FFind->CompletionsBuilt) {
        QStringList ids;
        const TStrStrings& globalized = FSession->Globalized();
        for (int s = 0; s < globalized.SectionCount(); ++s) {
            const TEntryList& entries = globalized.EntriesAt(s);
            const QString prefix = globalized.SectionName(s) + u'/';
            for (int i = 0; i < entries.Count(); ++i)
                ids.append(prefix + entries.NameViewAt(i).toString());
        }
        FindBar->SetGotoCompletions(ids);
        FFind->CompletionsBuilt = true;
    }
    FindBar->OpenGoto();
}

void TfrmMain::GotoId(const QString& Id)
{
    const TSearchTables tables = FSession->SearchTables();
    const auto row = FindId(tables, Id);
    // An unknown ID leaves the cursor and filters alone and shows the note through the bar's
    // second argument.
    if (!row) {
        FindBar->ShowNote(QStringLiteral("No ID \"%1\"").arg(Id), true);
        return;
    }
    FindBar->ShowNote({});
    // A filtered-out row can only be reached with the filters off.
    if (!FFind->Filter.RowShown(tables, *row)) {
        // Every row filter and the text filter are switched off, then ApplyFilter clears the
        // filter so the row becomes visible.
        acOnlyEmpty->setChecked(false);
        acOnlyProblems->setChecked(false);
        acOnlyChanged->setChecked(false);
        FindBar->FilterButton->setChecked(false);
        ApplyFilter();
    }
    GotoEntry(tables.GroupName(row->Group), row->Index);
}

void TfrmMain::CloseFindBar()
{
    FindBar->hide();
    sgMain->setFocus();
}

void TfrmMain::acOnlyEmptyExecute()
{
    // Keeps the bar's button in step with the action, whichever of the two was clicked.
    FindBar->OnlyEmptyButton->setChecked(acOnlyEmpty->isChecked());
    ApplyFilter();
}

void TfrmMain::ApplyFilter()
{
    // Matcher and columns are read from the bar again, so the filter uses the search as it stands
    // now.
    FFind->Matcher = TTextMatcher(FindBar->Options());
    FFind->Columns = FindBar->Columns();
    // Text filters only when the filter button is on and there is a pattern; an empty field never
    // hides rows.
    const bool byText = FindBar->FilterButton->isChecked() && !FFind->Matcher.IsEmpty();
    const TSearchTables tables = FSession->SearchTables();
    const TRowTest keep = FilterTest();
    // The filter is built only when some criterion applies; with none, it is cleared and every row
    // shows.
    if (acOnlyEmpty->isChecked() || byText || keep)
        FFind->Filter.Build(tables, acOnlyEmpty->isChecked(), byText ? &FFind->Matcher : nullptr, FFind->Columns,
                            keep);
    else
        FFind->Filter.Clear();
    // The tree shows only the groups with rows left; the current one stays
    // when it has some.
    const TRowPos at = CursorRow();
    // The first group that still has rows, used when the current group is now hidden.
    QTreeWidgetItem* first = nullptr;
    for (int g = 0; g < tvGroups->topLevelItemCount(); ++g) {
        const bool shown = FFind->Filter.ShownCount(tables, g) > 0;
        tvGroups->topLevelItem(g)->setHidden(!shown);
        if (shown && !first)
            first = tvGroups->topLevelItem(g);
    }
    // A visible current group is selected again, with the old entry refocused in column 2. If the
    // current group is hidden, the first shown group is selected. When every group is hidden, the
    // current group's grid is refilled.
    if (FCurrentGroup && !FCurrentGroup->isHidden()) {
        SelectGroup(FCurrentGroup);
        if (at.Index >= 0)
            sgMain->FocusEntry(2, at.Index);
    } else if (first) {
        SelectGroup(first);
    } else if (FCurrentGroup) {
        FillGrid(FCurrentGroup->text(0));
    }
    RestartFindCount();
}

void TfrmMain::RestartFindCount()
{
    // The counter restarts at 0 of 0, marked final only when there is no pattern. With a pattern,
    // start(0) runs StepFindCount on the next pass of the event loop.
    FFind->Matcher = TTextMatcher(FindBar->Options());
    FFind->Columns = FindBar->Columns();
    FindBar->ShowPatternError(FFind->Matcher.ErrorText());
    FFind->Counter.Restart();
    FindBar->ShowCount(0, 0, FFind->Matcher.IsEmpty());
    if (!FFind->Matcher.IsEmpty())
        FFind->CountTimer.start(0);
}

void TfrmMain::StepFindCount()
{
    const TSearchTables tables = FSession->SearchTables();
    QElapsedTimer slice;
    slice.start();
    // Step counts until the callback reports that the CountSliceMs slice has run out. When it
    // returns false, counting is unfinished: the partial total is shown as not final and the timer
    // is rearmed for the next slice.
    if (!FFind->Counter.Step(tables, FFind->Filter, FSession->Matches(), FFind->Matcher, FFind->Columns,
                             [&] { return !slice.hasExpired(CountSliceMs); })) {
        FindBar->ShowCount(0, FFind->Counter.Count(), false);
        FFind->CountTimer.start(0);
        return;
    }
    // Once counting finishes, the bar shows either that the pattern was too costly, or the
    // cursor's place among the final total.
    if (FFind->Matcher.TooCostly())
        FindBar->ShowTooCostly();
    else
        FindBar->ShowCount(FFind->Counter.PlaceOf(CursorRow()), FFind->Counter.Count(), true);
}

// Next and Previous Empty while a filter hides rows: only shown rows count.
void TfrmMain::GotoNearestShownEmpty(TSearchDirection direction)
{
    const TSearchTables tables = FSession->SearchTables();
    const auto found = FindRow(tables, FFind->Filter, CursorRow(), direction, false,
                               [&](TRowPos row) { return tables.TranslationEmpty(row); });
    // With no shown empty row in that direction, ReportNoEmpty gets the direction as its integer
    // value.
    if (found)
        GotoEntry(tables.GroupName(found->Row.Group), found->Row.Index);
    else
        ReportNoEmpty(int(direction));
}
