/*
 * Finds translations in the memory for a text. Suggestions does all its reading inside one Read of
 * the database. It looks up the source and target language ids by key and takes sources of exactly
 * the same text at score 100. When floor is below 100, Candidates picks further sources through
 * the full-text index, and each one is scored with MatchScore. AddTranslations then gathers the
 * target-language segments of every scored source and merges equal translations; the result is
 * sorted and cut to limit. FSourceLanguages and FTargetLanguages are refilled by each query and
 * read by the helpers during it.
 */
#include "memory/UMemorySuggestions.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// A word in more sources than this is common: its sources are not read one by
// one, and a source must share it with others to be found.
constexpr int CommonWordSources = 4000;
// How many of the sources sharing the most words are scored.
constexpr size_t ScoredCandidates = 60;
// The share of a text's words another text must hold to score the lowest
// suggestion: an edit distance of 40 % leaves 60 % of the words in place.
constexpr double SharedWords = LowestSuggestionScore / 100.0;

// Quotes the word as a full-text phrase, doubling any quote inside it, so that characters in the
// word are not read as query syntax: ab"c becomes "ab""c".
QString Phrase(const QString& word)
{
    return u'"' + QString(word).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool Contains(const std::vector<qint64>& ids, qint64 id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TMemorySuggester::TMemorySuggester(TMemoryDatabase& db, const QString& sourceLanguage, const QString& targetLanguage)
    : FStore(db),
      FSourceLanguage(sourceLanguage),
      FTargetLanguage(targetLanguage),
      FMatch(db, "SELECT rowid FROM source_words WHERE source_words MATCH ? LIMIT ?"),
      FTranslations(db, R"sql(
        SELECT segment.language, segment.text, coalesce(segment.time, origin.time), origin.kind, origin.path, unit.name
        FROM unit JOIN segment ON segment.unit = unit.id JOIN origin ON origin.id = segment.origin
        WHERE unit.source = ?)sql")
{
}

// Collects the matching row ids, at most limit of them. The reset lets the next call bind the same
// statement again.
std::vector<qint64> TMemorySuggester::Rows(const QString& match, int limit)
{
    std::vector<qint64> rows;
    FMatch.Bind(1, match).Bind(2, limit);
    while (FMatch.Step())
        rows.push_back(FMatch.Int(0));
    // Without this reset, the next Bind on FMatch would fall on a statement that is still
    // stepping.
    FMatch.Reset();
    return rows;
}

std::vector<qint64> TMemorySuggester::Candidates(const std::vector<TMemoryToken>& tokens,
                                                 const std::vector<qint64>& exact)
{
    QStringList words;
    for (const TMemoryToken& token : tokens)
        if (token.Kind == TTokenKind::Word && !words.contains(token.Key))
            words << token.Key;
    // A source that keeps enough of the words holds at least one of the
    // `needed` least common ones. Those of the uncommon words are read in
    // full; when they are too few, sources with all common words join.
    const int needed = int(words.size()) - int(std::ceil(SharedWords * double(words.size()))) + 1;
    std::unordered_map<qint64, int> shared;
    QStringList common;
    int uncommon = 0;
    for (const QString& word : words) {
        // Asking for one row more than CommonWordSources is enough to tell that a word is common,
        // without reading all of its rows.
        const std::vector<qint64> rows = Rows(Phrase(word), CommonWordSources + 1);
        if (rows.size() > CommonWordSources) {
            common << word;
            continue;
        }
        ++uncommon;
        for (qint64 row : rows)
            ++shared[row];
    }
    // A single AND query finds the sources that hold every common word. It is capped at
    // CommonWordSources rows, and each row it finds is credited with all the common words.
    if (uncommon < needed && !common.isEmpty()) {
        QStringList phrases;
        for (const QString& word : common)
            phrases << Phrase(word);
        for (qint64 row : Rows(phrases.join(QStringLiteral(" AND ")), CommonWordSources))
            shared[row] += int(common.size());
    }
    std::vector<std::pair<int, qint64>> ranked;
    ranked.reserve(shared.size());
    // Sources that are already exact matches are left out, since they were scored at 100 before
    // this call.
    for (const auto& [row, count] : shared)
        if (!Contains(exact, row))
            ranked.push_back({count, row});
    const size_t kept = std::min(ranked.size(), ScoredCandidates);
    // More shared words first; among equals the newer source.
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(kept), ranked.end(),
                      [](const auto& a, const auto& b) { return a > b; });
    std::vector<qint64> candidates;
    for (size_t i = 0; i < kept; ++i)
        candidates.push_back(ranked[i].second);
    return candidates;
}

// Reads every segment of every unit of the source and keeps those in a target language. A
// translation already in found is merged rather than added: the copy with the higher (score, time)
// stays. For example, the same text from origins scoring 80 and 100 leaves the 100 one, with
// OtherOrigins 1.
void TMemorySuggester::AddTranslations(const TScored& source, std::vector<TSuggestion>& found)
{
    FTranslations.Bind(1, source.Source);
    while (FTranslations.Step()) {
        if (!Contains(FTargetLanguages, FTranslations.Int(0)))
            continue;
        TSuggestion s;
        s.Score = source.Score;
        s.Translation = FTranslations.Text(1);
        s.Source = source.Text;
        s.Time = FTranslations.Int(2);
        s.Kind = TOriginKind(FTranslations.Int(3));
        s.Origin = FTranslations.Text(4);
        s.Id = FTranslations.Text(5);
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&](const TSuggestion& f) { return f.Translation == s.Translation; });
        if (same == found.end()) {
            found.push_back(std::move(s));
            continue;
        }
        // The count is taken before the assignment, because the new suggestion carries
        // OtherOrigins 0 and would wipe it.
        const int others = same->OtherOrigins + 1;
        if (std::tie(s.Score, s.Time) > std::tie(same->Score, same->Time))
            *same = std::move(s);
        same->OtherOrigins = others;
    }
    FTranslations.Reset();
}

