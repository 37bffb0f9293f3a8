// lingrid-tool orphans: the entries of a translation that the globalized file
// does not hold; with --delete, the translation written without them.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "data/UOrphans.h"
#include "exchange/UExchangeUnits.h"
#include "tool/ToolOptions.h"

int RunOrphans(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("delete"), QString()}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized")}, 1,
                          "orphans --globalized G TRANSLATION [--delete]"))
        return ExitUsage;
    const QString path = parser.positionalArguments().first();
    TStrStrings globalized, to;
    // Keeps entries with empty text in the globalized file, so they still count as rows when the
    // two files are compared.
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) || !LoadLanguageFile(to, path))
        return ExitUnreadable;

    const std::vector<TOrphan> orphans = ListOrphants(to, globalized);
    QByteArray out;
    // Orphan ids go to stdout one per line and the counts go to stderr, so the list can be piped,
    // with or without --delete.
    for (const TOrphan& orphan : orphans)
        out += RowId(orphan.Section, orphan.Name).toUtf8() + '\n';
    PrintOut(out);
    if (!parser.isSet(QStringLiteral("delete"))) {
        PrintError(QStringLiteral("%1: %2 orphans").arg(path).arg(orphans.size()));
        return ExitSuccess;
    }
    // DeleteOrphants finds the orphans again instead of reusing the list above. The file is
    // written only when something was deleted, so zero deletions leave it untouched and report 0.
    const int deleted = DeleteOrphants(to, globalized);
    try {
        if (deleted > 0)
            to.SaveToFile(path);
    } catch (const ELingridError& e) {
        PrintError(e);
        return ExitFailure;
    }
    PrintError(QStringLiteral("%1: %2 orphans deleted").arg(path).arg(deleted));
    return ExitSuccess;
}
