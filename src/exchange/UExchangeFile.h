#pragma once

#include "exchange/UExchangeUnits.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

// An exchange file's format by its first characters: a document that starts
// with markup is XLIFF (of the version its root element names), any other
// PO.
TExchangeFormat DetectExchangeFormat(QByteArrayView bytes);

// The exchange file at path, in format, or in the detected one. XLIFF is read
// in whichever version the file is. Refuses what is not a regular file.
// Throws ELingridError.
TImportedFile ReadExchangeFile(const QString& path, std::optional<TExchangeFormat> format = std::nullopt);

// Writes units to path in format, atomically.
void WriteExchangeFile(const QString& path, TExchangeFormat format, const TExchangeUnits& units,
                       const TExchangeHeader& header);
