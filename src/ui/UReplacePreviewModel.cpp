/*
 * Serves the rows of a Replace All preview to a Qt view as a flat four-column table, building each
 * cell's text only when the view asks for it. Ticks live in FTicked and change only through
 * setData on the ID column. setData keeps FTickedCount in step and emits TickedChanged, so a
 * dialog can update its counts. The marked HTML of the before and after columns is rebuilt on
 * every request by running the stored replacer again on the row's old text.
 */
#include "ui/UReplacePreviewModel.h"

#include "ui/UMarkedText.h"

#include <algorithm>

// Every row starts ticked, so the ticked count starts at the row count; the rows with newly failed
// checks are counted once here and not recounted later.
TReplacePreviewModel::TReplacePreviewModel(const std::vector<TReplaceRow>& rows,
                                           std::function<QString(TRowPos)> rowId, const TTextReplacer& replacer,
                                           QObject* parent)
    : QAbstractTableModel(parent), FRows(rows), FRowId(std::move(rowId)), FReplacer(replacer),
      FTicked(rows.size(), true), FTickedCount(qsizetype(rows.size())),
      FBrokenCount(std::count_if(rows.begin(), rows.end(), [](const TReplaceRow& row) { return !row.Broken.empty(); }))
{
}

int TReplacePreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TReplacePreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TReplacePreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= FRows.size())
        return {};
    const TReplaceRow& row = FRows[size_t(index.row())];
    switch (index.column()) {
    case ColId:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return FRowId(row.Row);
        if (role == Qt::CheckStateRole)
            return FTicked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        break;
    case ColBefore:
    case ColAfter:
        // DisplayRole gives the plain text, while HtmlRole gives the same text with the replaced
        // spans marked.
        if (role == Qt::DisplayRole)
            return index.column() == ColBefore ? row.Before : row.After;
        if (role == HtmlRole)
            return MarkedText(row, index.column());
        break;
    case ColChecks: {
        if (role != Qt::DisplayRole && role != HtmlRole)
            break;
        QStringList lines;
        for (const TCheckProblem& problem : row.Broken) {
            const QString line = CheckSeverityName(problem.Severity) + QStringLiteral(": ") + problem.Message;
            // Each problem becomes one line, "Severity: message"; for HTML the line is escaped
            // before it is wrapped in red, so markup inside a message shows as text.
            lines.append(role == HtmlRole ? QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(line.toHtmlEscaped())
                                          : line);
        }
        return lines.join(role == HtmlRole ? QStringLiteral("<br>") : QStringLiteral("\n"));
    }
    default:
        break;
    }
    return {};
}

QString TReplacePreviewModel::MarkedText(const TReplaceRow& row, int column) const
{
    // Where the replacements lie is found again for the rows in sight only.
    const std::optional<TReplacement> replaced = FReplacer.ReplaceAll(row.Before);
    // A text the replacer does not match again gets no marks; the old text takes its spans from
    // Old with Removed marks, the new text from New with Added marks.
    const TReplacement::TSpans none;
    const TReplacement::TSpans& spans = !replaced ? none : column == ColBefore ? replaced->Old : replaced->New;
    return MarkedHtml(column == ColBefore ? row.Before : row.After, QList<TTextSpan>(spans.begin(), spans.end()),
                      column == ColBefore ? TTextMark::Removed : TTextMark::Added);
}

bool TReplacePreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColId || role != Qt::CheckStateRole)
        return false;
    const bool ticked = Qt::CheckState(value.toInt()) == Qt::Checked;
    // FTicked is a std::vector<bool>, so auto here is its reference proxy and the assignment below
    // writes into the vector itself.
    auto bit = FTicked[size_t(index.row())];
    // Setting the state a row already has changes nothing and emits no signal, so the count cannot
    // drift.
    if (bit == ticked)
        return true;
    bit = ticked;
    FTickedCount += ticked ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit TickedChanged();
    return true;
}

Qt::ItemFlags TReplacePreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the ID column carries the tick box.
    if (index.column() == ColId)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TReplacePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColId:
        return QStringLiteral("ID");
    case ColBefore:
        return QStringLiteral("Before");
    case ColAfter:
        return QStringLiteral("After");
    case ColChecks:
        return QStringLiteral("Newly failed checks");
    default:
        return {};
    }
}
