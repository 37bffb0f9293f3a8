#include "check/UCheckSettings.h"

#include "settings/UUserFolders.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString DisabledKey = QStringLiteral("DisabledChecks");
const QString SpellingKey = QStringLiteral("CheckSpelling");

// The settings of one target, in a group keyed by its ini file.
class TTargetSettings : public QSettings {
public:
    explicit TTargetSettings(const QString& iniPath)
        : QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        + QStringLiteral("/lingrid/editor.conf"),
                    QSettings::IniFormat)
    {
        beginGroup(QStringLiteral("Target-") + TargetKey(iniPath));
        FIniPath = QFileInfo(iniPath).absoluteFilePath();
    }

    // A value stored names the target's ini file beside it, for people reading the file.
    void Store(const QString& key, const QVariant& value)
    {
        setValue(QStringLiteral("IniPath"), FIniPath);
        setValue(key, value);
    }

private:
    QString FIniPath;
};

// The key of a translation file's spelling language: its name, without folder.
QString SpellingLanguageKey(const QString& fileName)
{
    return QStringLiteral("SpellingLanguage-") + QFileInfo(fileName).fileName();
}

} // namespace

TDisabledRules LoadDisabledChecks(const QString& iniPath)
{
    const QStringList ids = TTargetSettings(iniPath).value(DisabledKey).toStringList();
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
    for (int r = 0; r < CheckRuleCount; ++r)
        if (disabled[size_t(r)])
            ids.append(CheckRuleId(TCheckRule(r)));
    TTargetSettings(iniPath).Store(DisabledKey, ids);
}

bool LoadCheckSpelling(const QString& iniPath)
{
    return TTargetSettings(iniPath).value(SpellingKey, true).toBool();
}

void SaveCheckSpelling(const QString& iniPath, bool on)
{
    TTargetSettings(iniPath).Store(SpellingKey, on);
}

QString LoadSpellingLanguage(const QString& iniPath, const QString& fileName)
{
    return TTargetSettings(iniPath).value(SpellingLanguageKey(fileName)).toString();
}

void SaveSpellingLanguage(const QString& iniPath, const QString& fileName, const QString& language)
{
    TTargetSettings settings(iniPath);
    if (language.isEmpty())
        settings.remove(SpellingLanguageKey(fileName));
    else
        settings.Store(SpellingLanguageKey(fileName), language);
}
