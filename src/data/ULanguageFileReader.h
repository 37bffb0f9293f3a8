#pragma once

#include "data/UReadable.h"

#include <QString>

class TContentHash;
class TStrStrings;

// Which reader reads a file: the fast one for a plain file, handing any other
// to the full one; or the full one alone, which the fast one must match.
enum class TLanguageReader { Fastest, Full };

// Stores every entry of the language file at path into table by SetValue, in
// document order. Throws ELingridError when the file cannot be read or does not
// fit the format; after a parse error or when memory runs out the table is
// empty, after any other error it holds what the nodes before the failing one
// stored. What is no regular file is refused unless readable allows it. A
// save of the file that was cut short is undone first (see UUnfinishedSaves.h).
// The file's bytes as read go to hash if given, so that they need no second
// read to tell later whether the file changed.
void ReadLanguageFile(const QString& path, TStrStrings& table, TReadable readable,
                      TLanguageReader reader = TLanguageReader::Fastest, TContentHash* hash = nullptr);
