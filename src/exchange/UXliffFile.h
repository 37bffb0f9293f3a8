#pragma once

#include "exchange/UExchangeUnits.h"

#include <QByteArray>
#include <QString>

// XLIFF 1.2: one <file> whose <body> holds a <group resname="Section"> per
// run of units of one section, a <trans-unit> per unit with the id
// "Section/Name", resname the entry's name, its <source> and its <target>,
// state "translated", or empty with state "needs-translation" when there is
// no translation.
//
// XLIFF 2.0: one <file>, a <group name="Section"> per run of units of one
// section, a <unit name="Section/Name"> per unit (the ids of XLIFF 2.0 are
// name tokens: "g1", "u1", ...) with one <segment>, state "translated" with
// its <target>, or "initial" without one.
//
// Every unit keeps its white space (xml:space="preserve").

// The document in UTF-8. Throws ELingridError when a text holds a character
// XML cannot carry.
QByteArray XliffText(const TExchangeUnits& units, const TExchangeHeader& header);
QByteArray Xliff2Text(const TExchangeUnits& units, const TExchangeHeader& header);

// Writes the document to path atomically.
void WriteXliffFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header);
void WriteXliff2File(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header);

// Every unit of an XLIFF 1.2 (also 1.0 and 1.1) or 2.0 (also 2.1) document,
// the version as its root element says, in document order.
//
// 1.2: a <trans-unit>'s id, its own <source> and <target>; a draft when
// approved="no" or the target's state is "new" or "needs-...". A gettext
// header unit is left out; a plural group is one plural unit with the
// group's id.
// 2.0: a <unit>'s name (its id without one), the texts of its segments and
// ignorables; a draft unless every segment is "translated", "reviewed" or
// "final".
//
// Inline codes become their text equivalent (equiv-text; equiv or disp);
// <g>, <pc> and <mrk> their content; a code without text equivalent makes the
// unit an inline-code unit. The target languages are those of <file
// target-language> (1.2) or trgLang (2.0).
//
// Any encoding the XML declaration names that the system knows is read. No
// external resource is ever loaded; a reference to an entity that was not
// declared is an error. Throws ELingridError when the file cannot be read,
// is not well-formed XLIFF or is of another version; name is the file's name
// in the messages.
TImportedFile ReadXliffText(const QByteArray& bytes, const QString& name);
TImportedFile ReadXliffFile(const QString& path);
