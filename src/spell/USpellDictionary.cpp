/*
 * Loads nuspell dictionaries by name and caches them in a mutex-guarded table of weak pointers.
 * Callers asking for a name while a copy is alive share it, and the dictionary is freed when its
 * last holder lets go. Knows and Suggest pass words to the engine as UTF-8.
 */
#include "spell/USpellDictionary.h"

#include "spell/USpellLanguage.h"

#include <QHash>
#include <QMutex>
#include <nuspell/dictionary.hxx>

std::shared_ptr<const TSpellDictionary> TSpellDictionary::Load(const QString& name)
{
    // A dictionary takes a quarter of a second to load and some megabytes: the
    // window and the checks share one.
    static QMutex mutex;
    // A weak pointer keeps no dictionary alive; an expired entry locks to null, and a fresh load
    // replaces it.
    static QHash<QString, std::weak_ptr<const TSpellDictionary>> loaded;
    // The lock is held through the whole load, so two threads asking for one name load it once.
    const QMutexLocker lock(&mutex);
    if (std::shared_ptr<const TSpellDictionary> dictionary = loaded.value(name).lock())
        return dictionary;
    const QString path = SpellDictionaryPath(name);
    // An empty name or a dictionary the system lacks gives null and is not cached, so a later call
    // searches again.
    if (name.isEmpty() || path.isEmpty())
        return nullptr;
    auto engine = std::make_unique<nuspell::Dictionary>();
    try {
        engine->load_aff_dic(path.toStdString());
    } catch (const std::exception&) {
        // A file the engine cannot load gives null, and nothing is cached.
        return nullptr;
    }
    auto dictionary = std::make_shared<const TSpellDictionary>(name, std::move(engine));
    loaded.insert(name, dictionary);
    return dictionary;
}

TSpellDictionary::TSpellDictionary(const QString& name, std::unique_ptr<nuspell::Dictionary> engine)
    : FName(name), FEngine(std::move(engine))
{
}

TSpellDictionary::~TSpellDictionary() = default;

bool TSpellDictionary::Knows(QStringView word) const
{
    const QByteArray utf8 = word.toUtf8();
    return FEngine->spell(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QStringList TSpellDictionary::Suggest(QStringView word, int count) const
{
    std::vector<std::string> guesses;
    const QByteArray utf8 = word.toUtf8();
    FEngine->suggest(std::string_view(utf8.constData(), size_t(utf8.size())), guesses);
    QStringList suggestions;
    for (const std::string& guess : guesses) {
        // The check comes before the append, so at most count guesses are kept; a count of 0 or
        // less gives an empty list.
        if (suggestions.size() >= count)
            break;
        suggestions.append(QString::fromStdString(guess));
    }
    return suggestions;
}
