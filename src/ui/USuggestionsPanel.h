#pragma once

#include "memory/UMemorySuggestions.h"
#include "rows/URowPos.h"

#include <QDockWidget>
#include <QFrame>
#include <QString>
#include <vector>

class QLabel;
class QVBoxLayout;

// One suggestion as the panel shows it: its key and score, the translation,
// the memory's source with the words that differ from the reference marked,
// and where it comes from. A double-click asks for it to be inserted.
class TSuggestionItem : public QFrame {
    Q_OBJECT
public:
    TSuggestionItem(int number, QWidget* parent = nullptr);

    void Show(const TSuggestion& suggestion, const QString& reference);

    QLabel* KeyLabel = nullptr;         // "Ctrl+1"
    QLabel* ScoreLabel = nullptr;       // "92 %"
    QLabel* TranslationLabel = nullptr;
    // Rich text: the memory's source, the words that differ from the
    // reference marked, then the reference's words instead; hidden for the
    // same text.
    QLabel* SourceLabel = nullptr;
    QLabel* OriginLabel = nullptr;      // "Deutsch.xml · Main/Open"

signals:
    void Activated();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Another row of the translation with the same reference text and another translation.
struct TDifferentRow {
    TRowPos Row;
    QString Id;
    QString Translation;
};

// The dock beside the grid that shows, for the current row, what the
// translation memory suggests and where the same reference text was
// translated differently in this translation. It only shows; the window asks
// the memory and inserts.
class TSuggestionsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit TSuggestionsPanel(QWidget* parent = nullptr);

    // The memory's suggestions for the reference text, best first; the first
    // SuggestionLimit show. None shows the note "No suggestions".
    void ShowSuggestions(const QString& reference, const std::vector<TSuggestion>& suggestions);
    // No suggestions, and why.
    void ShowNote(const QString& note);
    // The rows the consistency note lists; none hides it.
    void ShowConsistency(const std::vector<TDifferentRow>& rows);

    int Count() const { return int(FSuggestions.size()); }
    const TSuggestion& Suggestion(int index) const { return FSuggestions[size_t(index)]; }
    TSuggestionItem* Item(int index) const { return FItems[size_t(index)]; }

    QLabel* ConsistencyLabel = nullptr;
    QLabel* NoteLabel = nullptr;

signals:
    // Suggestion number index (from 0) is to go into the current cell.
    void InsertRequested(int index);
    // A row of the consistency note was clicked.
    void GotoRequested(TRowPos row);
    // How many suggestions show changed.
    void CountChanged(int count);

private:
    std::vector<TSuggestion> FSuggestions;
    std::vector<TSuggestionItem*> FItems;
    std::vector<TDifferentRow> FDifferent;
};