std::vector<TSuggestion> TMemorySuggester::Suggestions(const QString& text, const QString& id, int limit, int floor)
{
    std::vector<TSuggestion> found;
    FStore.Db().Read([&] {
        FSourceLanguages = FStore.LanguagesLike(FSourceLanguage);
        FTargetLanguages = FStore.LanguagesLike(FTargetLanguage);
        // When no language id matches either key, the query gives nothing.
        if (FSourceLanguages.empty() || FTargetLanguages.empty())
            return;
        const std::vector<qint64> exact = FStore.FindSources(FSourceLanguages, text);
        std::vector<TScored> scored;
        for (qint64 id : exact)
            scored.push_back({id, 100, text});
        // A floor of 100 accepts only exact sources, so the full-text search is skipped.
        if (floor < 100) {
            const std::vector<TMemoryToken> tokens = MemoryTokens(text);
            for (qint64 id : Candidates(tokens, exact)) {
                const std::optional<TMemoryStore::TSource> source = FStore.Source(id);
                // A candidate may be gone or belong to a language other than the source languages,
                // since the index covers all of them.
                if (!source || !Contains(FSourceLanguages, source->Language))
                    continue;
                const int score = MatchScore(text, tokens, source->Text, MemoryTokens(source->Text), floor);
                if (score >= floor)
                    scored.push_back({id, score, source->Text});
            }
        }
        for (const TScored& source : scored)
            AddTranslations(source, found);
    });
    // The order is score first, then translations under the caller's id, then newer time, then
    // translation text in ascending order. An empty id makes no suggestion count as under the same
    // id.
    std::sort(found.begin(), found.end(), [&](const TSuggestion& a, const TSuggestion& b) {
        const bool aSame = !id.isEmpty() && a.Id == id, bSame = !id.isEmpty() && b.Id == id;
        return std::tie(a.Score, aSame, a.Time, b.Translation) > std::tie(b.Score, bSame, b.Time, a.Translation);
    });
    // A negative limit counts as 0 and gives an empty result.
    if (found.size() > size_t(std::max(limit, 0)))
        found.resize(size_t(std::max(limit, 0)));
    return found;
}
