#include "tool/ToolExchangeFormat.h"

std::optional<TExchangeFormat> ExchangeFormatByName(const QString& name)
{
    if (name == QLatin1String("xliff"))
        return TExchangeFormat::Xliff;
    if (name == QLatin1String("po"))
        return TExchangeFormat::Po;
    return std::nullopt;
}
