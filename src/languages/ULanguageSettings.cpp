/*
 * Reads and writes two per-target values in the target configuration at iniPath, opening that
 * configuration anew on each call.
 */
#include "languages/ULanguageSettings.h"

#include "check/ULanguageVote.h"
#include "settings/UTargetConf.h"

namespace {

const QString HiddenKey = QStringLiteral("HiddenLanguages");
const QString WideFactorKey = QStringLiteral("WideFactor");

} // namespace

QStringList LoadHiddenLanguages(const QString& iniPath)
{
    return TTargetConf(iniPath).value(HiddenKey).toStringList();
}

void SaveHiddenLanguages(const QString& iniPath, const QStringList& languages)
{
    TTargetConf(iniPath).Store(HiddenKey, languages);
}

double LoadWideFactor(const QString& iniPath)
{
    bool ok = false;
    const double factor = TTargetConf(iniPath).value(WideFactorKey).toDouble(&ok);
    // A stored value that is not a number or is below 1 gives DefaultWideFactor; a stored 0.5, for
    // example, gives the default.
    return ok && factor >= 1 ? factor : DefaultWideFactor;
}

void SaveWideFactor(const QString& iniPath, double factor)
{
    TTargetConf(iniPath).Store(WideFactorKey, factor);
}
