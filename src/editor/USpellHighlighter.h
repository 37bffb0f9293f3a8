#pragma once

#include <QSyntaxHighlighter>

class TSpeller;

// Underlines the words a speller does not know with a red wave, the way
// misspellings are marked everywhere. Blocks are spelt as they change, so a
// keystroke costs the spelling of its own line.
class TSpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TSpellHighlighter(QTextDocument* document);

    // None marks nothing. Marks the whole document anew, also after the same
    // speller learnt words.
    void SetSpeller(const TSpeller* speller);

protected:
    void highlightBlock(const QString& text) override;

private:
    const TSpeller* FSpeller = nullptr;
};

// The format of a misspelt word, in the cell editor and the grid's cells.
QTextCharFormat MisspeltFormat();
