#pragma once

#include "find/UReplacePreview.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeView;
class TReplacePreviewModel;

// What Replace All would change, before it does: one line per row with its
// ID, the translation before and after with the replaced text marked, and
// the checks the new text newly fails. Every row starts ticked; the rows
// left ticked are replaced. Only the lines in sight are made, so the dialog
// opens at once on any number of rows.
class TReplacePreviewDialog : public QDialog {
    Q_OBJECT
public:
    // rows: kept by reference, they must outlive the dialog; rowId: a row's
    // ID as the grid names it; replacer: the one that made the rows.
    TReplacePreviewDialog(const std::vector<TReplaceRow>& rows, std::function<QString(TRowPos)> rowId,
                          const TTextReplacer& replacer, QWidget* parent = nullptr);

    QTreeView* RowList = nullptr;
    QPushButton* ReplaceButton = nullptr;

    // Whether each row is ticked, in the order given.
    const std::vector<bool>& Ticked() const;

private:
    void ShowTicked();
    TReplacePreviewModel* FModel = nullptr;
    QLabel* FSummary = nullptr;
};
