/*
 * Maps translation file names to language codes, and language codes to the system's dictionaries.
 * A file name matches either a locale-code pattern or a native or English language name from a
 * table built once from every QLocale. The dictionary functions search nuspell's default folders
 * again on each call.
 */
#include "spell/USpellLanguage.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <nuspell/finder.hxx>

#include <algorithm>

namespace {

// Every language QLocale names, by its native and English names in lower case.
QHash<QString, QString> LanguagesByName()
{
    QHash<QString, QString> names;
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        if (locale.language() == QLocale::C)
            continue;
        const QString code = QLocale::languageToCode(locale.language());
        // English names always overwrite an entry; native names only fill gaps.
        names.insert(QLocale::languageToString(locale.language()).toLower(), code);
        // A language's main locale comes first, so its native name wins a clash.
        if (!names.contains(locale.nativeLanguageName().toLower()))
            names.insert(locale.nativeLanguageName().toLower(), code);
    }
    return names;
}

// "de", "pt_BR", "pt-BR": a code QLocale knows, as "pt_BR".
QString LocaleCode(const QString& name)
{
    // Two or three lower-case letters, then optionally "_" or "-" and two upper-case letters: "de"
    // and "pt-BR" pass, while "DE" and "de_de" go on to the name table.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}([_-][A-Z]{2})?$"));
    if (!pattern.match(name).hasMatch())
        return {};
    const QLocale locale(name);
    // A well-formed but unknown code such as "zz" yields the C locale and is refused.
    if (locale.language() == QLocale::C)
        return {};
    return QString(name).replace(u'-', u'_');
}

std::vector<std::filesystem::path> DictionaryFolders()
{
    std::vector<std::filesystem::path> folders;
    nuspell::append_default_dir_paths(folders);
    return folders;
}

} // namespace

QString SpellLanguageOfFile(const QString& fileName)
{
    const QString name = QFileInfo(fileName).completeBaseName();
    if (const QString code = LocaleCode(name); !code.isEmpty())
        return code;
    static const QHash<QString, QString> languages = LanguagesByName();
    // The name is lower-cased to match the table's keys, so "DEUTSCH.xml" gives "de" too.
    return languages.value(name.toLower());
}

QStringList SpellDictionaryNames()
{
    std::vector<std::filesystem::path> found;
    // Nothing is cached; each call searches the disk again.
    nuspell::search_dirs_for_dicts(DictionaryFolders(), found);
    QStringList names;
    for (const std::filesystem::path& path : found)
        names.append(QString::fromStdString(path.stem().string()));
    names.sort();
    // The same dictionary found in two folders is listed once.
    names.removeDuplicates();
    return names;
}

QString SpellDictionaryFor(const QString& language)
{
    if (language.isEmpty())
        return {};
    const QStringList names = SpellDictionaryNames();
    // QLocale picks the language's main locale: "de" gives "de_DE".
    const QString main = QLocale(language).name();
    for (const QString& wanted : {language, main})
        if (names.contains(wanted))
            return wanted;
    // The first match in sorted order wins: "de" with only "de_AT" and "de_CH" installed gives
    // "de_AT".
    const QString prefix = language.section(u'_', 0, 0) + u'_';
    const auto any = std::find_if(names.begin(), names.end(), [&](const QString& n) { return n.startsWith(prefix); });
    return any != names.end() ? *any : QString();
}

QString SpellDictionaryPath(const QString& dictionary)
{
    const std::filesystem::path path = nuspell::search_dirs_for_one_dict(DictionaryFolders(), dictionary.toStdString());
    // An empty path from the search becomes empty text, which Load treats as no dictionary.
    return QString::fromStdString(path.string());
}
