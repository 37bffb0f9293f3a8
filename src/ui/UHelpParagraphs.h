#pragma once

#include <QString>

class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;

// Puts text into a help document at a cursor, paragraph by paragraph. Qt lays
// out a block in one piece, so a paragraph longer than MaxParagraphChars goes
// on in further blocks, broken after a space where one is near; those blocks
// are marked as continuing the paragraph, which stays one line when copied.
class TParagraphWriter {
public:
    static constexpr qsizetype MaxParagraphChars = 16384;

    explicit TParagraphWriter(QTextCursor& cursor) : FCursor(cursor) {}

    // The paragraph's format goes to the blocks a long paragraph is broken into as they are made.
    void InsertText(const QString& whole, const QTextCharFormat& format, const QTextBlockFormat& paragraph);
    // Gives the paragraph at the cursor, all its blocks, the format; a block
    // that has its format already is left alone, as Qt lays out every block
    // whose format is set.
    void FormatParagraph(const QTextBlockFormat& format);
    // Formats the paragraph at the cursor and starts the next, whose first text has the character format.
    void EndParagraph(const QTextBlockFormat& format, const QTextCharFormat& next);

private:
    QTextCursor& FCursor;
};

// Whether the block goes on with the paragraph of the block before it.
bool ContinuesParagraph(const QTextBlock& block);
