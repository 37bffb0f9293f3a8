// The translation memory: suggestions for one row in a memory of a million
// segments, filling it from a language folder of 40 languages, and its size
// against the text it holds.
#include "Bench.h"

#include "data/UStrStrings.h"
#include "memory/UMemoryStats.h"
#include "memory/UMemoryFill.h"
#include "memory/UMemoryService.h"
#include "memory/UMemoryStore.h"
#include "memory/UMemorySuggestions.h"
#include "memory/UPretranslate.h"

#include <QDir>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Texts like a program's: words of a vocabulary of 40,000 made-up words, the
// common ones far more often (Zipf), 1 to 14 words, some with a placeholder.
class TTextMaker {
public:
    // Makes 40,000 words of 1 to 4 syllables, each a consonant and a vowel with a further
    // consonant 4 times in 10. Two words can end up spelled alike. Word i gets weight 1/(i+1),
    // kept as running totals; the last total is about 11.2, so word 0 comes up about 9% of the
    // time.
    explicit TTextMaker(quint32 seed) : FRandom(seed)
    {
        const QString consonants = QStringLiteral("bcdfghklmnprstvwz"), vowels = QStringLiteral("aeiou");
        double total = 0;
        for (int i = 0; i < 40000; ++i) {
            QString word;
            const int syllables = 1 + int(FRandom.bounded(4));
            for (int s = 0; s < syllables; ++s) {
                word += consonants[FRandom.bounded(consonants.size())];
                word += vowels[FRandom.bounded(vowels.size())];
                if (FRandom.bounded(10) < 4)
                    word += consonants[FRandom.bounded(consonants.size())];
            }
            FWords << word;
            // Word 0 adds 1 and word 1 adds 0.5, so the first word is drawn twice as often as the
            // second.
            total += 1.0 / (i + 1);
            FCumulative.push_back(total);
        }
    }

    QString Word()
    {
        // The pick is uniform below the last total, and lower_bound finds the first total not
        // below it. A pick of 0.7 gives word 0, and 1.2 gives word 1, whose total is 1.5.
        const double pick = FRandom.generateDouble() * FCumulative.back();
        return FWords[std::lower_bound(FCumulative.begin(), FCumulative.end(), pick) - FCumulative.begin()];
    }

    QString Text()
    {
        QStringList words;
        // bounded(14) yields 0 to 13, so a text has 1 to 14 words.
        const int count = 1 + int(FRandom.bounded(14));
        for (int i = 0; i < count; ++i)
            words << Word();
        // About one text in ten ends with the "%d" placeholder.
        if (FRandom.bounded(10) == 0)
            words << QStringLiteral("%d");
        QString text = words.join(u' ');
        // A text is never empty, since it has at least one word and every word has at least one
        // syllable, so text[0] always exists.
        text[0] = text[0].toUpper();
        return text;
    }

    // text with one word replaced: what a new version of a program says.
    QString Changed(const QString& text)
    {
        QStringList words = text.split(u' ');
        // The replaced word can be the placeholder or the first word, and Word() is lower case, so
        // the changed text can lose its capital. The new word can also equal the old one.
        words[FRandom.bounded(int(words.size()))] = Word();
        return words.join(u' ');
    }

    // Exposes the seeded generator, so callers draw from the same reproducible sequence as the
    // texts.
    QRandomGenerator& Random() { return FRandom; }

private:
    QRandomGenerator FRandom;
    QStringList FWords;
    std::vector<double> FCumulative;
};

// Reverses the word order and tags the language: "Open file" in language 3 becomes "file Open
// (3)". Each language's segment therefore differs from the source and from every other language.
QString Translated(const QString& text, int language)
{
    QStringList words = text.split(u' ');
    std::reverse(words.begin(), words.end());
    return words.join(u' ') + QStringLiteral(" (%1)").arg(language);
}

// Takes the vector by value, so sorting leaves the caller's vector alone. It needs at least one
// value, and for an even count it returns the upper middle: 300 values give index 150.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With 300 values, 300 * 9 / 10 gives index 270.
    return values[values.size() * 9 / 10];
}

