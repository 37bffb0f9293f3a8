/*
 * Spells words against one shared dictionary plus a set of accepted words, and remembers each
 * lookup's answer per word in FKnown and each best correction in FBestSuggestion. UnknownWords
 * splits a text with SpellWords and drops the words IsKnown accepts. UnknownWordsMessage builds
 * the checks' text from those words. Accept clears the cache, because a cached false may now be
 * true, while Ignore can just write true into it.
 */
#include "spell/USpeller.h"

#include "spell/USpellDictionary.h"
#include "spell/USpellLanguage.h"
#include "spell/UWordList.h"

std::unique_ptr<TSpeller> TSpeller::ForLanguage(const QString& language)
{
    std::shared_ptr<const TSpellDictionary> dictionary = TSpellDictionary::Load(SpellDictionaryFor(language));
    if (!dictionary)
        return nullptr;
    auto speller = std::make_unique<TSpeller>(std::move(dictionary));
    // The personal list is read only after construction because its name comes from the
    // dictionary's language. If reading it throws, the new speller is freed and the exception
    // propagates.
    speller->Accept(ReadPersonalWordList(speller->Language()));
    return speller;
}

TSpeller::TSpeller(std::shared_ptr<const TSpellDictionary> dictionary) : FDictionary(std::move(dictionary)) {}

TSpeller::~TSpeller() = default;

QString TSpeller::DictionaryName() const
{
    return FDictionary->Name();
}

QString TSpeller::Language() const
{
    // Takes everything before the first underscore: "de_DE" gives "de", and a name without an
    // underscore is returned whole.
    return FDictionary->Name().section(u'_', 0, 0);
}

void TSpeller::Accept(const QSet<QString>& words)
{
    FAccepted.unite(words);
    FKnown.clear();
}

void TSpeller::Ignore(const QString& word)
{
    FAccepted.insert(word);
    FKnown.insert(word, true);
}

void TSpeller::AddToPersonalList(const QString& word)
{
    Ignore(word);
    AddToWordList(PersonalWordListPath(Language()), word);
}

bool TSpeller::IsKnown(const QString& word) const
{
    const auto cached = FKnown.constFind(word);
    if (cached != FKnown.constEnd())
        return *cached;
    // A listed word may open a sentence: "lingrid" accepts "Lingrid".
    const QString lowerFirst = word.left(1).toLower() + word.mid(1);
    const bool known = FAccepted.contains(word) || FAccepted.contains(lowerFirst) || FDictionary->Knows(word);
    // Both true and false answers are cached, which is why Accept must clear FKnown.
    FKnown.insert(word, known);
    return known;
}

QList<TSpellWord> TSpeller::UnknownWords(QStringView text) const
{
    QList<TSpellWord> words = SpellWords(text);
    words.removeIf([this](const TSpellWord& word) { return IsKnown(word.Word); });
    return words;
}

QStringList TSpeller::Suggestions(const QString& word, int count) const
{
    return FDictionary->Suggest(word, count);
}

QString TSpeller::UnknownWordsMessage(QStringView text) const
{
    QStringList listed;
    QStringList parts;
    for (const TSpellWord& word : UnknownWords(text)) {
        if (listed.contains(word.Word))
            continue;
        listed.append(word.Word);
        QString part = u'"' + word.Word + u'"';
        if (SuggestInMessages) {
            auto best = FBestSuggestion.constFind(word.Word);
            if (best == FBestSuggestion.constEnd())
                best = FBestSuggestion.insert(word.Word, Suggestions(word.Word, 1).value(0));
            if (!best->isEmpty())
                part += QStringLiteral(" (") + *best + QStringLiteral("?)");
        }
        parts.append(part);
    }
    if (parts.isEmpty())
        return {};
    return (parts.size() == 1 ? QStringLiteral("unknown word ") : QStringLiteral("unknown words "))
        + parts.join(QStringLiteral(", "));
}
