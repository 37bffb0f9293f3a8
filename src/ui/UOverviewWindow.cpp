/*
 * Builds the Overview dialog's table from a list of language summaries. Each summary becomes a
 * TOverviewItem whose cells carry shown text plus a sort value under SortRole, so sorting by any
 * column compares those values instead of the text. The Translated cell also carries a colour from
 * BarColor, which TBarDelegate paints as a bar under the percentage. The language cell keeps the
 * file's path, which a double-click sends out through OpenRequested.
 */
#include "ui/UOverviewWindow.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum TColumn { LanguageColumn, TranslatedColumn, ErrorsColumn, WarningsColumn, ChangedColumn, SavedColumn };

// Item data roles beyond Qt's own: the sort value, the file's path, and the bar's colour.
constexpr int SortRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;
constexpr int ColorRole = Qt::UserRole + 2;

// Rows sort by their sort value, numbers as numbers.
class TOverviewItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item not in any view compares by its first column.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Numbers compare as numbers, so 10 sorts after 9; values that cannot be ordered against
        // each other count as not less.
        return QVariant::compare(data(column, SortRole), other.data(column, SortRole)) == QPartialOrdering::Less;
    }
};

// The Translated column as a horizontal bar with the percentage on it.
class TBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // The style draws background and selection with the text cleared, so the bar and its own
        // label are not painted over.
        plain.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
        const QRect bar = option.rect.adjusted(3, 3, -3, -3);
        // Example: 75 fills 0.75 of the bar, 150 pixels of a 200-pixel bar.
        const double share = index.data(SortRole).toDouble() / 100;
        painter->save();
        painter->fillRect(bar, option.palette.color(QPalette::Midlight));
        painter->fillRect(QRect(bar.topLeft(), QSize(int(bar.width() * share), bar.height())),
                          index.data(ColorRole).value<QColor>());
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(bar, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    // Room around the bar, so that bars of neighbouring rows stand apart.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 8 extra pixels give room for the bar's 3-pixel inset above and below.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 8);
    }
};

// Red for a file that cannot be read or has errors, amber for warnings only, green otherwise.
QColor BarColor(const TLanguageSummary& summary)
{
    if (summary.Problem || summary.Counts.Errors > 0)
        return QColor(0xe8, 0x8c, 0x8a);
    if (summary.Counts.Warnings > 0)
        return QColor(0xf0, 0xcc, 0x7a);
    return QColor(0x9c, 0xd4, 0x9c);
}

} // namespace

TfrmOverview::TfrmOverview(const std::vector<TLanguageSummary>& summaries, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOverview"));
    setWindowTitle(QStringLiteral("Overview"));
    lvOverview = new QTreeWidget(this);
    lvOverview->setObjectName(QStringLiteral("lvOverview"));
    lvOverview->setRootIsDecorated(false);
    lvOverview->setHeaderLabels({QStringLiteral("Language"), QStringLiteral("Translated"), QStringLiteral("Errors"),
                                 QStringLiteral("Warnings"), QStringLiteral("Changed"), QStringLiteral("Last saved")});
    lvOverview->headerItem()->setToolTip(
        ChangedColumn, QStringLiteral("Rows whose reference text changed since they were translated, where this "
                                      "editor saved the translation with that reference"));
    lvOverview->setItemDelegateForColumn(TranslatedColumn, new TBarDelegate(lvOverview));
    lvOverview->setToolTip(QStringLiteral("Double-click a language to open its translation"));
    for (const TLanguageSummary& s : summaries) {
        auto* item = new TOverviewItem(lvOverview);
        const auto set = [&](int column, const QString& text, const QVariant& sort) {
            item->setText(column, text);
            item->setData(column, SortRole, sort);
        };
        set(LanguageColumn, s.DisplayName, s.DisplayName);
        item->setToolTip(LanguageColumn, s.Path);
        item->setData(LanguageColumn, PathRole, s.Path);
        set(TranslatedColumn, s.Problem ? QStringLiteral("cannot be read") : QStringLiteral("%1%").arg(s.Percent()),
            s.Problem ? -1 : s.Percent());
        item->setData(TranslatedColumn, ColorRole, BarColor(s));
        if (s.Problem)
            item->setToolTip(TranslatedColumn, s.Problem->Message());
        // Counts show only for a readable file that is not the reference; the others show "-" and
        // sort as -1, before every count.
        const bool counted = !s.Problem && !s.Reference;
        set(ErrorsColumn, counted ? QString::number(s.Counts.Errors) : QStringLiteral("-"),
            counted ? s.Counts.Errors : -1);
        set(WarningsColumn, counted ? QString::number(s.Counts.Warnings) : QStringLiteral("-"),
            counted ? s.Counts.Warnings : -1);
        set(ChangedColumn, s.Changed ? QString::number(*s.Changed) : QStringLiteral("-"), s.Changed.value_or(-1));
        if (s.RecordProblem)
            item->setToolTip(ChangedColumn, s.RecordProblem->Message());
        set(SavedColumn, QLocale().toString(s.LastSaved, QLocale::ShortFormat) +
                             (s.Reference ? QStringLiteral(" (reference)") : QString()),
            s.LastSaved);
        for (int c : {ErrorsColumn, WarningsColumn, ChangedColumn})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Sorting is turned on only once all rows are in, so rows are sorted once rather than at each
    // insert.
    lvOverview->setSortingEnabled(true);
    lvOverview->sortByColumn(LanguageColumn, Qt::AscendingOrder);
    // The bar column gets a fixed width; the other columns fit their contents.
    lvOverview->header()->resizeSection(TranslatedColumn, 220);
    for (int c : {LanguageColumn, ErrorsColumn, WarningsColumn, ChangedColumn, SavedColumn})
        lvOverview->resizeColumnToContents(c);
    connect(lvOverview, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { emit OpenRequested(item->data(LanguageColumn, PathRole).toString()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvOverview);
    resize(800, 360);
}