// Stores sources x languages segments, as a fill from language folders would.
QStringList Populate(TMemoryDatabase& db, TTextMaker& maker, int sources, int languages)
{
    TMemoryStore store(db);
    QStringList texts;
    // Room for the whole index while it is built: the bench is about queries.
    db.Execute("PRAGMA cache_size=-262144");
    // Every source and segment is added inside one Write call, between BeginOrigin and EndOrigin.
    db.Write([&] {
        TOrigin origin;
        origin.Path = QStringLiteral("/bench/lang/Deutsch.xml");
        origin.Reference = QStringLiteral("/bench/lang/English.xml");
        store.BeginOrigin(origin);
        const qint64 english = store.AddLanguage(QStringLiteral("English"));
        std::vector<qint64> targets;
        for (int l = 0; l < languages; ++l)
            targets.push_back(store.AddLanguage(l == 0 ? QStringLiteral("Deutsch") : QStringLiteral("L%1").arg(l)));
        for (int s = 0; s < sources; ++s) {
            const QString text = maker.Text();
            texts << text;
            // Each text is stored as a source once, and its unit is named "S/" plus its index;
            // every language's segment then hangs off that unit.
            const qint64 unit = store.AddUnit(store.AddSource(english, text), QStringLiteral("S/%1").arg(s));
            for (int l = 0; l < languages; ++l)
                store.AddSegment(unit, targets[size_t(l)], Translated(text, l), std::nullopt);
        }
        store.EndOrigin();
    });
    // TRUNCATE folds the write-ahead log into the database file and empties it, so the queries and
    // the size figures below see one file.
    db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    return texts;
}

// Texts held: each segment's source and translation; and the distinct texts
// the database stores, each source once.
void PrintSize(TMemoryDatabase& db, const QString& what)
{
    db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const TMemoryStats stats = MemoryStats(db);
    qint64 distinct = 0;
    db.Read([&] {
        // Casting to BLOB makes length count bytes, not characters.
        TSqlStatement sum(db, "SELECT (SELECT sum(length(CAST(text AS BLOB))) FROM source) + "
                              "(SELECT sum(length(CAST(text AS BLOB))) FROM segment)");
        sum.Step();
        distinct = sum.Int(0);
    });
    // Dividing by 1,048,576 gives MiB.
    PrintFigure(what + QStringLiteral(": database size"), stats.Bytes / 1048576.0, QStringLiteral("MiB"));
    PrintFigure(what + QStringLiteral(": size / segments' texts (target <= 3)"),
                double(stats.Bytes) / double(stats.TextBytes), QStringLiteral("x"));
    PrintFigure(what + QStringLiteral(": size / distinct texts"), double(stats.Bytes) / double(distinct),
                QStringLiteral("x"));
}

void QueryFigures(TMemoryDatabase& db, TTextMaker& maker, const QStringList& texts, const QString& what)
{
    TMemorySuggester suggester(db, QStringLiteral("en"), QStringLiteral("de"));
    std::vector<double> fuzzy, fuzzyWall, exact;
    qint64 found = 0;
    for (int i = 0; i < 300; ++i) {
        const QString text = texts[maker.Random().bounded(int(texts.size()))];
        const QString changed = maker.Changed(text);
        // The wall-clock timer wraps the CPU timer around the same call, so both figures come from
        // one query.
        fuzzyWall.push_back(BestWallMs(1, [&] {
            fuzzy.push_back(BestMs(1, [&] { found += qint64(suggester.Suggestions(changed).size()); }));
        }));
        // Each round asks once with a changed text and once with the unchanged one.
        exact.push_back(BestMs(1, [&] { found += qint64(suggester.Suggestions(text).size()); }));
    }
    PrintFigure(what + QStringLiteral(": one word changed, median CPU (target <= 30)"), Median(fuzzy),
                QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": one word changed, 90th percentile CPU"), Percentile90(fuzzy),
                QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": one word changed, median wall clock"), Median(fuzzyWall),
                QStringLiteral("ms"));
    PrintFigure(what + QStringLiteral(": same text, median CPU"), Median(exact), QStringLiteral("ms"));
    // Both kinds of query add to `found`: 300 rounds give 600 queries.
    PrintFigure(what + QStringLiteral(": suggestions per query"), double(found) / 600.0, QStringLiteral(""));
}

// What the suggestions panel waits for: a question through the editor's
// service, answered on its worker thread, until the answer is back on the
// asking thread.
void ServiceFigures(const QString& path, TTextMaker& maker, const QStringList& texts, const QString& what)
{
    TMemoryService service(path);
    service.SetLanguages(QStringLiteral("en"), QStringLiteral("de"));
    QEventLoop loop;
    // Either signal ends loop.exec(), so an unavailable service cannot leave the loop waiting.
    QObject::connect(&service, &TMemoryService::SuggestionsReady, &loop, &QEventLoop::quit);
    QObject::connect(&service, &TMemoryService::Unavailable, &loop, &QEventLoop::quit);
    std::vector<double> waits;
    // Asks at most 101 questions and stops early once the service is unavailable; the first answer
    // is not kept, so at most 100 waits are.
    for (int i = 0; i <= 100 && service.IsAvailable(); ++i) {
        const QString changed = maker.Changed(texts[maker.Random().bounded(int(texts.size()))]);
        const double ms = BestWallMs(1, [&] {
            service.Suggest(changed, {});
            // Blocks until the answer or Unavailable comes back, so the wall clock covers the
            // whole round trip to the worker thread.
            loop.exec();
        });
        // The first question opens the worker's connection.
        if (i > 0)
            waits.push_back(ms);
    }
    if (!waits.empty())
        PrintFigure(what + QStringLiteral(": one word changed, through the editor's service, median wall clock"),
                    Median(waits), QStringLiteral("ms"));
}

