#pragma once

#include <QString>
#include <QStringList>

class TStrStrings;

// The section of a translation that holds the genre names.
inline const QString GenreSection = QStringLiteral("Genre");

// Splits the viewer's genre list into lines. A line ends at CR LF, a lone CR or
// a lone LF (after the text, one CR and then one LF are passed over), so LF CR
// and CR CR end a line and then an empty one. A final break adds no empty
// line; a NUL ends the text.
QStringList SplitGenreLines(QStringView text);

// A genre name without control characters and without what no language file
// can carry (lone surrogates, U+FFFE, U+FFFF): the viewer's list may hold any.
QString CleanGenreName(QStringView line);

// Writes line n, cleaned, as entry n of section "Genre" for every n from first
// to last below lines.size() - 1: the last line of the list is never used.
// Without overwriteAll an entry that already has a text is kept. An empty line
// removes the entry (the table keeps no empty values) yet still creates the
// section. Returns how many of the names written had to be cleaned.
int ApplyGenreLines(TStrStrings& to, const QStringList& lines, int first, int last, bool overwriteAll);
