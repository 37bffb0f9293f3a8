#pragma once

#include <QSet>
#include <QString>

// Word lists the dictionary is told to accept: plain UTF-8 text, one word a line.

// The user's own list for a language: $XDG_DATA_HOME/lingrid/words/<language>.txt.
QString PersonalWordListPath(const QString& language);

// The words of a list, blank lines and surrounding white space left out.
// Throws ELingridError when the file cannot be read.
QSet<QString> ReadWordList(const QString& path);
// The user's list for a language; none yet is an empty list.
QSet<QString> ReadPersonalWordList(const QString& language);

// Adds a word to the list at path, making the file and its folder as needed.
// The file is replaced as a whole, so a failure leaves it as it was; throws
// ELingridError naming the path and the reason.
void AddToWordList(const QString& path, const QString& word);
