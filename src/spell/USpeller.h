#pragma once

#include "spell/USpellWords.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class TSpellDictionary;

// Spells the words of translations in one language: a dictionary, the words
// the user taught it (the personal list and any project list) and the words
// ignored for this run. What it has looked up it remembers, so that the words
// a translation repeats cost once. One thread at a time.
class TSpeller {
public:
    // The speller of a language or locale code with the system's dictionary
    // for it and the user's personal word list; none without a dictionary.
    // Throws ELingridError when the personal list cannot be read.
    static std::unique_ptr<TSpeller> ForLanguage(const QString& language);

    explicit TSpeller(std::shared_ptr<const TSpellDictionary> dictionary);
    ~TSpeller();

    // The dictionary's name ("de_DE") and its language ("de"), which names the personal list.
    QString DictionaryName() const;
    QString Language() const;

    // Words to accept besides the dictionary's, a project's list for one.
    void Accept(const QSet<QString>& words);
    // "Ignore All": the word is accepted until the program ends.
    void Ignore(const QString& word);
    // "Add to Dictionary": the word goes into the personal list for good.
    // Throws ELingridError when the list cannot be written; the word is then
    // accepted for this run all the same.
    void AddToPersonalList(const QString& word);

    bool IsKnown(const QString& word) const;
    // The words of a text (see SpellWords) that are not known.
    QList<TSpellWord> UnknownWords(QStringView text) const;
    // Up to `count` corrections for a word; slow, see TSpellDictionary::Suggest.
    QStringList Suggestions(const QString& word, int count = 8) const;

    // The problem of a text for the checks: `unknown word "Fernshen"`, each
    // distinct unknown word once; empty when all are known. With
    // SuggestInMessages each word is followed by its best correction, as in
    // `unknown word "Fernshen" (Fernsehen?)`, which is slow for new words.
    QString UnknownWordsMessage(QStringView text) const;
    bool SuggestInMessages = false;

private:
    std::shared_ptr<const TSpellDictionary> FDictionary;
    QSet<QString> FAccepted;
    mutable QHash<QString, bool> FKnown;
    mutable QHash<QString, QString> FBestSuggestion;
};
