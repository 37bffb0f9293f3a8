/*
 * Reads and writes the editor's per-target check settings through a TTargetConf opened on the ini
 * path: the disabled rules, whether spelling is checked, a spelling language per translation file,
 * and whether problem search stops at rows with notes alone. Each call opens its own TTargetConf,
 * so the functions share no state and may be called in any order.
 */
#include "check/UCheckSettings.h"

#include "settings/UTargetConf.h"

#include <QFileInfo>

namespace {

const QString DisabledKey = QStringLiteral("DisabledChecks");
const QString SpellingKey = QStringLiteral("CheckSpelling");
const QString StopAtNotesKey = QStringLiteral("StopAtNotes");

// The key of a translation file's spelling language: its name, without folder.
QString SpellingLanguageKey(const QString& fileName)
{
    // Only the file name is kept, so "/a/de.ts" and "/b/de.ts" both give "SpellingLanguage-de.ts"
    // and share one setting.
    return QStringLiteral("SpellingLanguage-") + QFileInfo(fileName).fileName();
}

} // namespace

TDisabledRules LoadDisabledChecks(const QString& iniPath)
{
    const QStringList ids = TTargetConf(iniPath).value(DisabledKey).toStringList();
    TDisabledRules disabled;
    // Ids of rules this version does not know are passed over, not refused.
    for (const QString& id : ids)
        if (const auto rule = DisabledRulesFromIds({id}))
            disabled |= *rule;
    return disabled;
}

void SaveDisabledChecks(const QString& iniPath, TDisabledRules disabled)
{
    QStringList ids;
    // Stored by id, not by bit number, so what is saved is the same ids DisabledRulesFromIds reads
    // back.
    for (int r = 0; r < CheckRuleCount; ++r)
        if (disabled[size_t(r)])
            ids.append(CheckRuleId(TCheckRule(r)));
    TTargetConf(iniPath).Store(DisabledKey, ids);
}

bool LoadCheckSpelling(const QString& iniPath)
{
    // With the key absent, spelling counts as on.
    return TTargetConf(iniPath).value(SpellingKey, true).toBool();
}

void SaveCheckSpelling(const QString& iniPath, bool on)
{
    TTargetConf(iniPath).Store(SpellingKey, on);
}

QString LoadSpellingLanguage(const QString& iniPath, const QString& fileName)
{
    return TTargetConf(iniPath).value(SpellingLanguageKey(fileName)).toString();
}

void SaveSpellingLanguage(const QString& iniPath, const QString& fileName, const QString& language)
{
    TTargetConf settings(iniPath);
    // An empty language removes the key rather than storing "", so a later load gives an empty
    // string, meaning the language the file's name gives.
    if (language.isEmpty())
        settings.remove(SpellingLanguageKey(fileName));
    else
        settings.Store(SpellingLanguageKey(fileName), language);
}

bool LoadStopAtNotes(const QString& iniPath)
{
    return TTargetConf(iniPath).value(StopAtNotesKey, false).toBool();
}

void SaveStopAtNotes(const QString& iniPath, bool stop)
{
    TTargetConf(iniPath).Store(StopAtNotesKey, stop);
}
