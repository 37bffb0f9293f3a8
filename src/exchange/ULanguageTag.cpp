/*
 * Checks language tags against a case-insensitive pattern and suggests a tag for locale names
 * written the gettext way. It matches a file's language against a wanted tag by whole subtags, and
 * finds a tag from a language's English or native name through Qt's locale data. LocaleAsTag is
 * the shared step that turns names like "de_DE.UTF-8" into tag form.
 */
#include "exchange/ULanguageTag.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

// RFC 5646's syntax of a language tag: language with extended subtags,
// script, region, variants, extensions and a private use part; or a private
// use tag alone.
const QRegularExpression& TagPattern()
{
    // Built on the first call and shared by every later match.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:"
                       "(?:[a-z]{2,3}(?:-[a-z]{3}){0,3}|[a-z]{4}|[a-z]{5,8})"
                       "(?:-[a-z]{4})?"
                       "(?:-(?:[a-z]{2}|[0-9]{3}))?"
                       "(?:-(?:[a-z0-9]{5,8}|[0-9][a-z0-9]{3}))*"
                       "(?:-[a-wyz0-9](?:-[a-z0-9]{2,8})+)*"
                       "(?:-x(?:-[a-z0-9]{1,8})+)?"
                       "|x(?:-[a-z0-9]{1,8})+"
                       ")$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A locale name as gettext and the system write it, as a tag: "de_DE.UTF-8@euro"
// becomes "de-DE".
QString LocaleAsTag(QStringView locale)
{
    qsizetype end = locale.size();
    // The name ends at whichever of '.' and '@' comes first, so "sr@latin" gives "sr".
    for (const char16_t stop : {u'.', u'@'}) {
        const qsizetype at = locale.indexOf(stop);
        if (at >= 0)
            end = std::min(end, at);
    }
    return locale.first(end).toString().replace(u'_', u'-');
}

} // namespace

bool IsLanguageTag(QStringView tag)
{
    return TagPattern().match(tag.toString()).hasMatch();
}

QString LanguageTagProblem(QStringView tag)
{
    if (IsLanguageTag(tag))
        return {};
    // For "de_DE.UTF-8" the cut gives "de-DE", which is a valid tag, so the hint tells the user to
    // write it that way.
    const QString likely = LocaleAsTag(tag);
    const QString hint = IsLanguageTag(likely) ? QStringLiteral("write it as \"%1\"").arg(likely)
                                               : QStringLiteral("for example \"de\" or \"de-DE\"");
    return QStringLiteral("\"%1\" is not a BCP 47 language tag; %2").arg(tag.toString(), hint);
}

bool IsForLanguage(QStringView fileLanguage, QStringView wanted)
{
    const QString file = LocaleAsTag(fileLanguage.trimmed()).toLower();
    const QString want = wanted.toString().toLower();
    // A prefix counts only at a subtag boundary: "de-de" starts with "de", but "deu" does not.
    const auto startsWithTag = [](const QString& longer, const QString& shorter) {
        return longer.startsWith(shorter) && (longer.size() == shorter.size() || longer[shorter.size()] == u'-');
    };
    return startsWithTag(file, want) || startsWithTag(want, file);
}

QString LanguageTagOfName(QStringView name)
{
    if (name.isEmpty())
        return {};
    // Every locale of one language gives the same code, so the first locale that matches decides
    // the result. The C locale is passed over.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QLocale::Language language = locale.language();
        if (language == QLocale::C)
            continue;
        if (name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0
            || name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(language);
    }
    return {};
}
