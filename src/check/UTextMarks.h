#pragma once

#include <QStringView>
#include <QVarLengthArray>

// What the checks read out of one text. Nothing here allocates for texts of
// usual size.

// The placeholders of a text as they stand, in text order: printf style
// ("%s", "%5.2f", "%-10s", "%1$s"; "%%" is a literal percent sign), numbered
// ("%1" to "%99") and braces ("{0}", "{name}", "{0:N2}"; "{{" is a literal
// brace).
using TPlaceholders = QVarLengthArray<QStringView, 8>;

// What the checks count in a text, found in one scan of it.
struct TTextMarks {
    TPlaceholders Placeholders;
    // Accelerator marks: "&" before a character that is neither white space
    // nor "&" ("&&" is a literal ampersand).
    int Accelerators = 0;
    // Where the character of the first accelerator mark stands, or -1.
    qsizetype FirstAccelerator = -1;
    // Line breaks; CR LF counts as one.
    int LineBreaks = 0;
};
void ScanMarks(QStringView text, TTextMarks& marks);

// The white space at the start and at the end of text.
QStringView LeadingSpace(QStringView text);
QStringView TrailingSpace(QStringView text);

// The final punctuation of a text, trailing white space ignored. Full-width
// and other script forms map onto their counterparts: "。" is a full stop,
// "？" and the Greek question mark ";" are question marks, "..." and "⋯" an
// ellipsis. Spanish texts open with "¿" and "¡" but end like any other.
enum class TFinalPunctuation { None, FullStop, Colon, Exclamation, Question, Ellipsis };
TFinalPunctuation FinalPunctuation(QStringView text);
// "." , ":", "!", "?", "…", or "none".
QStringView PunctuationName(TFinalPunctuation punctuation);

// The code point that starts at index i of text (a lone surrogate as it is);
// i moves past it.
char32_t NextCodePoint(QStringView text, qsizetype& i);

// Whether text holds a letter of any script outside its placeholders, as
// ScanMarks found them: "%s" or "{0}" alone needs no translation.
bool HasLetterOutsidePlaceholders(QStringView text, const TPlaceholders& placeholders);
