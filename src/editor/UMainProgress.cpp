// How much is left: empty counts in the group tree, the translated share in
// the status bar, both kept by the progress index.
#include "editor/UMain.h"

#include "data/UStrStrings.h"
#include "editor/UFindState.h"
#include "ui/UStatusPanel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// The tree's column that shows how many entries of a group are empty.
constexpr int CountColumn = 1;

// Counts and the check mark sit at the right edge of their column.
class TCountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->decorationAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

    // A group that holds errors gets a red dot at the cell's left edge.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(TfrmMain::GroupErrorsRole).toBool())
            return;
        const int size = std::max(4, option.rect.height() / 3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(210, 30, 30));
        painter->drawEllipse(QRect(option.rect.left() + 2, option.rect.center().y() - size / 2, size, size));
        painter->restore();
    }
};

// A green check mark, drawn rather than loaded: it needs no image file.
QIcon CheckMarkIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 150, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)});
    return QIcon(pixmap);
}

} // namespace

void TfrmMain::CreateProgressDisplay()
{
    FDoneIcon = CheckMarkIcon();
    tvGroups->setColumnCount(2);
    tvGroups->setItemDelegateForColumn(CountColumn, new TCountDelegate(tvGroups));
    QHeaderView* header = tvGroups->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(CountColumn, QHeaderView::Fixed);

    ProgressPanel = new TStatusPanel(StatusBar1);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    StatusBar1->addWidget(ProgressPanel, 2);
}

void TfrmMain::RebuildProgress()
{
    FProgress.Build(*FGlobalized, *FTo);
    FFind->Matches.Invalidate();
    // Wide enough for the largest count a group can show, or the check mark.
    int widest = 0;
    for (int g = 0; g < FProgress.GroupCount(); ++g)
        widest = std::max(widest, FProgress.GroupTotal(g));
    const int width = std::max(tvGroups->fontMetrics().horizontalAdvance(QLocale().toString(widest)),
                               tvGroups->iconSize().width());
    tvGroups->header()->resizeSection(CountColumn, width + 12);
    for (int g = 0; g < FProgress.GroupCount(); ++g)
        ShowGroupProgress(g);
    ShowProgress();
    // The checks go over the file whenever the counts do.
    RebuildProblems();
}

void TfrmMain::ProgressGroupChanged(const QString& Group)
{
    for (const int g : FProgress.RebuildGroup(*FGlobalized, *FTo, Group)) {
        FFind->Matches.InvalidateGroup(g);
        ShowGroupProgress(g);
    }
    ShowProgress();
    RebuildProblems();
}

void TfrmMain::ProgressEntryChanged(const QString& Group, const QString& Name)
{
    const QList<QTreeWidgetItem*> items = tvGroups->findItems(Group, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (items.isEmpty())
        return;
    const int group = tvGroups->indexOfTopLevelItem(items.first());
    for (const int g : FProgress.EntryChanged(*FGlobalized, *FTo, group, Name)) {
        FFind->Matches.InvalidateGroup(g);
        ShowGroupProgress(g);
    }
    ShowProgress();
}

// The group's tree item shows its empty count, or the check mark once none is left.
void TfrmMain::ShowGroupProgress(int Group)
{
    QTreeWidgetItem* item = tvGroups->topLevelItem(Group);
    if (!item || Group >= FProgress.GroupCount())
        return;
    const int empty = FProgress.GroupEmpty(Group);
    item->setText(CountColumn, empty > 0 ? QLocale().toString(empty) : QString());
    item->setIcon(CountColumn, empty > 0 ? QIcon() : FDoneIcon);
}

void TfrmMain::ShowProgress()
{
    const QLocale locale;
    const qint64 total = FProgress.Total();
    const qint64 translated = total - FProgress.Empty();
    const QString percent = locale.toString(TranslatedPercent(translated, total)) + QStringLiteral(" %");
    QString text = QStringLiteral("%1 of %2 translated (%3)")
                       .arg(locale.toString(translated), locale.toString(total), percent);
    // Short of room: the whole file's count, then its share alone.
    ProgressPanel->SetShorterTexts({text, percent + QStringLiteral(" translated"), percent});
    const int group = FCurrentGroup ? tvGroups->indexOfTopLevelItem(FCurrentGroup) : -1;
    if (group >= 0 && group < FProgress.GroupCount()) {
        const int groupTotal = FProgress.GroupTotal(group);
        text += QStringLiteral(", %1: %2/%3")
                    .arg(FProgress.GroupName(group), locale.toString(groupTotal - FProgress.GroupEmpty(group)),
                         locale.toString(groupTotal));
    }
    ProgressPanel->setText(text);
}

void TfrmMain::ToTableReplaced()
{
    RebuildProgress();
    RestartFindCount();
}

void TfrmMain::ToGroupChanged(const QString& Group)
{
    ProgressGroupChanged(Group);
    RestartFindCount();
}

void TfrmMain::FromTableReplaced()
{
    FFind->Matches.Invalidate();
    RebuildProblems();
    RestartFindCount();
}

void TfrmMain::ToEntryChanged(const QString& Group, const QString& Name)
{
    ProgressEntryChanged(Group, Name);
    ProblemsEntryChanged(Group, Name);
    RestartFindCount();
}
