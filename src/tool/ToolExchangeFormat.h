#pragma once

#include <QString>
#include <optional>

// The exchange formats of export and import.
enum class TExchangeFormat { Xliff, Po };

// The format named by --format ("xliff" or "po"); none for another name,
// which is reported on stderr.
std::optional<TExchangeFormat> ExchangeFormatByName(const QString& name);