void MillionSegments(const QString& path, TTextMaker& maker, int sources, const QString& what)
{
    TMemoryDatabase db(path);
    QStringList texts;
    // Languages is 1,000,000 / sources, so both calls store 1,000,000 segments. 25,000 texts give
    // 40 languages, and 1,000,000 texts give 1.
    const double ms = BestMs(1, [&] { texts = Populate(db, maker, sources, 1000000 / sources); });
    // Dividing milliseconds by 1000 gives seconds.
    PrintFigure(what + QStringLiteral(": storing"), ms / 1000, QStringLiteral("s"));
    QueryFigures(db, maker, texts, what);
    ServiceFigures(path, maker, texts, what);
    // The size is measured last, after the queries and the service have used the database.
    PrintSize(db, what);
}

// Makes the texts once; language 0 stores them as they are and every other language stores
// Translated. With 100 names per section, 5,000 entries fill Form0 to Form49.
void WriteLanguageFolder(const QString& folder, TTextMaker& maker, int languages, int entries)
{
    QStringList texts;
    for (int e = 0; e < entries; ++e)
        texts << maker.Text();
    for (int l = 0; l < languages; ++l) {
        TStrStrings table;
        for (int e = 0; e < entries; ++e)
            table.SetValue(QStringLiteral("Form%1").arg(e / 100), QStringLiteral("Label%1").arg(e % 100),
                           l == 0 ? texts[e] : Translated(texts[e], l));
        table.SaveToFile(folder + (l == 0 ? QStringLiteral("English.xml") : QStringLiteral("Lang%1.xml").arg(l)));
    }
}

} // namespace

LINGRID_BENCH("translation memory")
{
    QTemporaryDir dir;
    // The fixed seed makes every run the same. The one maker is shared, so each later call
    // continues its sequence.
    TTextMaker maker(2024);

    // As language folders fill it: 25,000 texts in 40 languages; and the
    // hardest kind, every segment a text of its own.
    MillionSegments(dir.filePath(QStringLiteral("folders.sqlite")), maker, 25000,
                    QStringLiteral("1,000,000 segments of 25,000 texts"));
    MillionSegments(dir.filePath(QStringLiteral("distinct.sqlite")), maker, 1000000,
                    QStringLiteral("1,000,000 segments of distinct texts"));
    {
        const QString folder = dir.filePath(QStringLiteral("lang/"));
        QDir().mkpath(folder);
        WriteLanguageFolder(folder, maker, 40, 5000);
        TMemoryDatabase db(dir.filePath(QStringLiteral("fill.sqlite")));
        TFillReport report;
        const double fillMs = BestMs(1, [&] { report = FillFromLanguageFolder(db, folder + "English.xml", ".xml"); });
        PrintFigure(QStringLiteral("fill from 40 languages x 5,000 entries (target <= 10)"), fillMs / 1000,
                    QStringLiteral("s"));
        PrintFigure(QStringLiteral("  segments stored"), double(report.Segments), QStringLiteral(""));
        // Fills the same database again from unchanged files, 3 times.
        const double againMs =
            BestMs(3, [&] { report = FillFromLanguageFolder(db, folder + "English.xml", ".xml"); });
        PrintFigure(QStringLiteral("fill again, nothing changed (target <= 100)"), againMs, QStringLiteral("ms"));
        PrintSize(db, QStringLiteral("40 languages x 5,000 entries"));

        // Fill From Memory runs on the window's thread: every row of a new
        // translation has the same text in the memory.
        TStrStrings globalized, reference, translation;
        globalized.KeepEmpty = true;
        globalized.LoadFromFile(folder + "English.xml");
        reference.LoadFromFile(folder + "English.xml");
        // `translation` is never loaded, so all 5,000 rows are empty, as the figure's label says.
        std::vector<TPretranslation> found;
        const double pretranslateMs = BestMs(3, [&] {
            found = Pretranslations(db, globalized, reference, translation, QStringLiteral("English"),
                                    QStringLiteral("Lang1"));
        });
        PrintFigure(QStringLiteral("Fill From Memory: 5,000 empty rows of 40 languages x 5,000 entries"),
                    pretranslateMs, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("  rows filled"), double(found.size()), QStringLiteral(""));
    }
}
