#pragma once

#include "exchange/UExchangeUnits.h"

#include <QByteArray>
#include <QString>

// PO files as gettext writes them. Each unit is one message: msgctxt its id
// "Section/Name", msgid the reference text, msgstr the translation (empty when
// untranslated). A unit without reference text gets its id as msgid, which a
// translator comment says, since a message with an empty msgid would be the
// header. A reference that holds printf placeholders, and nothing gettext
// would read otherwise, makes the message "c-format", so that msgfmt
// --check-format compares them.

// The units after a complete header, in UTF-8, laid out as gettext writes
// without wrapping lines. Throws ELingridError when a text holds U+0000 or an
// unpaired surrogate.
QByteArray PoText(const TExchangeUnits& units, const TExchangeHeader& header);

// Writes the document to path atomically.
void WritePoFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header);

// Every message of a PO file but the header and obsolete ones, in file
// order, read through libgettextpo: msgctxt as the id (without one, the sole
// "#:" reference without a line number, as translation tools write an id
// there, else msgid), msgstr as the target, msgid as the source (none when it
// is the id), fuzzy ones as drafts, plural ones as plurals; the header's
// Language as the target language. The text is decoded by the header's
// charset (UTF-8 without one); a byte order mark is taken, UTF-16 read.
// Throws ELingridError when the file cannot be read, is no PO file, holds a
// byte its charset does not allow or a NUL character; name is the file's
// name in the messages.
TImportedFile ReadPoText(const QByteArray& bytes, const QString& name);
TImportedFile ReadPoFile(const QString& path);
