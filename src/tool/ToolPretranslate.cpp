// lingrid-tool pretranslate: fills the empty rows of a translation from the
// translation memory.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "settings/UUserFolders.h"
#include "memory/UMatchScore.h"
#include "memory/UMemoryDatabase.h"
#include "memory/UMemoryLanguages.h"
#include "memory/UPretranslate.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>

namespace {

// Shows 100 as the default minimum score, which is the same as the parser's default below.
const char* const PretranslateUsage = "pretranslate --globalized G --from REF [--min-score 100] TRANSLATION";

// Passes the path's own suffix, with its dot, as the extension. This is the same rule as
// LanguageExtension.
QString LanguageOf(const QString& path)
{
    return LanguageOfFile(path, u'.' + QFileInfo(path).suffix());
}

} // namespace

int RunPretranslate(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("min-score"), QString(), QStringLiteral("N"), QStringLiteral("100")}});
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("from")}, 1,
                          PretranslateUsage))
        return ExitUsage;
    bool isNumber = false;
    const int minScore = parser.value(QStringLiteral("min-score")).toInt(&isNumber);
    // The accepted range is LowestSuggestionScore to 100 inclusive. Text such as "90%" fails toInt
    // and is refused like a number out of range.
    if (!isNumber || minScore < LowestSuggestionScore || minScore > 100) {
        PrintError(QStringLiteral("lingrid-tool: --min-score must be a number from %1 to 100.")
                       .arg(LowestSuggestionScore));
        return ExitUsage;
    }
    const QString referencePath = parser.value(QStringLiteral("from"));
    const QString path = parser.positionalArguments().first();
    // A missing translation is allowed: translation stays empty and is saved afterwards even when
    // nothing was found, so the file is created. An existing file is rewritten only when at least
    // one row was filled.
    const bool existed = QFileInfo::exists(path);
    TStrStrings globalized, reference, translation;
    globalized.KeepEmpty = true;
    // Loads the globalized file, then the reference, then the translation only if it exists. The
    // first failure stops the command with ExitUnreadable.
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized"))) ||
        !LoadLanguageFile(reference, referencePath) || (existed && !LoadLanguageFile(translation, path)))
        return ExitUnreadable;

    std::vector<TPretranslation> found;
    try {
        TMemoryDatabase db(MemoryFile());
        found = Pretranslations(db, globalized, reference, translation, LanguageOf(referencePath), LanguageOf(path),
                                minScore);
        ApplyPretranslations(globalized, translation, found);
        if (!found.empty() || !existed)
            translation.SaveToFile(path);
    } catch (const ELingridError& e) {
        PrintError(QStringLiteral("lingrid-tool: ") + e.Message());
        return ExitFailure;
    }
    // A score of exactly 100 counts as same text and anything lower as similar. For example, the
    // scores 100, 100 and 85 print "3 rows filled (2 same text, 1 similar)".
    const auto exact = std::count_if(found.begin(), found.end(), [](const TPretranslation& p) { return p.Score == 100; });
    PrintError(QStringLiteral("%1 rows filled (%2 same text, %3 similar)")
                   .arg(found.size())
                   .arg(exact)
                   .arg(qsizetype(found.size()) - exact));
    return ExitSuccess;
}
