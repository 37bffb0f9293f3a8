/*
 * Shows the rows Replace All would change, before and after, in a tree view over
 * TReplacePreviewModel, and lets the user untick rows. The Before, After and Checks columns are
 * painted as HTML by THtmlDelegate, which lays each cell out in a QTextDocument both to paint it
 * and to size its row. The summary label and the Replace button follow the model's ticked count
 * through TickedChanged; Ticked hands the model's flags to the caller.
 */
#include "ui/UReplacePreviewDialog.h"

#include "ui/UReplacePreviewModel.h"

#include <QAbstractTextDocumentLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Paints a cell's HTML text (the marked texts), wrapped to its column.
class THtmlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // A fresh document is laid out at the cell's width for each paint, so the wrapping matches
        // what sizeHint measured.
        QTextDocument document;
        Lay(document, item, index, item.rect.width());
        // The style draws the background and selection without the text, which the document then
        // draws on top.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        painter->save();
        // Drawing is moved into the cell and clipped to it, so a tall text does not spill into the
        // rows below.
        painter->translate(item.rect.topLeft());
        painter->setClipRect(QRect(QPoint(), item.rect.size()));
        QAbstractTextDocumentLayout::PaintContext context;
        // Selected rows draw their text in the highlighted text colour; others keep the context's
        // default.
        if (item.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // A row's height is asked for before its cells have a place: the
        // column's width is what the text wraps at.
        const auto* view = qobject_cast<const QTreeView*>(item.widget);
        QTextDocument document;
        Lay(document, item, index, view ? view->columnWidth(index.column()) : item.rect.width());
        // The hint is the laid-out document's ideal width and full height.
        return {int(document.idealWidth()), int(document.size().height())};
    }

private:
    static void Lay(QTextDocument& document, const QStyleOptionViewItem& item, const QModelIndex& index, int width)
    {
        document.setDefaultFont(item.font);
        document.setHtml(index.data(TReplacePreviewModel::HtmlRole).toString());
        // Width never goes under 50 pixels: a column narrowed to 20 still wraps at 50, keeping the
        // layout usable.
        document.setTextWidth(std::max(width, 50));
    }
};

} // namespace

TReplacePreviewDialog::TReplacePreviewDialog(const std::vector<TReplaceRow>& rows,
                                             std::function<QString(TRowPos)> rowId, const TTextReplacer& replacer,
                                             QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplacePreviewDialog"));
    setWindowTitle(QStringLiteral("Replace All"));
    auto* layout = new QVBoxLayout(this);
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Summary"));
    FSummary->setWordWrap(true);
    layout->addWidget(FSummary);

    FModel = new TReplacePreviewModel(rows, std::move(rowId), replacer, this);
    RowList = new QTreeView(this);
    RowList->setObjectName(QStringLiteral("RowList"));
    RowList->setModel(FModel);
    RowList->setRootIsDecorated(false);
    // Rows may differ in height, each taking what the delegate's sizeHint gives.
    RowList->setUniformRowHeights(false);
    RowList->setWordWrap(true);
    RowList->setAlternatingRowColors(true);
    auto* html = new THtmlDelegate(RowList);
    // One delegate, owned by the view, serves all three HTML columns.
    for (const int column :
         {TReplacePreviewModel::ColBefore, TReplacePreviewModel::ColAfter, TReplacePreviewModel::ColChecks})
        RowList->setItemDelegateForColumn(column, html);
    RowList->header()->setSectionResizeMode(QHeaderView::Interactive);
    RowList->header()->resizeSection(TReplacePreviewModel::ColId, 160);
    RowList->header()->resizeSection(TReplacePreviewModel::ColBefore, 260);
    RowList->header()->resizeSection(TReplacePreviewModel::ColAfter, 260);
    RowList->header()->setStretchLastSection(true);
    // Wrapped texts take another height at another width. Laying out every
    // row again takes a while on a long list: once a resize came to rest.
    auto* relayout = new QTimer(this);
    relayout->setSingleShot(true);
    relayout->setInterval(100);
    // Each resize restarts the single-shot timer, so the rows are laid out again once, 100 ms
    // after the last resize.
    connect(relayout, &QTimer::timeout, RowList, &QTreeView::doItemsLayout);
    connect(RowList->header(), &QHeaderView::sectionResized, relayout, qOverload<>(&QTimer::start));
    layout->addWidget(RowList, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // The Replace button's accept role ends the dialog through accepted and accept.
    ReplaceButton = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
    ReplaceButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(FModel, &TReplacePreviewModel::TickedChanged, this, [this] { ShowTicked(); });
    // Called once here so the label and button are right before any tick changes.
    ShowTicked();
    resize(900, 480);
}

const std::vector<bool>& TReplacePreviewDialog::Ticked() const
{
    return FModel->Ticked();
}

void TReplacePreviewDialog::ShowTicked()
{
    const qsizetype count = FModel->TickedCount();
    // %L groups the digits by locale, giving for example "1,234 of 2,000 rows will change".
    QString text = QStringLiteral("%L1 of %L2 rows will change; untick the rows to leave as they are.")
                       .arg(count)
                       .arg(FModel->rowCount());
    // The failure note is added only when some row would newly fail; its span makes the label show
    // rich text.
    if (FModel->BrokenCount() > 0)
        text += QStringLiteral(" <span style=\"color:#c00000\">%L1 would newly fail a check.</span>")
                    .arg(FModel->BrokenCount());
    FSummary->setText(text);
    // With nothing ticked there is nothing to replace, so Replace is disabled.
    ReplaceButton->setEnabled(count > 0);
}
