#pragma once

#include "find/UReplacePreview.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

// The rows of Replace All's preview, one line each: the row's ID with a tick,
// the translation before and after, and the checks the new text newly fails.
// A cell's text is made when the view asks for it, so a preview of many rows
// costs no more to show than the lines in sight. The rows must outlive the
// model.
class TReplacePreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { ColId, ColBefore, ColAfter, ColChecks, ColumnCount };
    // A cell's text as HTML: before and after with the replaced text marked,
    // the checks in red.
    static constexpr int HtmlRole = Qt::UserRole;

    // rowId: the row's ID as the grid names it; replacer: the one that made the rows.
    TReplacePreviewModel(const std::vector<TReplaceRow>& rows, std::function<QString(TRowPos)> rowId,
                         const TTextReplacer& replacer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Whether each row is ticked, in the order given; all are at first.
    const std::vector<bool>& Ticked() const { return FTicked; }
    qsizetype TickedCount() const { return FTickedCount; }
    // The rows whose new text newly fails a check.
    qsizetype BrokenCount() const { return FBrokenCount; }

signals:
    void TickedChanged();

private:
    QString MarkedText(const TReplaceRow& row, int column) const;

    const std::vector<TReplaceRow>& FRows;
    std::function<QString(TRowPos)> FRowId;
    TTextReplacer FReplacer; // the one that made the rows, to find the replaced text again
    std::vector<bool> FTicked;
    qsizetype FTickedCount = 0;
    qsizetype FBrokenCount = 0;
};
