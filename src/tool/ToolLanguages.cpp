/*
 * Helpers shared by the commands that read a folder of language files: they turn the --skip and
 * --wide-factor values into checker settings, derive a file extension from a path, and load a
 * folder while counting the files that cannot be read. SkippedChecks and VoteOptionsOf print their
 * own error and give nothing on bad input, so callers only return the usage exit code.
 * ReadLanguageFolder needs an existing directory, and it sets, refreshes and reads the folder in
 * that order before it looks at each file's problem.
 */
#include "tool/ToolLanguages.h"

#include "languages/ULanguageFolder.h"
#include "tool/ToolCommands.h"

#include <QFileInfo>

std::optional<TDisabledRules> SkippedChecks(const QCommandLineParser& parser)
{
    QString unknownId;
    // Splits the --skip value on commas. An unknown id makes DisabledRulesFromIds give nothing and
    // fills unknownId for the message.
    const std::optional<TDisabledRules> disabled =
        DisabledRulesFromIds(parser.value(QStringLiteral("skip")).split(u','), &unknownId);
    if (!disabled)
        PrintError(QStringLiteral("lingrid-tool: unknown check \"%1\" in --skip").arg(unknownId));
    return disabled;
}

QCommandLineOption WideFactorOption()
{
    // Because of this default, parser.value gives DefaultWideFactor's text when --wide-factor is
    // absent, so VoteOptionsOf always has text to parse.
    return {QStringLiteral("wide-factor"), QString(), QStringLiteral("F"), QString::number(DefaultWideFactor)};
}

std::optional<TVoteOptions> VoteOptionsOf(const QCommandLineParser& parser)
{
    bool ok = false;
    const QString text = parser.value(QStringLiteral("wide-factor"));
    const double factor = text.toDouble(&ok);
    // Writing !(factor >= 1) instead of factor < 1 also refuses NaN, since every comparison with
    // NaN is false. For example "0.5" fails and "1" or "2.5" pass.
    if (!ok || !(factor >= 1)) {
        PrintError(QStringLiteral("lingrid-tool: --wide-factor wants a number of at least 1, not \"%1\"").arg(text));
        return std::nullopt;
    }
    TVoteOptions options;
    options.WideFactor = factor;
    return options;
}

QString LanguageExtension(const QString& path)
{
    // The suffix is the text after the last dot, so "de.lng" gives ".lng" and a name with no dot
    // gives "." alone.
    return u'.' + QFileInfo(path).suffix();
}

bool ReadLanguageFolder(TLanguageFolder& folder, const QString& path, const QString& extension,
                        const QStringList& skipped, int& unreadable)
{
    // Reset first, so the caller never keeps a count from an earlier call, even when the directory
    // check below fails.
    unreadable = 0;
    if (!QFileInfo(path).isDir()) {
        PrintError(QStringLiteral("%1: no such folder").arg(path));
        return false;
    }
    // The folder and filter are set before Refresh lists the files, and ReadPending loads them
    // before the loop inspects each file's Problem.
    folder.SetFolder(path, extension, skipped);
    folder.Refresh();
    folder.ReadPending();
    for (const TLanguageFile& file : folder.Files()) {
        if (file.Problem) {
            PrintError(*file.Problem);
            ++unreadable;
        }
    }
    // Gives true even when some files were unreadable; callers detect that case by unreadable > 0.
    return true;
}
