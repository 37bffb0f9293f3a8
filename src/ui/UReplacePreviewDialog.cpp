#include "ui/UReplacePreviewDialog.h"

#include "ui/UMarkedText.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum TColumn { ColId, ColBefore, ColAfter, ColChecks, ColumnCount };

// Paints a cell's text as HTML (the marked texts).
class THtmlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextDocument document;
        document.setDefaultFont(item.font);
        document.setHtml(item.text);
        document.setTextWidth(item.rect.width());
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        painter->save();
        painter->translate(item.rect.topLeft());
        painter->setClipRect(QRect(QPoint(), item.rect.size()));
        QAbstractTextDocumentLayout::PaintContext context;
        if (item.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QTextDocument document;
        document.setDefaultFont(item.font);
        document.setHtml(item.text);
        document.setTextWidth(std::max(item.rect.width(), 200));
        return {int(document.idealWidth()), int(document.size().height())};
    }
};

QList<TTextSpan> Spans(const TReplacement::TSpans& spans)
{
    return QList<TTextSpan>(spans.begin(), spans.end());
}

} // namespace

TReplacePreviewDialog::TReplacePreviewDialog(const std::vector<TReplaceRow>& rows, const QStringList& ids,
                                             const TTextReplacer& replacer, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplacePreviewDialog"));
    setWindowTitle(QStringLiteral("Replace All"));
    auto* layout = new QVBoxLayout(this);
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Summary"));
    FSummary->setWordWrap(true);
    layout->addWidget(FSummary);

    RowList = new QTreeWidget(this);
    RowList->setObjectName(QStringLiteral("RowList"));
    RowList->setColumnCount(ColumnCount);
    RowList->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Before"), QStringLiteral("After"),
                              QStringLiteral("Newly failed checks")});
    RowList->setRootIsDecorated(false);
    RowList->setUniformRowHeights(false);
    RowList->setWordWrap(true);
    RowList->setAlternatingRowColors(true);
    auto* html = new THtmlDelegate(RowList);
    for (const int column : {ColBefore, ColAfter, ColChecks})
        RowList->setItemDelegateForColumn(column, html);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const TReplaceRow& row = rows[r];
        auto* item = new QTreeWidgetItem;
        item->setText(ColId, ids.value(qsizetype(r)));
        item->setCheckState(ColId, Qt::Checked);
        const std::optional<TReplacement> replaced = replacer.ReplaceAll(row.Before);
        item->setText(ColBefore, MarkedHtml(row.Before, Spans(replaced ? replaced->Old : TReplacement::TSpans()),
                                            TTextMark::Removed));
        item->setText(ColAfter, MarkedHtml(row.After, Spans(replaced ? replaced->New : TReplacement::TSpans()),
                                           TTextMark::Added));
        QStringList broken;
        for (const TCheckProblem& problem : row.Broken)
            broken.append(QStringLiteral("<span style=\"color:#c00000\">%1: %2</span>")
                              .arg(CheckSeverityName(problem.Severity), problem.Message.toHtmlEscaped()));
        item->setText(ColChecks, broken.join(QStringLiteral("<br>")));
        FBroken += broken.isEmpty() ? 0 : 1;
        items.append(item);
    }
    RowList->addTopLevelItems(items);
    RowList->header()->setSectionResizeMode(QHeaderView::Interactive);
    RowList->header()->resizeSection(ColId, 160);
    RowList->header()->resizeSection(ColBefore, 260);
    RowList->header()->resizeSection(ColAfter, 260);
    RowList->header()->setStretchLastSection(true);
    layout->addWidget(RowList, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    ReplaceButton = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
    ReplaceButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(RowList, &QTreeWidget::itemChanged, this, [this] { ShowTicked(); });
    ShowTicked();
    resize(900, 480);
}

std::vector<bool> TReplacePreviewDialog::Ticked() const
{
    std::vector<bool> ticked(size_t(RowList->topLevelItemCount()));
    for (int i = 0; i < RowList->topLevelItemCount(); ++i)
        ticked[size_t(i)] = RowList->topLevelItem(i)->checkState(ColId) == Qt::Checked;
    return ticked;
}

void TReplacePreviewDialog::ShowTicked()
{
    const std::vector<bool> ticked = Ticked();
    const auto count = std::count(ticked.begin(), ticked.end(), true);
    QString text = QStringLiteral("%1 of %2 rows will change; untick the rows to leave as they are.")
                       .arg(count)
                       .arg(ticked.size());
    if (FBroken > 0)
        text += QStringLiteral(" <span style=\"color:#c00000\">%1 would newly fail a check.</span>").arg(FBroken);
    FSummary->setText(text);
    ReplaceButton->setEnabled(count > 0);
}
