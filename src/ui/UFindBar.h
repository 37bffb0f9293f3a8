#pragma once

#include "find/UTextMatcher.h"

#include <QWidget>

class QCompleter;
class QLabel;
class QLineEdit;
class QToolButton;

// The bar below the grid: the find field with its options and column
// toggles, the filters, and the Go to ID field. It only collects input and
// shows results; the window does the searching.
class TFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TFindBar(QWidget* parent = nullptr);

    QLineEdit* FindEdit = nullptr;
    QToolButton* MatchCaseButton = nullptr;
    QToolButton* WholeWordsButton = nullptr;
    QToolButton* RegexButton = nullptr;
    // The replace row, shown by OpenReplace.
    QWidget* ReplaceRow = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QToolButton* ReplaceButton = nullptr;
    QToolButton* ReplaceAllButton = nullptr;
    QToolButton* IdColumnButton = nullptr;
    QToolButton* FromColumnButton = nullptr;
    QToolButton* ToColumnButton = nullptr;
    QToolButton* FilterButton = nullptr;
    QToolButton* OnlyEmptyButton = nullptr;
    QLabel* CountLabel = nullptr; // "<k> of <n> matches", "No matches"
    QLabel* NoteLabel = nullptr;  // "Search wrapped", "No ID ..."
    QLineEdit* GotoEdit = nullptr;

    TFindOptions Options() const;
    // The TFindColumn flags of the column toggles.
    int Columns() const;

    // Shows the bar and focuses the field, its text selected.
    void OpenFind();
    void OpenGoto();
    // Shows the bar with its replace row; focuses the find field while it is
    // empty, else the replace field.
    void OpenReplace();
    void SetGotoCompletions(const QStringList& ids);

    // Marks the field red with the error as tooltip; an empty error clears the mark.
    void ShowPatternError(const QString& error);
    void ShowCount(int place, int count, bool done);
    // The search was given up: its pattern takes too many steps on some text.
    void ShowTooCostly();
    void ShowNote(const QString& note, bool error = false);

signals:
    void FindNextRequested();
    void FindPreviousRequested();
    void SearchChanged(); // text, options or columns
    void FilterChanged();
    void GotoRequested(const QString& id);
    void CloseRequested();
    void ReplaceRequested();
    void ReplaceAllRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* NewToggle(const QString& caption, const QString& hint, bool checked);
    QCompleter* FCompleter = nullptr;
};
