#pragma once

#include <QStringView>
#include <memory>

class QTextDocument;

// How characters of the source above 0x7F are to be taken: as the bytes of a
// file read without a byte-order mark (so they are decoded in the document's
// code page, as "\'hh" escapes are), or as characters already decoded.
enum class TRtfSourceChars { CodePageBytes, Unicode };

// Whether the text is RTF at all: it starts with "{\rtf".
bool IsRtf(QStringView text);

// Reads RTF as word processors write it into the document, which should be
// empty. Takes groups, control words and symbols, "\u" with its "\uc"
// fallback, "\'hh" in the document's or the font's code page, bold, italic,
// underline, strike-through, super- and subscript, hidden text, font and
// colour tables, font size, text and highlight colours, paragraphs with their
// alignment, indents, spacing and tab stops, line breaks, tabs, tables (rows
// of cells holding paragraphs, sized by the first row's cell edges), and the
// usual special characters. Pictures, field instructions, "\*" destinations
// and the other non-text destinations are skipped; a paragraph that held only
// a picture leaves no empty line. A field shows its result. Truncated input shows what was read. Returns false when the
// text is not RTF or nests groups too deeply to be a real document; the
// document is then half-filled and to be discarded. Works in one pass, so any
// input ends in time proportional to its length. The read leaves nothing to undo.
bool ReadRtf(QStringView source, TRtfSourceChars chars, QTextDocument& document);

class TRtfReader;

// ReadRtf a piece at a time, so that a large document can be shown while it is
// read. The source, which must be RTF, and the document outlive the reader.
class TRtfPieceReader {
public:
    enum class TResult { More, Done, Failed };

    TRtfPieceReader(QStringView source, TRtfSourceChars chars, QTextDocument& document);
    ~TRtfPieceReader();

    // Reads about that many more characters of the source into the document.
    // Failed: as ReadRtf's false.
    TResult Read(qsizetype chars);

private:
    QTextDocument& FDocument;
    std::unique_ptr<TRtfReader> FReader;
    qsizetype FRead = 0;
};
