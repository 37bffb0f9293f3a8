// Replace and Replace All in the find bar: Translate To only, with the find
// field's options, in the rows the filter shows.
#include "data/UStrStrings.h"
#include "editor/UFindState.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "find/UReplacePreview.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"
#include "ui/UFindBar.h"
#include "ui/UReplacePreviewDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

// The replacer of the bar's texts and options, or its error shown in the bar.
std::optional<TTextReplacer> BarReplacer(TFindBar* bar)
{
    // The replacer is built from the bar's current options and the text in its replace field.
    TTextReplacer replacer(bar->Options(), bar->ReplaceEdit->text());
    if (!replacer.IsValid()) {
        // An invalid replacer is reported in the bar as an error, with the second argument set to
        // true.
        bar->ShowNote(replacer.ErrorText(), true);
        return std::nullopt;
    }
    if (replacer.Matcher().IsEmpty()) {
        // With nothing to search for, the find bar is opened instead of replacing anything.
        bar->OpenFind();
        return std::nullopt;
    }
    return replacer;
}

} // namespace

void TfrmMain::CreateReplace()
{
    acReplace = NewAction(QStringLiteral("Replace..."), QStringLiteral("Translation"),
                          QStringLiteral("Replaces text in the translations"), Qt::CTRL | Qt::Key_H, -1,
                          &TfrmMain::acReplaceExecute);
    // The Translation menu item and the Ctrl+H shortcut both only open the bar in replace mode;
    // the replacing itself starts from the bar's signals.
    AddMenuItem(TranslationMenu(), QStringLiteral("Re&place..."), acReplace);
    connect(FindBar, &TFindBar::ReplaceRequested, this, [this] { Guarded([&] { ReplaceOne(); }); });
    connect(FindBar, &TFindBar::ReplaceAllRequested, this, [this] { Guarded([&] { ReplaceAll(); }); });
}

void TfrmMain::acReplaceExecute()
{
    FindBar->OpenReplace();
}

void TfrmMain::ReplaceOne()
{
    const std::optional<TTextReplacer> replacer = BarReplacer(FindBar);
    // A current group is required because the replace works at the grid's cursor row.
    if (!replacer || !FCurrentGroup)
        return;
    // The insert puts the focus into the cell; it comes back to the bar.
    QWidget* focus = focusWidget();
    const TSearchTables tables = FSession->SearchTables();
    const TRowPos row = CursorRow();
    // The cursor's cell is changed only when the cursor is on an entry (Index >= 0) and the filter
    // shows that row.
    if (row.Index >= 0 && FFind->Filter.RowShown(tables, row)) {
        const QString before = tables.Texts(row).Translation.toString();
        // Every match inside the one cell is replaced, and the cell is written only when its text
        // actually changes.
        const std::optional<TReplacement> after = replacer->ReplaceAll(before);
        if (after && after->Text != before)
            InsertIntoCell(after->Text, QStringLiteral("Replace"));
    }
    TMatchCache matches; // a search of its own, Translate To alone
    const auto found
        = ::FindMatch(tables, FFind->Filter, row, TSearchDirection::Forward, matches, replacer->Matcher(), fcTo);
    // The cost check runs after the search, because only the search can show that the pattern
    // became too costly.
    if (replacer->Matcher().TooCostly()) {
        FindBar->ShowTooCostly();
        return;
    }
    // An empty note clears any earlier message when the next match was found without wrapping.
    FindBar->ShowNote(!found ? QStringLiteral("No more matches in Translate To")
                      : found->Wrapped ? QStringLiteral("Search wrapped")
                                       : QString());
    // When there is no further match, the view stays on the row that was just edited.
    ShowStep(found ? found->Row : row);
    if (focus && FindBar->isAncestorOf(focus))
        focus->setFocus();
}

void TfrmMain::ReplaceAll()
{
    const std::optional<TTextReplacer> replacer = BarReplacer(FindBar);
    if (!replacer)
        return;
    const TSearchTables tables = FSession->SearchTables();
    const std::vector<TReplaceRow> rows
        = PreviewReplaceAll(tables, FFind->Filter, *replacer, FSession->Problems().Disabled());
    if (replacer->Matcher().TooCostly()) {
        FindBar->ShowTooCostly();
        return;
    }
    if (rows.empty()) {
        FindBar->ShowNote(QStringLiteral("Nothing to replace in Translate To"), true);
        return;
    }
    const TGroupRows& groups = FSession->Groups();
    // Each preview row is identified as "group/name", using the same group and name that SetValue
    // writes below.
    const auto rowId = [&groups](TRowPos row) {
        return groups.GroupName(row.Group) + u'/' + groups.Names(row.Group).NameAt(row.Index);
    };
    TReplacePreviewDialog preview(rows, rowId, *replacer, this);
    if (preview.exec() != QDialog::Accepted)
        return;
    const std::vector<bool>& ticked = preview.Ticked();
    // The ticked replacements are applied to a copy, which then replaces the translation in a
    // single ReplaceTo call.
    auto table = FSession->To().Clone();
    int replaced = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!ticked[r])
            continue;
        table->SetValue(groups.GroupName(rows[r].Row.Group), groups.Names(rows[r].Row.Group).NameAt(rows[r].Row.Index),
                        rows[r].After);
        ++replaced;
    }
    // If the user leaves every row unticked and accepts, nothing is replaced.
    if (replaced == 0)
        return;
    // The cursor row is read before the table is swapped, so that it can be shown again
    // afterwards.
    const TRowPos at = CursorRow();
    FSession->ReplaceTo(std::move(table), QStringLiteral("Replace All"));
    // For example, three ticked rows show "Replaced in 3 rows", while a single row gets the
    // singular text.
    FindBar->ShowNote(replaced == 1 ? QStringLiteral("Replaced in 1 row") : QStringLiteral("Replaced in %1 rows").arg(replaced));
    ShowStep(at);
}
