#pragma once

#include "exchange/UExchangeUnits.h"

#include <QByteArray>
#include <QString>
#include <vector>

// PO files as gettext writes them, read through libgettextpo. Each unit
// is one message: msgctxt its id "Section/Name", msgid the reference text,
// msgstr the translation (empty when untranslated). A unit without reference
// text gets its id as msgid, which a translator comment says, since a message
// with an empty msgid would be the header.

// The units after a header naming the languages, in UTF-8, laid out as gettext
// writes without wrapping lines. Throws ELingridError when a text holds U+0000
// or an unpaired surrogate.
QByteArray PoText(const TExchangeUnits& units, const TExchangeHeader& header);

// Writes the document to path atomically.
void WritePoFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header);

// Every message of the PO file at path but the header and obsolete ones, in
// file order: msgctxt as the id (msgid when there is no msgctxt) and msgstr as
// the target. Throws ELingridError when the file cannot be read or parsed.
std::vector<TImportedUnit> ReadPoFile(const QString& path);
