#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// A text document splits lines at every "\n", "\r\n", "\r" and U+2029 and
// reads them all back as one kind. These keep each line break of a stored text
// as it is: the break before a block is a property of that block, which goes
// away with the break and comes back with its undo.

// Replaces the cursor's selection with text, as one edit.
void InsertStoredText(QTextCursor& cursor, const QString& text);

// The stored text of the document's characters from position from up to to.
QString StoredText(const QTextDocument& document, int from, int to);
