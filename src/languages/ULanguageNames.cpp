#include "languages/ULanguageNames.h"

#include "memory/UMemoryLanguages.h"

#include <QLocale>

QString LanguageDisplayName(const QString& language)
{
    const QString key = LanguageKey(language);
    // QLocale reads a script subtag only in title case.
    const QLocale locale(key == u"zh-hant" ? QStringLiteral("zh_Hant") : key);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return language;
    QString name = QLocale::languageToString(locale.language());
    // Chinese is told apart by its script, as the language keys are.
    if (locale.language() == QLocale::Chinese)
        name += QStringLiteral(" (%1)").arg(QLocale::scriptToString(locale.script()));
    return name;
}
