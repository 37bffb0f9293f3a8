/*
 * Turns the --format and language options of the exchange commands into checked values; each
 * refusal is printed on stderr here, so a caller need only return its usage exit code.
 */
#include "tool/ToolExchangeFormat.h"

#include "exchange/ULanguageTag.h"
#include "tool/ToolCommands.h"

std::optional<TExchangeFormat> ExchangeFormatByName(const QString& name)
{
    if (name == QLatin1String("xliff"))
        return TExchangeFormat::Xliff;
    if (name == QLatin1String("xliff2"))
        return TExchangeFormat::Xliff2;
    if (name == QLatin1String("po"))
        return TExchangeFormat::Po;
    PrintError(QStringLiteral("lingrid-tool: unknown format \"%1\"; use xliff, xliff2 or po").arg(name));
    return std::nullopt;
}

bool LanguageOptionsValid(const QCommandLineParser& parser, const QStringList& names)
{
    // Options that were not given are skipped, and the first bad tag ends the check, so at most
    // one problem is printed.
    for (const QString& name : names) {
        if (!parser.isSet(name))
            continue;
        const QString problem = LanguageTagProblem(parser.value(name));
        if (!problem.isEmpty()) {
            PrintError(QStringLiteral("lingrid-tool: --%1: %2").arg(name, problem));
            return false;
        }
    }
    return true;
}
