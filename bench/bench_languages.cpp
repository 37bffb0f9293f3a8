// The other languages of a target's folder: reading 40 files of 5,000
// entries, one row in all of them as the editor shows it, the editor's
// problem index with them, and the vote of 40 languages over 500,000 rows
// against loading them.
#include "Bench.h"

#include "check/UCheckLanguages.h"
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"
#include "languages/ULanguageFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <numeric>

namespace {

// Counts every file WriteFolder writes, English.xml included, so 39 of the 40 languages are
// translations and language 0 is the reference.
constexpr int Languages = 40;
// Rows are split into sections of 250 names each; for example, row 1234 is the entry Label234 in
// section Form4.
constexpr int EntriesPerSection = 250;

// Integer division by 250 picks the section, so a 5,000-row folder has Form0 to Form19 and a
// 500,000-row folder has 2,000 sections.
QString SectionOf(int row)
{
    return QStringLiteral("Form%1").arg(row / EntriesPerSection);
}

// The same names recur in every section, so a row is only found by its section and name together.
QString NameOf(int row)
{
    return QStringLiteral("Label%1").arg(row % EntriesPerSection);
}

// A short program text of row in language (0 the reference): some end with a
// full stop, hold a placeholder or an accelerator; now and then a language
// loses one of them, so the vote has something to find.
QString RowText(int row, int language)
{
    static const QStringList words{"file", "open", "channel", "record", "volume", "list", "search", "save",
                                   "window", "frequency", "screen", "name", "colour", "sound", "copy", "help"};
    QStringList parts;
    // Gives 2 to 5 words: row 6 has 2 + 6 % 4 = 4 words, the first being words[(42 + 0 + 0) % 16]
    // = "screen" in the reference. The language term makes each language pick other words for the
    // same row.
    for (int w = 0, count = 2 + row % 4; w < count; ++w)
        parts << words[(row * 7 + w * 13 + language * 3) % words.size()];
    QString text = parts.join(u' ');
    // The " lN" suffix keeps every translation's text apart from the reference and from the other
    // translations.
    if (language > 0)
        text += QStringLiteral(" l%1").arg(language);
    // The accelerator goes on every 13th row in every language alike, so no language ever lacks
    // it.
    if (row % 13 == 0)
        text.prepend(u'&');
    // A language drops the placeholder where row + language is a multiple of 211: row 198 in
    // language 13 gives 211. Row 0 in the reference gives 0, so there the reference lacks it and
    // all 39 translations have it.
    if (row % 11 == 0 && (row + language) % 211 != 0)
        text.prepend(QStringLiteral("%d "));
    // A language drops the full stop where row + language is a multiple of 101: for example, row
    // 63 in language 38.
    if (row % 7 == 0 && (row + language) % 101 != 0)
        text += u'.';
    return text;
}

void WriteFolder(const QString& folder, int entries)
{
    // The folder names passed in end with "/", so the file names are appended directly.
    QDir().mkpath(folder);
    // Writes English.xml for language 0 and Lang1.xml to Lang39.xml for the rest, each holding all
    // `entries` rows; FinishStoring is called once after the last StoreValue and before
    // SaveToFile.
    for (int l = 0; l < Languages; ++l) {
        TStrStrings table;
        for (int row = 0; row < entries; ++row)
            table.StoreValue(SectionOf(row), NameOf(row), RowText(row, l));
        table.FinishStoring();
        table.SaveToFile(folder + (l == 0 ? QStringLiteral("English.xml") : QStringLiteral("Lang%1.xml").arg(l)));
    }
}

TLanguageFolder ReadFolder(const QString& folder)
{
    TLanguageFolder languages;
    languages.SetFolder(folder, QStringLiteral(".xml"));
    languages.Refresh();
    languages.ReadPending();
    return languages;
}

} // namespace

