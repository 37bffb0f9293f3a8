#include "check/UCheckSettings.h"

#include "settings/UTargetConf.h"

namespace {

const QString DisabledKey = QStringLiteral("DisabledChecks");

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
    for (int r = 0; r < CheckRuleCount; ++r)
        if (disabled[size_t(r)])
            ids.append(CheckRuleId(TCheckRule(r)));
    TTargetConf(iniPath).Store(DisabledKey, ids);
}
