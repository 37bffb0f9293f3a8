#include "check/UCheckSettings.h"

#include "settings/UUserFolders.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString DisabledKey = QStringLiteral("DisabledChecks");
const QString StopAtNotesKey = QStringLiteral("StopAtNotes");

// The settings of one target, in a group keyed by its ini file.
class TTargetSettings : public QSettings {
public:
    explicit TTargetSettings(const QString& iniPath)
        : QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        + QStringLiteral("/lingrid/editor.conf"),
                    QSettings::IniFormat)
    {
        beginGroup(QStringLiteral("Target-") + TargetKey(iniPath));
        FIniPath = iniPath;
    }

    // The group names the ini file it is for, to be found by hand.
    void Set(const QString& key, const QVariant& value)
    {
        setValue(QStringLiteral("IniPath"), QFileInfo(FIniPath).absoluteFilePath());
        setValue(key, value);
    }

private:
    QString FIniPath;
};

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
    TTargetSettings(iniPath).Set(DisabledKey, ids);
}

bool LoadStopAtNotes(const QString& iniPath)
{
    return TTargetSettings(iniPath).value(StopAtNotesKey, false).toBool();
}

void SaveStopAtNotes(const QString& iniPath, bool stop)
{
    TTargetSettings(iniPath).Set(StopAtNotesKey, stop);
}