LINGRID_BENCH("other languages")
{
    QTemporaryDir dir;
    {
        const QString folder = dir.filePath(QStringLiteral("small/"));
        constexpr int Entries = 5000;
        WriteFolder(folder, Entries);
        TLanguageFolder languages;
        // Each of the 3 runs replaces `languages`; the folder from the last run is the one the
        // checks below use.
        const double readMs = BestWallMs(3, [&] { languages = ReadFolder(folder); });
        PrintFigure(QStringLiteral("read 40 files x 5,000 entries (wall, target <= 1000)"), readMs,
                    QStringLiteral("ms"));

        // What the panel does on moving to a row: its text in every language,
        // and each language's vote.
        const TVoteOptions options;
        constexpr int Rows = 2000;
        size_t problems = 0;
        const double rowMs = BestMs(3, [&] {
            TRowVote vote;
            for (int i = 0; i < Rows; ++i) {
                // 2477 shares no factor with 5000, so the 2,000 rows are distinct and spread over
                // the file: 0, 2477, 4954, 2431 and so on.
                const int row = (i * 2477) % Entries;
                const QStringList texts = languages.Texts(SectionOf(row), NameOf(row));
                // The views point into `texts`, which stays alive for the whole iteration; element
                // 0, the reference, is left out.
                const std::vector<QStringView> views(texts.cbegin() + 1, texts.cend());
                vote.Build(texts[0], views, TDisabledRules(), options);
                std::vector<TCheckProblem> found;
                for (int l = 0; l < int(views.size()); ++l)
                    vote.Check(l, found);
                // Adds up over all three timed runs and is only tested against zero.
                problems += found.size();
            }
        });
        PrintFigure(QStringLiteral("one row in 40 languages with their votes (target <= 2)"), rowMs / Rows,
                    QStringLiteral("ms"));
        if (problems == 0)
            qWarning("the rows showed no problem");

        // The editor's index: Lang1 at work against English, the other 38 voting.
        const TOtherLanguages tables = languages.Tables();
        const TStrStrings& reference = *tables[0];
        // Loaded into an object of its own, so the SetValue calls below change this table and not
        // those in `tables`.
        TStrStrings translation;
        translation.LoadFromFile(folder + QStringLiteral("Lang1.xml"));
        // Skips English and Lang1, leaving Lang2 to Lang39 as the 38 voters.
        const TOtherLanguages others(tables.begin() + 2, tables.end());
        TGroupRows groups;
        groups.Build(reference);
        TProblemIndex index;
        PrintFigure(QStringLiteral("problem index with 38 languages voting, Build"), BestMs(3, [&] {
                        index.Build(groups, reference, translation, {}, nullptr, {others, options});
                    }),
                    QStringLiteral("ms"));
        const QString name = NameOf(125);
        const QString base = translation.GetValue(SectionOf(125), name);
        // Alternating with and without a full stop makes every SetValue a real change of value.
        const QString texts[] = {base + QStringLiteral("."), base};
        constexpr int Repeats = 20000;
        PrintFigure(QStringLiteral("  one row typed: SetValue and EntryChanged"), BestMs(3, [&] {
                        for (int i = 0; i < Repeats; ++i) {
                            // The value is stored before EntryChanged is called each time.
                            translation.SetValue(SectionOf(125), name, texts[i % 2]);
                            index.EntryChanged(reference, translation, 0, name);
                        }
                    }) / Repeats,
                    QStringLiteral("ms"));
    }
    {
        const QString folder = dir.filePath(QStringLiteral("large/"));
        constexpr int Entries = 500000;
        WriteFolder(folder, Entries);
        TLanguageFolder languages;
        const double readMs = BestMs(1, [&] { languages = ReadFolder(folder); });
        PrintFigure(QStringLiteral("read 40 files x 500,000 entries"), readMs, QStringLiteral("ms"));
        // Bytes divided by 2^20 gives MiB.
        PrintFigure(QStringLiteral("  peak resident"), double(PeakResidentBytes()) / (1 << 20),
                    QStringLiteral("MiB"));

        const TOtherLanguages tables = languages.Tables();
        const TStrStrings& reference = *tables.front();
        // Raw pointers to the 39 translations; `tables` owns them and outlives every use below.
        std::vector<const TStrStrings*> translations;
        for (auto table = tables.begin() + 1; table != tables.end(); ++table)
            translations.push_back(table->get());
        std::vector<int> all(translations.size());
        // Indices 0 to 38 select every translation for checking.
        std::iota(all.begin(), all.end(), 0);
        qint64 rows = 0;
        // `rows` counts calls of the callback; the row number and the problems themselves are
        // ignored.
        const auto count = [&](int, const TRowProblems&) { ++rows; };
        const double allMs = BestMs(1, [&] {
            CheckLanguages(reference, reference, translations, all, TDisabledRules(), TVoteOptions(), count);
        });
        PrintFigure(QStringLiteral("check all 39 translations with the vote"), allMs, QStringLiteral("ms"));
        PrintFigure(QStringLiteral("  rows with problems"), double(rows), QStringLiteral("rows"));
        PrintFigure(QStringLiteral("  ratio to reading them (target <= 4)"), allMs / readMs, QStringLiteral("x"));
        const int one = 0;
        const double oneMs = BestMs(1, [&] {
            // Index 0 is Lang1; the other 38 translations still take part in the vote.
            CheckLanguages(reference, reference, translations, std::span(&one, 1), TDisabledRules(),
                           TVoteOptions(), count);
        });
        PrintFigure(QStringLiteral("check one translation with the vote of 38"), oneMs, QStringLiteral("ms"));
    }
}
