#pragma once

#include "exchange/UExchangeUnits.h"

#include <QByteArray>
#include <QString>
#include <vector>

// XLIFF 1.2: one <file> whose <body> holds a <group> per run of units of one
// section, a <trans-unit> per unit with the id "Section/Name", its <source>
// and its <target>, state "translated", or empty with state
// "needs-translation" when there is no translation.

// The document in UTF-8. Throws ELingridError when a text holds a character
// XML cannot carry.
QByteArray XliffText(const TExchangeUnits& units, const TExchangeHeader& header);

// Writes the document to path atomically.
void WriteXliffFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header);

// Every <trans-unit> of the XLIFF file at path, in document order: its id and
// the text of its own <target> (empty when it has none), inline elements'
// text included. Throws ELingridError when the file cannot be read or is not
// well-formed XLIFF; no external resource is ever loaded.
std::vector<TImportedUnit> ReadXliffFile(const QString& path);
