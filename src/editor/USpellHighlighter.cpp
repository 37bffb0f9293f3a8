/*
 * Marks the words the speller rejects in each block with MisspeltFormat, and re-marks the whole
 * document when the speller is set.
 */
#include "editor/USpellHighlighter.h"

#include "spell/USpeller.h"

TSpellHighlighter::TSpellHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TSpellHighlighter::SetSpeller(const TSpeller* speller)
{
    FSpeller = speller;
    // rehighlight runs highlightBlock over every block, so the marks follow the new speller at
    // once.
    rehighlight();
}

void TSpellHighlighter::highlightBlock(const QString& text)
{
    // Without a speller no format is set, so the block is left unmarked.
    if (!FSpeller)
        return;
    const QTextCharFormat misspelt = MisspeltFormat();
    for (const TSpellWord& word : FSpeller->UnknownWords(text))
        setFormat(int(word.Start), int(word.Length), misspelt);
}

QTextCharFormat MisspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}
