// The rows whose reference text changed since they were translated: an icon
// and a tooltip with the old and the new reference in the To cell, counts in
// the tree and the status bar, Next and Previous Changed, Mark as Up to Date
// and Compare Reference With. The session keeps the bases.
#include "basis/UWordDiff.h"
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UNearestRow.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "storage/UFileNames.h"
#include "ui/UDialogs.h"
#include "ui/UFileDialogs.h"
#include "ui/UMarkedText.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// The tree's column that shows how many rows of a group changed.
constexpr int ChangedColumn = 2;
// The same orange colours the icon's disc and the tree's counts, so the number in the tree reads
// as the same mark as the grid's icon.
const QColor ChangedColor(214, 110, 0);

// An orange disc with a white delta: unlike the checks' icons.
QIcon ChangedIcon()
{
    // A static local is built once, on the first call, and every later call returns that same icon
    // without painting again.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ChangedColor);
        // A 30-pixel disc in the 32-pixel pixmap leaves a 1-pixel transparent edge on each side so
        // the antialiased rim is not cut off.
        painter.drawEllipse(QRect(1, 1, 30, 30));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF{QPointF(16, 7), QPointF(26, 24), QPointF(6, 24)});
        painter.setBrush(ChangedColor);
        // A smaller orange triangle inside the white one leaves only a white outline, so the delta
        // reads as hollow.
        painter.drawPolygon(QPolygonF{QPointF(16, 13), QPointF(21, 21), QPointF(11, 21)});
        return QIcon(pixmap);
    }();
    return icon;
}

QString RowsChanged(qint64 count)
{
    // The count is grouped by the default locale, for example 1234 becomes "1,234 rows changed in
    // the reference" in an English locale. Only exactly 1 takes the singular, so zero reads "0
    // rows".
    return QLocale().toString(count) + (count == 1 ? QStringLiteral(" row changed in the reference")
                                                   : QStringLiteral(" rows changed in the reference"));
}

} // namespace

void TfrmMain::CreateChangedDisplay()
{
    const QString category = QStringLiteral("Translation");
    acOnlyChanged = NewAction(QStringLiteral("Only Changed"), category,
                              QStringLiteral("Shows only rows whose reference text changed since they were translated"),
                              {}, -1, &TfrmMain::acOnlyChangedExecute);
    // Only Changed is a toggle; its handler just re-applies the filter, and the action keeps the
    // checked state.
    acOnlyChanged->setCheckable(true);
    acNextChanged = NewAction(QStringLiteral("Next Changed"), category,
                              QStringLiteral("Goes to the next row whose reference text changed"),
                              Qt::SHIFT | Qt::Key_F8, -1, &TfrmMain::acNextChangedExecute);
    acPreviousChanged = NewAction(QStringLiteral("Previous Changed"), category,
                                  QStringLiteral("Goes to the previous row whose reference text changed"),
                                  Qt::SHIFT | Qt::Key_F7, -1, &TfrmMain::acPreviousChangedExecute);
    acMarkUpToDate = NewAction(QStringLiteral("Mark as Up to Date"), category,
                               QStringLiteral("Accepts the translation for the reference text as it is now"),
                               Qt::CTRL | Qt::Key_K, -1, &TfrmMain::acMarkUpToDateExecute);
    acCompareReference = NewAction(QStringLiteral("Compare Reference With..."), category,
                                   QStringLiteral("Shows the rows whose reference text differs from an older "
                                                  "reference file"),
                                   {}, -1, &TfrmMain::acCompareReferenceExecute);
    QMenu* menu = TranslationMenu();
    AddMenuItem(menu, QStringLiteral("Only C&hanged"), acOnlyChanged);
    AddMenuItem(menu, QStringLiteral("Ne&xt Changed"), acNextChanged);
    AddMenuItem(menu, QStringLiteral("Pre&vious Changed"), acPreviousChanged);
    AddMenuItem(menu, QStringLiteral("&Mark as Up to Date"), acMarkUpToDate);
    AddMenuItem(menu, QStringLiteral("Compare Reference &With..."), acCompareReference);

    // The tree gets one more column so that index ChangedColumn exists before its section is sized
    // or hidden.
    tvGroups->setColumnCount(ChangedColumn + 1);
    tvGroups->header()->setSectionResizeMode(ChangedColumn, QHeaderView::Fixed);
    ChangedPanel = new TStatusPanel(StatusBar1);
    ChangedPanel->setObjectName(QStringLiteral("ChangedPanel"));
    ChangedPanel->setToolTip(QStringLiteral("Translated rows whose reference text changed since; Shift+F8 goes to "
                                            "the next"));
    // A stretch of 1 lets the panel share the status bar's spare room; it stays hidden until
    // ShowChangedCount finds a changed row.
    StatusBar1->addWidget(ChangedPanel, 1);
    ChangedPanel->hide();
}

