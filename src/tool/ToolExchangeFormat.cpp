#include "tool/ToolExchangeFormat.h"

#include "tool/ToolCommands.h"

std::optional<TExchangeFormat> ExchangeFormatByName(const QString& name)
{
    if (name == QLatin1String("xliff"))
        return TExchangeFormat::Xliff;
    if (name == QLatin1String("po"))
        return TExchangeFormat::Po;
    PrintError(QStringLiteral("lingrid-tool: unknown format \"%1\"; use xliff or po").arg(name));
    return std::nullopt;
}
