/*
 * Turns the names languages reach the memory under into keys it can compare, and lists a folder's
 * language files. LanguageKey tries a fixed table of language names first, then reads the name as
 * a language tag, and otherwise keeps the case-folded name. LanguageFilesIn returns paths in
 * OriginPath form so they compare equal to the paths the store keeps for origins. The table is
 * built once, on first use, and shared by every call.
 */
#include "memory/UMemoryLanguages.h"

#include "memory/UMemoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Names a language file may carry, in English and in the language itself,
// case-folded, with the key of their language.
const QHash<QString, QString>& KnownNames()
{
    // Built by a lambda on the first call. A function-local static is initialised only once even
    // when threads race to it, so the reader and the filler may both ask for keys.
    static const QHash<QString, QString> names = [] {
        const std::initializer_list<std::pair<const char*, const char*>> list = {
            {"afrikaans", "af"}, {"albanian", "sq"}, {"shqip", "sq"}, {"arabic", "ar"}, {"العربية", "ar"},
            {"armenian", "hy"}, {"հայերեն", "hy"}, {"basque", "eu"}, {"euskara", "eu"},
            {"belarusian", "be"}, {"беларуская", "be"}, {"bengali", "bn"}, {"বাংলা", "bn"},
            {"bosnian", "bs"}, {"bosanski", "bs"}, {"bulgarian", "bg"}, {"български", "bg"},
            {"catalan", "ca"}, {"català", "ca"}, {"chinese", "zh-hans"}, {"中文", "zh-hans"},
            {"简体中文", "zh-hans"}, {"chinesesimplified", "zh-hans"}, {"chinese (simplified)", "zh-hans"},
            {"繁體中文", "zh-hant"}, {"chinesetraditional", "zh-hant"}, {"chinese (traditional)", "zh-hant"},
            {"croatian", "hr"}, {"hrvatski", "hr"}, {"czech", "cs"}, {"čeština", "cs"}, {"cesky", "cs"},
            {"danish", "da"}, {"dansk", "da"}, {"dutch", "nl"}, {"nederlands", "nl"}, {"english", "en"},
            {"estonian", "et"}, {"eesti", "et"}, {"finnish", "fi"}, {"suomi", "fi"}, {"french", "fr"},
            {"français", "fr"}, {"francais", "fr"}, {"galician", "gl"}, {"galego", "gl"},
            {"georgian", "ka"}, {"ქართული", "ka"}, {"german", "de"}, {"deutsch", "de"}, {"greek", "el"},
            {"ελληνικά", "el"}, {"hebrew", "he"}, {"עברית", "he"}, {"hindi", "hi"}, {"हिन्दी", "hi"},
            {"hungarian", "hu"}, {"magyar", "hu"}, {"icelandic", "is"}, {"íslenska", "is"},
            {"indonesian", "id"}, {"bahasa indonesia", "id"}, {"irish", "ga"}, {"gaeilge", "ga"},
            {"italian", "it"}, {"italiano", "it"}, {"japanese", "ja"}, {"日本語", "ja"}, {"korean", "ko"},
            {"한국어", "ko"}, {"latvian", "lv"}, {"latviešu", "lv"}, {"lithuanian", "lt"},
            {"lietuvių", "lt"}, {"macedonian", "mk"}, {"македонски", "mk"}, {"malay", "ms"},
            {"bahasa melayu", "ms"}, {"norwegian", "nb"}, {"norsk", "nb"}, {"norsk bokmål", "nb"},
            {"nynorsk", "nn"}, {"norsk nynorsk", "nn"}, {"persian", "fa"}, {"farsi", "fa"}, {"فارسی", "fa"},
            {"polish", "pl"}, {"polski", "pl"}, {"portuguese", "pt"}, {"português", "pt"},
            {"portugues", "pt"}, {"brazilian", "pt"}, {"português do brasil", "pt"}, {"romanian", "ro"},
            {"română", "ro"}, {"romana", "ro"}, {"russian", "ru"}, {"русский", "ru"}, {"serbian", "sr"},
            {"српски", "sr"}, {"srpski", "sr"}, {"slovak", "sk"}, {"slovenčina", "sk"}, {"slovenian", "sl"},
            {"slovenščina", "sl"}, {"spanish", "es"}, {"español", "es"}, {"espanol", "es"},
            {"swedish", "sv"}, {"svenska", "sv"}, {"thai", "th"}, {"ไทย", "th"}, {"turkish", "tr"},
            {"türkçe", "tr"}, {"turkce", "tr"}, {"ukrainian", "uk"}, {"українська", "uk"},
            {"vietnamese", "vi"}, {"tiếng việt", "vi"}, {"welsh", "cy"}, {"cymraeg", "cy"},
        };
        QHash<QString, QString> map;
        for (const auto& [name, key] : list)
            map.insert(QString::fromUtf8(name).toCaseFolded(), QString::fromLatin1(key));
        return map;
    }();
    return names;
}

// A language tag ("de", "pt-BR", "zh_Hant_TW", "sr-Latn"): its primary
// language and further subtags, split at "-" or "_".
bool SplitTag(const QString& folded, QString& primary, QStringList& subtags)
{
    // The input is already folded, so lower case is enough: two or three letters, then subtags of
    // one to eight letters or digits, each led by "-" or "_". A plain name such as "klingon" fails
    // and falls back to itself.
    static const QRegularExpression tag(QStringLiteral("^([a-z]{2,3})((?:[-_][a-z0-9]{1,8})*)$"));
    const QRegularExpressionMatch match = tag.match(folded);
    if (!match.hasMatch())
        return false;
    primary = match.captured(1);
    // The second capture keeps each subtag's leading separator, e.g. "_hant_tw". Splitting at
    // either separator and skipping empty parts gives {"hant", "tw"}.
    subtags = match.captured(2).split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    return true;
}

// Traditional is chosen by the script subtag "hant" or by the regions tw, hk and mo. Any other
// tag, bare "zh" included, counts as Simplified.
QString ChineseScript(const QStringList& subtags)
{
    for (const QString& subtag : subtags)
        if (subtag == u"hant" || subtag == u"tw" || subtag == u"hk" || subtag == u"mo")
            return QStringLiteral("zh-hant");
    return QStringLiteral("zh-hans");
}

} // namespace

QString LanguageKey(QStringView name)
{
    const QString folded = name.trimmed().toString().toCaseFolded();
    if (const auto known = KnownNames().constFind(folded); known != KnownNames().constEnd())
        return *known;
    QString primary;
    QStringList subtags;
    if (!SplitTag(folded, primary, subtags))
        return folded;
    // Worked example: "zh_Hant_TW" folds to "zh_hant_tw", is not in the table, splits into "zh"
    // and {"hant", "tw"}, and gives "zh-hant". "de-DE" gives "de".
    if (primary == u"zh")
        return ChineseScript(subtags);
    // "no" is the macrolanguage whose written standard is almost always Bokmål.
    return primary == u"no" ? QStringLiteral("nb") : primary;
}

// The extension is cut off without regard to case, so "de.lang.xml" with ".lang.xml" gives "de". A
// name that is only the extension, or that doesn't end in it, loses just its last suffix instead.
QString LanguageOfFile(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    return !extension.isEmpty() && name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size()
               ? name.chopped(extension.size())
               : QFileInfo(path).completeBaseName();
}

QStringList LanguageFilesIn(const QString& folder, const QString& extension)
{
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList({u'*' + extension}, QDir::Files, QDir::Name))
        paths << OriginPath(file.filePath());
    return paths;
}
