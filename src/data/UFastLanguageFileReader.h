#pragma once

#include <QtGlobal>

class QIODevice;
class TContentHash;
class TStrStrings;

// Reads the language file on device when it is a plain document: UTF-8, no
// document type declaration, well-formed, every section node an element with
// a `name` attribute and every entry node one with a `name` attribute and at
// most one text or CDATA node. Stores its entries into table exactly as the
// full reader would, and gives true. Gives false for any other file and when
// device cannot be read; table and device are then in no particular state.
// Reads at least chunkSize bytes at a time, each also added to hash if given.
bool ReadPlainLanguageFile(QIODevice& device, TStrStrings& table, qsizetype chunkSize = 1 << 18,
                           TContentHash* hash = nullptr);
