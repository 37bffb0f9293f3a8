#pragma once

#include "ui/UCellMatches.h"

#include <QObject>
#include <QPointer>

class TCellEditor;
class TFindBar;
class TFindState;
class TStringGridEx;

// The matches of the find bar's search marked in the grid's cells while the
// bar is open: in the columns the search looks at, with the matcher the find
// keeps (its options honoured, nothing compiled again), those of the row
// under the cursor stronger, its Translate To text in the cell editor. A cell
// finds its matches when it is painted, so only rows in view cost anything.
// The ID and From cells, which the window draws itself, take theirs from
// CellMatches. It must go before the search it reads.
class TWindowMatchMarks : public QObject {
    Q_OBJECT
public:
    TWindowMatchMarks(const TFindState& find, TStringGridEx* grid, TFindBar* bar);
    ~TWindowMatchMarks() override;

    // The matches in a cell, its row as the grid counts rows; none while the
    // bar is closed or the search does not look at the column.
    TCellMatches CellMatches(int col, int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Marking(int col) const;
    // Paints the rows in view and the cell editor's marks again.
    void Refresh();
    void MarkEditor();

    const TFindState& FFind;
    QPointer<TStringGridEx> FGrid;
    TFindBar* FBar;
    QPointer<TCellEditor> FEditor;
};
