#include "editor/UWindowMatchMarks.h"

#include "editor/UCellEditor.h"
#include "editor/UFindState.h"
#include "editor/UStringGridEx.h"
#include "ui/UFindBar.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The column's flag among the search's TFindColumn ones.
int ColumnFlag(int col)
{
    return col == 0 ? fcID : col == 1 ? fcFrom : fcTo;
}

// The place in the editor's document of a place in its text: a CR LF is one
// line break there.
int DocumentPlace(const QString& text, qsizetype place)
{
    int breaks = 0;
    for (qsizetype at = text.indexOf(u"\r\n"); at >= 0 && at < place - 1; at = text.indexOf(u"\r\n", at + 2))
        ++breaks;
    return int(place) - breaks;
}

} // namespace

TWindowMatchMarks::TWindowMatchMarks(const TFindState& find, TStringGridEx* grid, TFindBar* bar)
    : FFind(find), FGrid(grid), FBar(bar)
{
    FGrid->OnMatches = [this](int col, int row) { return col == 2 ? CellMatches(col, row) : TCellMatches(); };
    // Connected after the window's own handlers, which take up the new search first.
    connect(FBar, &TFindBar::SearchChanged, this, &TWindowMatchMarks::Refresh);
    connect(FBar, &TFindBar::FilterChanged, this, &TWindowMatchMarks::Refresh);
    FBar->installEventFilter(this);
    // The row under the cursor marks stronger; the grid opens its editor on
    // the new cell before this runs.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TWindowMatchMarks::Refresh);
}

TWindowMatchMarks::~TWindowMatchMarks()
{
    if (FGrid)
        FGrid->OnMatches = nullptr;
}

bool TWindowMatchMarks::Marking(int col) const
{
    return !FBar->isHidden() && (FFind.Columns & ColumnFlag(col)) && !FFind.Matcher.IsEmpty();
}

TCellMatches TWindowMatchMarks::CellMatches(int col, int row) const
{
    if (row <= 0 || !Marking(col))
        return {};
    return {FFind.Matcher.FindAll(FGrid->Cells(col, row)), row == FGrid->Row()};
}

bool TWindowMatchMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        Refresh();
    return QObject::eventFilter(watched, event);
}

void TWindowMatchMarks::Refresh()
{
    FGrid->viewport()->update();
    TCellEditor* editor = FGrid->InplaceEditor();
    if (editor != FEditor) {
        FEditor = editor;
        if (editor)
            connect(editor, &QPlainTextEdit::textChanged, this, &TWindowMatchMarks::MarkEditor);
    }
    MarkEditor();
}

void TWindowMatchMarks::MarkEditor()
{
    if (!FEditor)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (Marking(FGrid->Col())) {
        const QString text = FEditor->text();
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(MatchColor(true));
        for (const TTextSpan& span : FFind.Matcher.FindAll(text)) {
            mark.cursor = QTextCursor(FEditor->document());
            mark.cursor.setPosition(DocumentPlace(text, span.Start));
            mark.cursor.setPosition(DocumentPlace(text, span.End()), QTextCursor::KeepAnchor);
            marks.append(mark);
        }
    }
    FEditor->setExtraSelections(marks);
}
