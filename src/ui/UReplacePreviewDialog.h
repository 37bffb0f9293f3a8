#pragma once

#include "find/UReplacePreview.h"

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// What Replace All would change, before it does: one line per row with its
// ID, the translation before and after with the replaced text marked, and
// the checks the new text newly fails. Every row starts ticked; the rows
// left ticked are replaced.
class TReplacePreviewDialog : public QDialog {
    Q_OBJECT
public:
    // ids: one per row, as the grid names it; replacer: the one that made the rows.
    TReplacePreviewDialog(const std::vector<TReplaceRow>& rows, const QStringList& ids, const TTextReplacer& replacer,
                          QWidget* parent = nullptr);

    QTreeWidget* RowList = nullptr;
    QPushButton* ReplaceButton = nullptr;

    // Whether each row is ticked, in the order given.
    std::vector<bool> Ticked() const;

private:
    void ShowTicked();
    QLabel* FSummary = nullptr;
    int FBroken = 0; // rows that newly fail a check
};
