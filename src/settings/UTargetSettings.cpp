// Placeholder until the ini reader lands: defaults only.
#include "settings/UTargetSettings.h"

TTargetSettings ReadTargetSettings(const QString&)
{
    return {};
}

QString WindowTitle(const QString& displayName)
{
    return QStringLiteral("Lingrid v. 0.1.0.1 - ") + displayName;
}
