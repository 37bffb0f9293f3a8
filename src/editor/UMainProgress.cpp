// How much is left: empty counts in the group tree, the translated share in
// the status bar, both kept by the session's progress index.
#include "editor/UMain.h"

#include "session/UTranslationSession.h"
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

int TfrmMain::WidestCountWidth() const
{
    const TProgressIndex& progress = FSession->Progress();
    int widest = 0;
    for (int g = 0; g < progress.GroupCount(); ++g)
        widest = std::max(widest, progress.GroupTotal(g));
    return tvGroups->fontMetrics().horizontalAdvance(QLocale().toString(widest));
}

// Wide enough for the largest count a group can show, or the check mark.
void TfrmMain::ResizeCountColumn()
{
    tvGroups->header()->resizeSection(CountColumn, std::max(WidestCountWidth(), tvGroups->iconSize().width()) + 12);
}

// The group's tree item shows its empty count, or the check mark once none is left.
void TfrmMain::ShowGroupProgress(int Group)
{
    QTreeWidgetItem* item = tvGroups->topLevelItem(Group);
    if (!item || Group >= FSession->Progress().GroupCount())
        return;
    const int empty = FSession->Progress().GroupEmpty(Group);
    item->setText(CountColumn, empty > 0 ? QLocale().toString(empty) : QString());
    item->setIcon(CountColumn, empty > 0 ? QIcon() : FDoneIcon);
}

void TfrmMain::ShowProgress()
{
    const QLocale locale;
    const TProgressIndex& progress = FSession->Progress();
    const qint64 total = progress.Total();
    const qint64 translated = total - progress.Empty();
    const QString percent = locale.toString(TranslatedPercent(translated, total)) + QStringLiteral(" %");
    QString text = QStringLiteral("%1 of %2 translated (%3)")
                       .arg(locale.toString(translated), locale.toString(total), percent);
    // Short of room: the whole file's count, then its share alone.
    ProgressPanel->SetShorterTexts({text, percent + QStringLiteral(" translated"), percent});
    const int group = FCurrentGroup ? tvGroups->indexOfTopLevelItem(FCurrentGroup) : -1;
    if (group >= 0 && group < progress.GroupCount()) {
        const int groupTotal = progress.GroupTotal(group);
        text += QStringLiteral(", %1: %2/%3")
                    .arg(progress.GroupName(group), locale.toString(groupTotal - progress.GroupEmpty(group)),
                         locale.toString(groupTotal));
    }
    ProgressPanel->setText(text);
}
