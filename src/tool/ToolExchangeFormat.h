#pragma once

#include "exchange/UExchangeUnits.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>

// The format named by --format ("xliff", "xliff2" or "po"); none for another
// name, which is reported on stderr.
std::optional<TExchangeFormat> ExchangeFormatByName(const QString& name);

// Whether the language options among names that parser holds are BCP 47
// tags; reports the first that is not on stderr.
bool LanguageOptionsValid(const QCommandLineParser& parser, const QStringList& names);