void TfrmMain::ShowGroupChanged(int Group)
{
    QTreeWidgetItem* item = tvGroups->topLevelItem(Group);
    // topLevelItem returns null for an index outside the tree. The GroupCount check also covers a
    // tree that has more items than the session has groups.
    if (!item || !ChangedPanel || Group >= int(FSession->Groups().GroupCount()))
        return;
    const int changed = FSession->Basis().GroupChanged(Group);
    // The number alone, in the changed rows' colour: the names need the room an icon would take.
    item->setText(ChangedColumn, changed > 0 ? QLocale().toString(changed) : QString());
    // Colour and alignment are set even when the text is empty, so the cell is ready once a count
    // appears.
    item->setForeground(ChangedColumn, ChangedColor);
    item->setTextAlignment(ChangedColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(ChangedColumn, changed > 0 ? RowsChanged(changed) : QString());
}

void TfrmMain::ShowChangedCount()
{
    if (!ChangedPanel)
        return;
    // The status-bar total is recomputed from the session's basis each time, not summed from the
    // groups' cells.
    const qint64 changed = FSession->Basis().Changed();
    ChangedPanel->setText(RowsChanged(changed));
    ChangedPanel->SetShorterTexts({QLocale().toString(changed) + QStringLiteral(" changed")});
    ChangedPanel->setHidden(changed == 0);
    // The tree's column takes room only while there is something to count.
    tvGroups->setColumnHidden(ChangedColumn, changed == 0);
    // This runs on every refresh, but FitTreeToChangedColumn moves the splitter only when the
    // column's shown state or width has changed.
    FitTreeToChangedColumn(changed > 0);
}

void TfrmMain::FitTreeToChangedColumn(bool shown)
{
    // As wide as the largest count a group can show, with the style's text margins.
    const int margin = tvGroups->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tvGroups) + 1;
    // The width is measured and the section resized even while the column is hidden, so it is
    // already sized when it shows again.
    const int width = WidestCountWidth() + 2 * margin;
    tvGroups->header()->resizeSection(ChangedColumn, width);
    const int growth = shown ? width : 0;
    // FTreeGrowth holds how much the tree has been widened so far; an unchanged value means the
    // splitter is already right.
    if (growth == FTreeGrowth)
        return;
    QList<int> sizes = Splitter1->sizes();
    // Only the difference is moved between the panes. For example, growth 40 with FTreeGrowth 0
    // widens the tree by 40 and narrows the other pane by 40; hiding later gives 0 - 40, which
    // returns the 40.
    sizes[0] += growth - FTreeGrowth;
    sizes[1] -= growth - FTreeGrowth;
    Splitter1->setSizes(sizes);
    FTreeGrowth = growth;
}

// The mark for a row in the shown group: an empty QVariant when the row is unchanged, the tooltip
// HTML for ToolTipRole, and the icon for every other role asked.
QVariant TfrmMain::ChangedMarks(int Entry, int Role) const
{
    if (!FSession || !FCurrentGroup || Entry < 0)
        return {};
    // The group number comes from the current item's position in the tree, and Entry is the row
    // within that group.
    const TRowPos row{tvGroups->indexOfTopLevelItem(FCurrentGroup), Entry};
    if (row.Group >= FSession->Groups().GroupCount() || !FSession->Basis().IsChanged(row))
        return {};
    if (Role != Qt::ToolTipRole)
        return ChangedIcon();
    const TGroupRows& groups = FSession->Groups();
    const QString was = FSession->Basis().BasisText(row); // null when the record's texts are lost
    // The current reference text is looked up by group name and by the entry's name, in the
    // reference the session loaded.
    const QString now = FSession->From().GetValue(groups.GroupName(row.Group), groups.Names(row.Group).NameAt(Entry));
    // The word diff gives Removed spans in the old text and Added spans in the new one; each is
    // marked in its own half of the table.
    const TWordDiff diff = DiffWords(was, now);
    // When the old text is null there is nothing to compare against, so the new text is shown
    // without marks.
    return QStringLiteral("<b>The reference text changed since this row was translated.</b>"
                          "<table><tr><td>Was:</td><td>%1</td></tr><tr><td>Now:</td><td>%2</td></tr></table>"
                          "<i>Ctrl+K marks the translation as up to date.</i>")
        .arg(was.isNull() ? QStringLiteral("<i>not known: the record of reference texts lost it</i>")
                          : MarkedHtml(was, diff.Removed, TTextMark::Removed),
             MarkedHtml(now, was.isNull() ? QList<TTextSpan>() : diff.Added, TTextMark::Added));
}

void TfrmMain::acOnlyChangedExecute()
{
    ApplyFilter();
}

void TfrmMain::acNextChangedExecute()
{
    GotoNearestChanged(TSearchDirection::Forward);
}

void TfrmMain::acPreviousChangedExecute()
{
    GotoNearestChanged(TSearchDirection::Backward);
}

void TfrmMain::GotoNearestChanged(TSearchDirection direction)
{
    // With no group selected there is no cursor row to search from.
    if (!FCurrentGroup)
        return;
    const TReferenceBasis& basis = FSession->Basis();
    // GotoNearestShown calls the lambda first from the cursor row and then from each row it finds,
    // skipping rows the filter hides. It gives the message when FindChanged returns nothing.
    GotoNearestShown(
        *this, [&](TRowPos from) { return basis.FindChanged(from, direction); },
        direction == TSearchDirection::Forward ? QStringLiteral("No forward changed row found.")
                                               : QStringLiteral("No backward changed row found."));
}

void TfrmMain::acMarkUpToDateExecute()
{
    const TRowPos row = CursorRow();
    // A negative group or index means the cursor is on no row. Ctrl+K on a row that has not
    // changed does nothing.
    if (row.Group >= 0 && row.Index >= 0 && FSession->Basis().IsChanged(row))
        FSession->MarkUpToDate({row});
}

void TfrmMain::acCompareReferenceExecute()
{
    // The dialog opens in the expanded folder, filtered to the translation extension. Cancelling
    // leaves the comparison as it was.
    if (dlgOpen->Execute(ToFileSystemPath(ExpandPath(FFolder)), TranslationFilter(FExtension)))
        CompareReference(dlgOpen->FileName());
}

void TfrmMain::CompareReference(const QString& path)
{
    FSession->CompareReferenceWith(path);
    const qint64 changed = FSession->Basis().Changed();
    // Only an empty result gets a message, naming just the file part of the path.
    if (changed == 0)
        MessageDlg(QStringLiteral("No translated row has a reference text that differs from %1.").arg(FileNamePart(path)),
                   TMsgDlgType::mtInformation, QMessageBox::Ok);
}
