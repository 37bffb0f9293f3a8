#pragma once

#include "memory/UMatchScore.h"
#include "memory/UMemoryStore.h"

#include <QString>
#include <QStringList>
#include <vector>

// A translation the memory offers for a text.
struct TSuggestion {
    int Score = 0;         // see MatchScore
    QString Translation;
    QString Source;        // the memory's source text it translates
    TOriginKind Kind = TOriginKind::LanguageFile;
    QString Origin;        // the language file or exchange file it comes from
    QString Id;            // its id there ("Section/Name", a unit id), may be empty
    qint64 Time = 0;       // seconds since 1970
    int OtherOrigins = 0;  // further origins with the same translation
};

// The most suggestions a query gives by default.
constexpr int SuggestionLimit = 9;

// Answers queries for one pair of languages. Languages match by their key
// (see LanguageKey), so "Deutsch.xml" finds what an exchange file holds for
// "de-DE". Each query reads one snapshot of the memory, so it may run while
// another connection fills it.
class TMemorySuggester {
public:
    TMemorySuggester(TMemoryDatabase& db, const QString& sourceLanguage, const QString& targetLanguage);

    // Up to limit translations of the memory for text, best first (score,
    // then those under the same id as the text's, then the newest): every
    // source scoring at least floor, each different translation once.
    // Sources come from the full-text index: those that share the query's
    // least common words.
    std::vector<TSuggestion> Suggestions(const QString& text, const QString& id = {}, int limit = SuggestionLimit,
                                         int floor = LowestSuggestionScore);

private:
    struct TScored {
        qint64 Source;
        int Score;
        QString Text;
    };
    std::vector<qint64> Candidates(const std::vector<TMemoryToken>& tokens, const std::vector<qint64>& exact);
    std::vector<qint64> Rows(const QString& match, int limit);
    void AddTranslations(const TScored& source, std::vector<TSuggestion>& found);

    TMemoryStore FStore;
    QString FSourceLanguage;
    QString FTargetLanguage;
    std::vector<qint64> FSourceLanguages;
    std::vector<qint64> FTargetLanguages;
    TSqlStatement FMatch;
    TSqlStatement FTranslations;
};
