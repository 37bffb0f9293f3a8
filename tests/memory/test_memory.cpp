// The translation memory below the window: scores, filling, suggestions,
// consistency, pretranslation, TMX files and a memory that cannot be used.
#include "ErrorOf.h"
#include "LanguageTables.h"

#include "exchange/UUtf8Text.h"
#include "memory/UConsistency.h"
#include "memory/UMatchScore.h"
#include "memory/UMemoryExchange.h"
#include "memory/UMemoryStats.h"
#include "memory/UMemoryFill.h"
#include "memory/UMemoryLanguages.h"
#include "memory/UMemoryService.h"
#include "memory/UMemorySuggestions.h"
#include "memory/UPretranslate.h"
#include "memory/UTmxFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>
#include <sqlite3.h>

namespace {

// Collects each suggestion's Translation in ranked order, so a test can compare a whole result
// list with one QStringList; an empty result gives an empty list.
QStringList Translations(const std::vector<TSuggestion>& suggestions)
{
    QStringList texts;
    for (const TSuggestion& s : suggestions)
        texts << s.Translation;
    return texts;
}

// A connection of its own to the database at path, as another program has it.
struct TRawConnection {
    // Opens the database file through sqlite3 directly, without TMemoryDatabase, so the locks and
    // transactions this connection takes look to the memory like another program's.
    // QFile::encodeName turns the path into the local 8-bit file name form that sqlite3_open
    // expects.
    explicit TRawConnection(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &Handle); }
    // Closing the connection ends its locks, and sqlite rolls back any transaction still open on
    // it.
    ~TRawConnection() { sqlite3_close(Handle); }
    // Runs one or more semicolon-separated statements with no row callback and returns sqlite's
    // result code, such as SQLITE_OK; any error text is dropped.
    int Exec(const char* sql) { return sqlite3_exec(Handle, sql, nullptr, nullptr, nullptr); }
    // Stays null until the constructor's sqlite3_open sets it.
    sqlite3* Handle = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test function and calls init before each one and cleanup
// after each one, so every test starts from an empty temporary folder.
class TestMemory : public QObject {
    Q_OBJECT

private slots:
    // Every test writes under FDir, so a failure to create it stops the test at once.
    void init() { QVERIFY(FDir.isValid()); }
    // Removes the folder with its contents and makes the same path again, so no memory.sqlite or
    // language folder carries over to the next test; FDir still deletes the path when the test
    // object goes.
    void cleanup() { QDir(FDir.path()).removeRecursively(); QDir().mkpath(FDir.path()); }

    void scores_data();
    void scores();
    void scoreOrder();
    void wordDiff();
    void languageKeys_data();
    void languageKeys();
    void fillFromFolder();
    void fillFromTranslation();
    void suggestions();
    void consistency();
    void pretranslate();
    void tmxRoundTrip();
    void tmxImport();
    void readersAreNotBlocked();
    void fillOnWorkerThread();
    void service();
    void serviceUnavailable();
    void lockedMemory();
    void damagedMemory_data();
    void damagedMemory();

private:
    // Joins a name onto the temporary folder. A name ending in a slash, such as "lang/", lets
    // callers append file names straight to the result.
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

// Each row gives two texts and an inclusive range; the test passes for any score inside it.
void TestMemory::scores_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Only identical texts must reach exactly 100.
    QTest::newRow("exact") << "Delete the selected channel?" << "Delete the selected channel?" << 100 << 100;
    QTest::newRow("one word changed") << "Delete the selected channel?" << "Delete the selected recording?" << 70
                                      << 85;
    QTest::newRow("placeholders differ") << "%d channels found" << "%s channels found" << 80 << 90;
    QTest::newRow("same placeholder") << "%d channels found" << "%d channels were found" << 70 << 80;
    QTest::newRow("word with another ending") << "Open file" << "Open files" << 65 << 75;
    QTest::newRow("case only") << "Open File" << "open file" << 90 << 99;
    QTest::newRow("accelerator only") << "E&xit" << "Exit" << 90 << 99;
    QTest::newRow("literal ampersand is punctuation") << "Tom && Jerry" << "Tom Jerry" << 80 << 90;
    // A difference only in spaces must score exactly 99: one below an exact match, never 100.
    QTest::newRow("white space only") << "Open file" << "Open  file " << 99 << 99;
    QTest::newRow("punctuation") << "Browse" << "Browse..." << 70 << 85;
    // A short text inside a much longer one stays below 60 however well its one word matches.
    QTest::newRow("much longer text") << "Open" << "Open the file in a new window" << 0 << 59;
    // Texts sharing no word must score 0, not just a low number.
    QTest::newRow("nothing in common") << "Record" << "Volume up" << 0 << 0;
    // Texts without spaces still get a partial score: here one of four ideographs differs and the
    // score must fall between 70 and 80.
    QTest::newRow("ideographs") << "打开文件" << "打开文档" << 70 << 80;
}

void TestMemory::scores()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(int, low);
    QFETCH(int, high);
    const int score = MatchScore(text, other);
    // QVERIFY2 prints the actual score when it falls outside the range, so a failing row shows how
    // far off it is.
    QVERIFY2(score >= low && score <= high, qPrintable(QString::number(score)));
    // The score must not depend on which text is the query, so swapping the arguments must give
    // the same number.
    QCOMPARE(MatchScore(other, text), score);
}

void TestMemory::scoreOrder()
{
    // What a translator would take first comes first.
    const QString text = QStringLiteral("%d channels found");
    // Three changes to the same text, each expected to rank below the one before it: case only,
    // then a different placeholder, then a different word.
    const int caseOnly = MatchScore(text, QStringLiteral("%d Channels Found"));
    const int placeholder = MatchScore(text, QStringLiteral("%s channels found"));
    const int word = MatchScore(text, QStringLiteral("%d stations found"));
    QVERIFY(caseOnly > placeholder);
    QVERIFY(placeholder > word);
    // The floor gives up early, never changes a score above it.
    const std::vector<TMemoryToken> a = MemoryTokens(text), b = MemoryTokens(QStringLiteral("%d stations found"));
    // With the floor equal to the real score, the score comes back unchanged; one above it, the
    // call returns -1, which marks a pair below the floor.
    QCOMPARE(MatchScore(text, a, QStringLiteral("%d stations found"), b, word), word);
    QCOMPARE(MatchScore(text, a, QStringLiteral("%d stations found"), b, word + 1), -1);
}

void TestMemory::wordDiff()
{
    const QString text = QStringLiteral("Delete the selected channel?");
    const QString other = QStringLiteral("Delete the chosen channel now?");
    // Ranges are {start, length} in characters, one list for each text.
    const TWordDiff diff = WordDiff(text, other);
    // "Delete the " is 11 characters long, so the changed word "selected" starts at 11 and is 8
    // long; "channel" counts as the same word in both texts, and the "?" is in no range.
    QCOMPARE(diff.Text, (std::vector<TTextRange>{{11, 8}}));
    // In the other text "chosen" is at 11 with length 6, and "now" is at 26 ("Delete the chosen
    // channel " is 26 characters) with length 3.
    QCOMPARE(diff.Other, (std::vector<TTextRange>{{11, 6}, {26, 3}}));
    // Neighbouring changed words are one range, the space between included.
    QCOMPARE(WordDiff(QStringLiteral("a b c d"), QStringLiteral("a x y d")).Text, (std::vector<TTextRange>{{2, 3}}));
    // Identical texts give no ranges at all.
    QVERIFY(WordDiff(text, text).Text.empty());
}

// Rows cover a native file name, an English name and tags with hyphen or underscore. The region is
// dropped except for Chinese, where the script decides, and "no" maps to "nb". An unknown name is
// kept in lower case.
void TestMemory::languageKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("file name") << "Deutsch" << "de";
    QTest::newRow("English name") << "german" << "de";
    QTest::newRow("tag") << "de-DE" << "de";
    QTest::newRow("tag with underscore") << "pt_BR" << "pt";
    QTest::newRow("traditional Chinese") << "zh-TW" << "zh-hant";
    QTest::newRow("simplified Chinese") << "zh_Hans_CN" << "zh-hans";
    QTest::newRow("Norwegian") << "no" << "nb";
    QTest::newRow("unknown name") << "Klingon" << "klingon";
}

void TestMemory::languageKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(LanguageKey(name), key);
}

void TestMemory::fillFromFolder()
{
    // The trailing slash lets the file names below be appended directly.
    const QString lang = Path(QStringLiteral("lang/"));
    QDir().mkpath(lang);
    // The reference file. Its name is passed to the fill, and it is not counted among the files
    // read.
    WriteLanguageFile(lang + "English.xml", {{"Main", "Open", "Open file"},
                                             {"Main", "Same", "Radio"},
                                             {"Main", "Blank", "Close"},
                                             {"Main", "Found", "%d channels found"},
                                             {"Main", "Quit", "E&xit"}});
    // Of these five, "Same", "Blank" and "Found" must be skipped, so only "Open" and "Quit" are
    // stored for this language. With Français's one entry that makes the 3 segments checked below.
    WriteLanguageFile(lang + "Deutsch.xml", {{"Main", "Open", "Datei öffnen"},
                                             {"Main", "Same", "Radio"},  // same as the source
                                             {"Main", "Blank", "  "},    // white space only
                                             {"Main", "Found", "Sender gefunden"}, // placeholder lost
                                             {"Main", "Quit", "&Beenden"}});
    WriteLanguageFile(lang + "Français.xml", {{"Main", "Open", "Ouvrir le fichier"}});
    // A file without the ".xml" extension is not read as a language file, which is why Read is 2
    // and not 3.
    WriteLanguageFile(lang + "Notes.txt", {{"Main", "Open", "not a language file"}});

    TMemoryDatabase db(Path(QStringLiteral("memory.sqlite")));
    QList<QPair<int, int>> steps;
    // The progress callback gets (files done, files in total) and returns true to go on.
    const TFillReport first = FillFromLanguageFolder(db, lang + "English.xml", QStringLiteral(".xml"), {},
                                                     [&](int done, int total) {
                                                         steps << qMakePair(done, total);
                                                         return true;
                                                     });
    QCOMPARE(first.Read, 2);
    QCOMPARE(first.Segments, 3);
    // One step after each of the two translated files; the total excludes the reference.
    QCOMPARE(steps, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    // One language pair each for Deutsch and Français.
    QCOMPARE(MemoryStats(db).Pairs.size(), size_t(2));

    // Both files are the same as when last read, so nothing is read again.
    const TFillReport again = FillFromLanguageFolder(db, lang + "English.xml", QStringLiteral(".xml"));
    QCOMPARE(again.Unchanged, 2);
    QCOMPARE(again.Read, 0);

    // A changed file is read again and replaces what it gave; a file gone takes its segments along.
    WriteLanguageFile(lang + "Deutsch.xml", {{"Main", "Open", "Datei aufmachen"}});
    QFile::remove(lang + "Français.xml");
    const TFillReport changed = FillFromLanguageFolder(db, lang + "English.xml", QStringLiteral(".xml"));
    // Only Deutsch is read again. Français is gone, and what it gave is removed with it.
    QCOMPARE(changed.Read, 1);
    QCOMPARE(changed.Removed, 1);
    const TMemoryStats stats = MemoryStats(db);
    // The new Deutsch file has only "Open", so it gives one segment.
    QCOMPARE(stats.Segments, 1);
    QCOMPARE(stats.Sources, 1); // the sources only the old segments had are gone
    TMemorySuggester deutsch(db, QStringLiteral("English"), QStringLiteral("Deutsch"));
    QCOMPARE(Translations(deutsch.Suggestions(QStringLiteral("Open file"))), QStringList{"Datei aufmachen"});

    // A file that cannot be read is reported and the others go on; stopping keeps what is done.
    QFile broken(lang + "Italiano.xml");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<settings><section");
    broken.close();
    WriteLanguageFile(lang + "Polski.xml", {{"Main", "Open", "Otwórz plik"}});
    // The callback returns false at its second step, so the fill stops after two files.
    const TFillReport stopped = FillFromLanguageFolder(db, lang + "English.xml", QStringLiteral(".xml"), {},
                                                       [](int done, int) { return done < 2; });
    // The broken file is reported and still counts as a file done. With one problem, exactly one
    // other file was read or found unchanged before the stop.
    QCOMPARE(stopped.Problems.size(), 1);
    QVERIFY(stopped.Stopped);
    QCOMPARE(stopped.Read + stopped.Unchanged, 1);
}

void TestMemory::fillFromTranslation()
{
    const auto reference = Table({{"Main", "Open", "Open file"}, {"Main", "Save", "Save file"}});
    const auto translation = Table({{"Main", "Open", "Datei öffnen"}});
    WriteLanguageFile(Path("English.xml"), {{"Main", "Open", "Open file"}, {"Main", "Save", "Save file"}});
    translation->SaveToFile(Path("Deutsch.xml"));
    TMemoryDatabase db(Path(QStringLiteral("memory.sqlite")));
    // Only "Open" has a translation, so one segment is stored.
    QCOMPARE(FillFromTranslation(db, *reference, Path("English.xml"), *translation, Path("Deutsch.xml"), ".xml"), 1);
    // The saved file is what the folder holds: the next fill finds it known.
    QCOMPARE(FillFromLanguageFolder(db, Path("English.xml"), ".xml").Unchanged, 1);
    const std::vector<TSuggestion> found =
        TMemorySuggester(db, "English", "Deutsch").Suggestions(QStringLiteral("Open file"));
    QCOMPARE(found.size(), size_t(1));
    // The origin is stored as the cleaned path of the translation file, and the id as
    // section/name.
    QCOMPARE(found[0].Origin, QDir::cleanPath(Path("Deutsch.xml")));
    QCOMPARE(found[0].Id, QStringLiteral("Main/Open"));
    QCOMPARE(found[0].Kind, TOriginKind::LanguageFile);
}

void TestMemory::suggestions()
{
    TMemoryDatabase db(Path(QStringLiteral("memory.sqlite")));
    // Each unit gets an id, "en" as its source language, no time, and an English and a German
    // variant.
    const auto unit = [](const QString& id, const QString& source, const QString& target) {
        return TTmxUnit{id, "en", std::nullopt, {{"en", source}, {"de", target}}};
    };
    std::vector<TTmxUnit> units = {
        unit("a", "Delete the selected channel?", "Ausgewählten Sender löschen?"),
        unit("b", "Delete the selected channel?", "Ausgewählten Sender löschen?"), // the same again
        unit("c", "Delete the selected recording?", "Ausgewählte Aufnahme löschen?"),
        unit("d", "delete the selected channel?", "Gewählten Sender löschen?"),
        unit("e", "Move the channel up", "Sender nach oben"),
    };
    for (int i = 0; i < 12; ++i) // more suggestions than a query gives
        units.push_back(unit(QString::number(i), QStringLiteral("Delete the selected channel %1?").arg(i),
                             QStringLiteral("Sender %1 löschen?").arg(i)));
    // This unit has only a French target, so it must never answer an English-to-German query.
    units.push_back({"f", "en", std::nullopt, {{"en", "Delete the selected channel?"}, {"fr", "Supprimer ?"}}});
    // The TMX path passed here is recorded as the origin of every stored segment.
    StoreTmxUnits(db, Path("memory.tmx"), units);

    // Languages match by key: the files' names find the tags' segments.
    TMemorySuggester suggester(db, QStringLiteral("English"), QStringLiteral("Deutsch"));
    const std::vector<TSuggestion> found = suggester.Suggestions(QStringLiteral("Delete the selected channel?"));
    // Far more candidates pass the floor than the limit allows, so the list is cut to exactly
    // SuggestionLimit.
    QCOMPARE(found.size(), size_t(SuggestionLimit));
    QCOMPARE(found[0].Translation, QStringLiteral("Ausgewählten Sender löschen?"));
    QCOMPARE(found[0].Score, 100);
    // Units "a" and "b" carry the same pair, so they merge into one suggestion that counts one
    // other origin.
    QCOMPARE(found[0].OtherOrigins, 1);
    QCOMPARE(found[0].Kind, TOriginKind::Tmx);
    // The copy differing only in case ranks right after the exact match, and its own source text
    // is kept.
    QCOMPARE(found[1].Translation, QStringLiteral("Gewählten Sender löschen?"));
    QCOMPARE(found[1].Source, QStringLiteral("delete the selected channel?"));
    // Scores never rise down the list, and none falls below LowestSuggestionScore.
    for (size_t i = 1; i < found.size(); ++i) {
        QVERIFY(found[i].Score <= found[i - 1].Score);
        QVERIFY(found[i].Score >= LowestSuggestionScore);
    }
    QVERIFY(!Translations(found).contains(QStringLiteral("Supprimer ?")));
    // "Move the channel up" shares too little with the query to pass the floor.
    QVERIFY(!Translations(found).contains(QStringLiteral("Sender nach oben")));

    // No stored source is close to this text, so the result is empty, not a weak match.
    QVERIFY(suggester.Suggestions(QStringLiteral("Programme guide")).empty());
    // No segment has a Polish target, so the same query that found German matches finds nothing.
    QVERIFY(TMemorySuggester(db, "English", "Polski").Suggestions(QStringLiteral("Delete the selected channel?")).empty());
    // Only the same text when the floor is 100.
    QCOMPARE(Translations(suggester.Suggestions(QStringLiteral("Delete the selected recording?"), {}, 9, 100)),
             QStringList{"Ausgewählte Aufnahme löschen?"});
}

void TestMemory::consistency()
{
    // KeepEmpty keeps entries with empty text, so this table can list every row, including ones
    // with no text.
    const auto globalized = Table({{"Main", "Close", ""}, {"Dialogs", "Close", ""}, {"Guide", "Close", ""},
                                   {"Guide", "Now", ""}}, true);
    const auto reference = Table({{"Main", "Close", "Close"}, {"Dialogs", "Close", "Close"},
                                  {"Guide", "Close", "Close"}, {"Guide", "Now", "Now"}});
    const auto translation = Table({{"Main", "Close", "Schließen"}, {"Dialogs", "Close", "Zumachen"},
                                    {"Guide", "Now", "Jetzt"}});
    TConsistencyIndex index;
    // Build indexes the rows by their reference text. Here three rows share "Close" and "Now"
    // stands alone.
    index.Build(*globalized, *reference);
    // For the row at index 0 (Main/Close), the call returns the other rows with the same source
    // whose translation is different.
    const auto differing = index.Differing(*globalized, *translation, {0, 0});
    QCOMPARE(differing.size(), size_t(1));
    // Index 1 is Dialogs/Close, whose "Zumachen" differs from "Schließen".
    QCOMPARE(differing[0].Row, (TGridRow{1, 0}));
    QCOMPARE(differing[0].Translation, QStringLiteral("Zumachen"));
    // Guide/Close has no translation, so it neither differs nor gets a note.
    QVERIFY(index.Differing(*globalized, *translation, {2, 0}).empty()); // not translated yet
    QVERIFY(index.Differing(*globalized, *translation, {3, 0}).empty()); // a text of its own
    // Translations are read as they stand: once they agree, the note goes.
    translation->SetValue("Dialogs", "Close", "Schließen");
    QVERIFY(index.Differing(*globalized, *translation, {0, 0}).empty());
}

void TestMemory::pretranslate()
{
    TMemoryDatabase db(Path(QStringLiteral("memory.sqlite")));
    // Two units share the source "Open file": one under the id "Main/Open" with time 100, and a
    // newer one under another id with time 200. The third has no id.
    StoreTmxUnits(db, Path("memory.tmx"),
                  {{"Main/Open", "en", 100, {{"en", "Open file"}, {"de", "Datei öffnen"}}},
                   {"Other/Open", "en", 200, {{"en", "Open file"}, {"de", "Öffne die Datei"}}},
                   {"", "en", std::nullopt, {{"en", "Save the file"}, {"de", "Datei speichern"}}}});
    // The "Empty" row has no reference text at all, so nothing can be proposed for it.
    const auto globalized = Table({{"Main", "Open", ""}, {"Main", "SaveAll", ""}, {"Main", "Done", ""},
                                   {"Main", "Empty", ""}}, true);
    const auto reference = Table({{"Main", "Open", "Open file"}, {"Main", "SaveAll", "Save the files"},
                                  {"Main", "Done", "Open file"}});
    // "Done" already has a translation, so it gets no proposal even though its source matches
    // "Open file" exactly.
    const auto translation = Table({{"Main", "Done", "Fertig"}});

    // The newer translation loses to the one made under the row's own id.
    std::vector<TPretranslation> exact =
        Pretranslations(db, *globalized, *reference, *translation, "English", "Deutsch");
    // With the default floor, only row 0 gets a proposal. "Save the files" has no exact match,
    // "Done" is already translated and "Empty" has no source.
    QCOMPARE(exact.size(), size_t(1));
    QCOMPARE(exact[0].Row, (TGridRow{0, 0}));
    QCOMPARE(exact[0].Text, QStringLiteral("Datei öffnen"));

    const std::vector<TPretranslation> fuzzy =
        Pretranslations(db, *globalized, *reference, *translation, "English", "Deutsch", 60);
    QCOMPARE(fuzzy.size(), size_t(2));
    QCOMPARE(fuzzy[1].Text, QStringLiteral("Datei speichern"));
    QVERIFY(fuzzy[1].Score < 100);
    // Applying the proposals writes only the proposed rows; "Done" keeps "Fertig".
    ApplyPretranslations(*globalized, *translation, fuzzy);
    QCOMPARE(translation->GetValue("Main", "SaveAll"), QStringLiteral("Datei speichern"));
    QCOMPARE(translation->GetValue("Main", "Done"), QStringLiteral("Fertig"));
}

void TestMemory::tmxRoundTrip()
{
    const std::vector<TTmxUnit> units = {
        {"Main/Quit", "en", 1700000000, {{"en", "E&xit <now> \"quoted\""}, {"de-DE", "&Beenden"}}},
        {"", "en", std::nullopt, {{"en", "Two\nlines\r\nand\ta tab "}, {"de-DE", " Zwei\nZeilen\r\n"}}},
        {"Main/Emoji", "en", std::nullopt, {{"en", "Smile 😀"}, {"de-DE", "Lächeln 😀"}}},
    };
    // Collects the UTF-8 output in memory; Take hands over the bytes once the document is
    // finished.
    TUtf8Text text;
    // "en" is the source language written for the document.
    TTmxWriter writer(text, QStringLiteral("en"));
    for (const TTmxUnit& unit : units)
        QVERIFY(writer.Add(unit));
    // A BEL control character cannot appear in XML 1.0, so Add refuses this unit and returns
    // false. The writer goes on, and the file holds only the three good units.
    QVERIFY(!writer.Add({"bad", "en", std::nullopt, {{"en", "Bell"}, {"de-DE", QStringLiteral("Glocke\a")}}}));
    // Finish closes the document, so the bytes taken after it form a complete TMX file.
    writer.Finish();
    QFile file(Path("out.tmx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.Take());
    file.close();

    const std::vector<TTmxUnit> read = ReadTmxUnits(Path("out.tmx"));
    QCOMPARE(read.size(), units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        QCOMPARE(read[i].Id, units[i].Id);
        QCOMPARE(read[i].SourceLanguage, QStringLiteral("en"));
        // Times must match too, including a missing time that stays missing.
        QCOMPARE(read[i].Time, units[i].Time);
        QCOMPARE(read[i].Variants.size(), size_t(2));
        for (size_t v = 0; v < 2; ++v) {
            QCOMPARE(read[i].Variants[v].Language, units[i].Variants[v].Language);
            // Texts must match to the character, white space and line ends included.
            QCOMPARE(read[i].Variants[v].Text, units[i].Variants[v].Text);
        }
    }
}

void TestMemory::tmxImport()
{
    QFile file(Path("in.tmx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first unit has four variants: English, German, French and an Italian one that is only
    // spaces, with markup escaped inside bpt/ept. The second declares German as its source and
    // uses the plain lang attribute. The third has the same text on both sides.
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tmx SYSTEM "tmx14.dtd">
<tmx version="1.4"><header srclang="*all*" creationtool="x" creationtoolversion="1" segtype="sentence"
 o-tmf="x" adminlang="en" datatype="plaintext"/>
<body>
<tu tuid="1" creationdate="20200102T030405Z"><tuv xml:lang="en-US"><seg>Open <bpt i="1">&lt;b&gt;</bpt>file<ept i="1">&lt;/b&gt;</ept></seg></tuv>
 <tuv xml:lang="de-DE"><seg>Datei <bpt i="1">&lt;b&gt;</bpt>öffnen<ept i="1">&lt;/b&gt;</ept></seg></tuv>
 <tuv xml:lang="fr-FR"><seg>Ouvrir</seg></tuv><tuv xml:lang="it"><seg>   </seg></tuv></tu>
<tu srclang="de-DE"><tuv lang="en-US"><seg>Close</seg></tuv><tuv lang="de-DE"><seg>Schließen</seg></tuv></tu>
<tu><tuv xml:lang="en-US"><seg>Same</seg></tuv><tuv xml:lang="de-DE"><seg>Same</seg></tuv></tu>
</body></tmx>)");
    file.close();
    TMemoryDatabase db(Path(QStringLiteral("memory.sqlite")));
    const TTmxImport report = StoreTmxUnits(db, Path("in.tmx"), ReadTmxUnits(Path("in.tmx")));
    QCOMPARE(report.Units, 3);
    // Pairs run from each unit's source language to every other variant that has text.
    QCOMPARE(report.Segments, 3); // en->de, en->fr, de->en
    QCOMPARE(report.Skipped, 2);  // white space only; same as the source
    const std::vector<TSuggestion> found =
        TMemorySuggester(db, "English", "Deutsch").Suggestions(QStringLiteral("Open <b>file</b>"));
    QCOMPARE(Translations(found), QStringList{"Datei <b>öffnen</b>"});
    // creationdate is read as UTC and stored as seconds since the epoch.
    QCOMPARE(found[0].Time, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()).toSecsSinceEpoch());
    // The second unit's own srclang makes German the source, so the pair is stored as German to
    // English.
    QCOMPARE(Translations(TMemorySuggester(db, "de", "en").Suggestions(QStringLiteral("Schließen"))),
             QStringList{"Close"});
    // Importing the file again replaces what it gave; a stopped import stores nothing.
    StoreTmxUnits(db, Path("in.tmx"), ReadTmxUnits(Path("in.tmx")));
    QCOMPARE(MemoryStats(db).Segments, 3);
    // A progress callback that returns false stops the import of more.tmx before anything is
    // stored.
    QVERIFY(StoreTmxUnits(db, Path("more.tmx"), ReadTmxUnits(Path("in.tmx")), [](int, int) { return false; })
                .Stopped);
    QCOMPARE(MemoryStats(db).Segments, 3);
    // Only in.tmx counts as a stored exchange file; the stopped import added none.
    QCOMPARE(MemoryStats(db).ExchangeFiles, 1);

    // Other tools write UTF-16 as often as UTF-8.
    const QString utf16 = QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-16"?>
<tmx version="1.4"><header srclang="en"/><body><tu><tuv xml:lang="en"><seg>Close</seg></tuv>
<tuv xml:lang="de"><seg>Schließen</seg></tuv></tu></body></tmx>)");
    // The bytes are a UTF-16 byte order mark followed by the string's UTF-16 code units, while the
    // declaration names UTF-16.
    const std::vector<TTmxUnit> wide = ReadTmxText(
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2), "wide");
    QCOMPARE(wide.size(), size_t(1));
    QCOMPARE(wide[0].Variants[1].Text, QStringLiteral("Schließen"));
    // A reference to an entity nobody declared is no silent gap in a text.
    QVERIFY(ErrorOf([&] {
                ReadTmxText(R"(<!DOCTYPE tmx SYSTEM "tmx14.dtd"><tmx><body><tu><tuv xml:lang="en"><seg>a&x;b</seg>
</tuv></tu></body></tmx>)",
                            "undeclared");
            }).contains(QStringLiteral("undefined entity")));
    QVERIFY(ErrorOf([&] {
                // The same holds inside an attribute value.
                ReadTmxText(R"(<!DOCTYPE tmx SYSTEM "tmx14.dtd"><tmx><body><tu tuid="a&y;"></tu></body></tmx>)",
                            "undeclared in an attribute");
            }).contains(QStringLiteral("undefined entity")));

    // A file that cannot be opened gives a message naming it.
    QVERIFY(ErrorOf([&] { ReadTmxUnits(Path("missing.tmx")); }).contains(QStringLiteral("missing.tmx")));
    QFile other(Path("other.xml"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("<xliff version=\"1.2\"/>");
    other.close();
    // Well-formed XML with another root element is refused, and the message says it is not <tmx>.
    QVERIFY(ErrorOf([&] { ReadTmxUnits(Path("other.xml")); }).contains(QStringLiteral("not <tmx>")));
}

void TestMemory::readersAreNotBlocked()
{
    const QString path = Path(QStringLiteral("memory.sqlite"));
    TMemoryDatabase db(path);
    StoreTmxUnits(db, Path("a.tmx"), {{"", "en", std::nullopt, {{"en", "Open file"}, {"de", "Datei öffnen"}}}});
    // Another program writes and has not committed yet.
    TRawConnection writer(path);
    // BEGIN IMMEDIATE takes the write lock at once, and the delete stays uncommitted.
    QCOMPARE(writer.Exec("BEGIN IMMEDIATE; DELETE FROM segment;"), SQLITE_OK);
    // The suggester still finds the committed segment. The open write neither blocks the read nor
    // shows its uncommitted delete.
    QCOMPARE(Translations(TMemorySuggester(db, "en", "de").Suggestions(QStringLiteral("Open file"))),
             QStringList{"Datei öffnen"});
    // A second writer waits, then says why it gives up.
    TMemoryDatabase second(path, 50);
    // Storing even no units needs the write lock, so this call fails with a message saying the
    // memory is in use.
    QVERIFY(ErrorOf([&] { StoreTmxUnits(second, Path("b.tmx"), {}); }).contains(QStringLiteral("in use")));
    // Rolling back leaves the stored segment in place and ends the lock before the connection
    // closes.
    writer.Exec("ROLLBACK");
}

void TestMemory::fillOnWorkerThread()
{
    // The window's way: a worker fills through its own connection while the
    // window keeps asking through another.
    const QString lang = Path(QStringLiteral("lang/"));
    QDir().mkpath(lang);
    TEntries english;
    // 2000 entries in the reference. Each language below appends a space and its name to every
    // entry, so no text equals its source and all 4 × 2000 = 8000 segments are stored.
    for (int i = 0; i < 2000; ++i)
        english << std::make_tuple(QStringLiteral("Main"), QString::number(i), QStringLiteral("Text number %1").arg(i));
    WriteLanguageFile(lang + "English.xml", english);
    for (const char* language : {"Deutsch", "Polski", "Svenska", "Suomi"}) {
        TEntries other;
        for (const auto& [section, name, text] : english)
            other << std::make_tuple(section, name, text + u' ' + QLatin1String(language));
        WriteLanguageFile(lang + language + ".xml", other);
    }
    const QString path = Path(QStringLiteral("memory.sqlite"));
    TMemoryDatabase db(path);
    QString workerError;
    TFillReport report;
    std::atomic<bool> done = false;
    // The worker opens its own TMemoryDatabase inside the thread, so the two threads never share a
    // connection. ErrorOf turns a thrown error into its message and gives an empty string when
    // nothing is thrown.
    std::thread worker([&] {
        workerError = ErrorOf([&] {
            TMemoryDatabase own(path);
            report = FillFromLanguageFolder(own, lang + "English.xml", ".xml");
        });
        // Set only after workerError is written, so the loop below ends once the worker has
        // finished.
        done = true;
    });
    TMemorySuggester suggester(db, "English", "Suomi");
    QString readerError;
    // Queries again and again while the fill runs, and stops at the first error.
    while (!done && readerError.isEmpty())
        readerError = ErrorOf([&] { suggester.Suggestions(QStringLiteral("Text number 7")); });
    // workerError and report are plain variables written by the worker, so they are read only
    // after join.
    worker.join();
    QVERIFY2(workerError.isEmpty(), qPrintable(workerError));
    QVERIFY2(readerError.isEmpty(), qPrintable(readerError));
    QCOMPARE(report.Segments, 8000);
    // Exactly one translation comes back, the exact match "Text number 7 Suomi", not a near one
    // such as number 70.
    QCOMPARE(Translations(suggester.Suggestions(QStringLiteral("Text number 7"), {}, 1)),
             QStringList{"Text number 7 Suomi"});
}

// Long enough for any machine; the test's own timeout is the real limit.
constexpr int SignalWaitMs = 60000;

void TestMemory::service()
{
    const QString lang = Path(QStringLiteral("lang/"));
    QDir().mkpath(lang);
    WriteLanguageFile(lang + "English.xml", {{"Main", "Open", "Open file"}, {"Main", "Save", "Save file"}});
    WriteLanguageFile(lang + "Deutsch.xml", {{"Main", "Open", "Datei öffnen"}});
    WriteLanguageFile(lang + "Polski.xml", {{"Main", "Open", "Otwórz plik"}});
    // Signals come back through the event loop, so every check waits on a QSignalSpy.
    TMemoryService service(Path(QStringLiteral("memory.sqlite")));
    QSignalSpy progress(&service, &TMemoryService::FillProgress);
    QSignalSpy finished(&service, &TMemoryService::FillFinished);
    QSignalSpy ready(&service, &TMemoryService::SuggestionsReady);
    QSignalSpy added(&service, &TMemoryService::TranslationAdded);
    // FillFolder returns at once; the report arrives with FillFinished.
    service.FillFolder(lang + "English.xml", ".xml");
    QVERIFY(finished.wait(SignalWaitMs));
    // One progress step each for Deutsch and Polski.
    QCOMPARE(progress.size(), 2);
    // The first argument of FillFinished is the report: one "Open" segment from each of the two
    // files.
    QCOMPARE(finished[0][0].value<TFillReport>().Segments, 2);

    // Only the newest question is answered.
    service.SetLanguages("English", "Deutsch");
    service.Suggest(QStringLiteral("Open file"), QStringLiteral("Main/Open"));
    // The second question is asked before the first can be answered.
    service.Suggest(QStringLiteral("Open files"), QStringLiteral("Main/OpenAll"));
    QVERIFY(ready.wait(SignalWaitMs));
    QTest::qWait(50); // what an older answer would need to arrive after it
    QCOMPARE(ready.size(), 1);
    // Argument 0 is the question's text and argument 2 the suggestions. "Open files" matches the
    // stored "Open file".
    QCOMPARE(ready[0][0].toString(), QStringLiteral("Open files"));
    QCOMPARE(Translations(ready[0][2].value<std::vector<TSuggestion>>()), QStringList{"Datei öffnen"});

    const auto reference = Table({{"Main", "Open", "Open file"}, {"Main", "Save", "Save file"}});
    auto translation = Table({{"Main", "Open", "Datei öffnen"}, {"Main", "Save", "Datei speichern"}});
    // Saving first makes the file on disk agree with the table handed to the service.
    translation->SaveToFile(lang + "Deutsch.xml");
    service.AddTranslation(*reference, lang + "English.xml", *translation, lang + "Deutsch.xml", ".xml");
    translation->Clear(); // the service took its own copy
    QVERIFY(added.wait(SignalWaitMs));
    // The second argument of TranslationAdded is 2: both "Open" and "Save" now have translations.
    QCOMPARE(added[0][1].toLongLong(), 2);
    service.Suggest(QStringLiteral("Save file"), {});
    QVERIFY(ready.wait(SignalWaitMs));
    // The newest answer uses the segment that AddTranslation just stored.
    QCOMPARE(Translations(ready.last()[2].value<std::vector<TSuggestion>>()), QStringList{"Datei speichern"});
    QVERIFY(service.IsAvailable());
}

void TestMemory::serviceUnavailable()
{
    QFile damaged(Path(QStringLiteral("memory.sqlite")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // Bytes that are not an sqlite database, so opening the memory fails.
    damaged.write("not a database at all, not even close to one");
    damaged.close();
    TMemoryService service(damaged.fileName());
    QSignalSpy unavailable(&service, &TMemoryService::Unavailable);
    QSignalSpy ready(&service, &TMemoryService::SuggestionsReady);
    // Both a question and a fill are sent, yet Unavailable is emitted only once.
    service.Suggest(QStringLiteral("Open file"), {});
    service.FillFolder(Path("English.xml"), ".xml");
    QVERIFY(unavailable.wait(SignalWaitMs));
    QTest::qWait(50);
    QCOMPARE(unavailable.size(), 1); // said once
    QVERIFY(unavailable[0][0].toString().contains(QStringLiteral("is damaged")));
    QVERIFY(!service.IsAvailable());
    // The failed question is never answered with an empty list.
    QVERIFY(ready.isEmpty());
}

void TestMemory::lockedMemory()
{
    const QString path = Path(QStringLiteral("memory.sqlite"));
    { TMemoryDatabase made(path); }
    TRawConnection other(path);
    // In exclusive locking mode the lock taken by this write stays until the connection closes at
    // the end of the test.
    QCOMPARE(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE mine(x);"), SQLITE_OK);
    const QString message = ErrorOf([&] {
        // The second argument is the same 50 as the second writer in readersAreNotBlocked; the
        // query then fails with the in-use message.
        TMemoryDatabase db(path, 50);
        TMemorySuggester(db, "en", "de").Suggestions(QStringLiteral("Open file"));
    });
    QVERIFY2(message.contains(QStringLiteral("is in use by another program")), qPrintable(message));
    // The message names the file, so the user can tell which memory is locked.
    QVERIFY(message.contains(path));
}

void TestMemory::damagedMemory_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("expected");
    // The whole file becomes this text.
    QTest::newRow("not a database") << QByteArray("This is a text file, not a database.\n") << "is damaged";
    // "pages" and "newer" are markers that choose the damage done below, not file contents.
    QTest::newRow("pages overwritten") << QByteArray("pages") << "is damaged";
    QTest::newRow("newer layout") << QByteArray("newer") << "newer version";
}

void TestMemory::damagedMemory()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, expected);
    const QString path = Path(QStringLiteral("memory.sqlite"));
    // Both markers need a real database first. 2000 units make the file extend past its first
    // page.
    if (damage == "pages" || damage == "newer") {
        TMemoryDatabase db(path);
        std::vector<TTmxUnit> units;
        for (int i = 0; i < 2000; ++i)
            units.push_back({"", "en", std::nullopt,
                             {{"en", QStringLiteral("Source text number %1").arg(i)},
                              {"de", QStringLiteral("Quelltext Nummer %1").arg(i)}}});
        StoreTmxUnits(db, Path("a.tmx"), units);
    }
    if (damage == "newer") {
        // The temporary connection sets sqlite's user_version, which the memory reads as a layout
        // newer than it knows.
        TRawConnection(path).Exec("PRAGMA user_version=99");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == "pages") {
            // Everything after the first page, where the schema starts, is noise.
            file.seek(4096);
            // Fills every byte after the first page with one fixed byte, leaving the file's length
            // unchanged.
            file.write(QByteArray(int(file.size()) - 4096, '\x5a'));
        } else {
            // The file is emptied first, so the damage text is its entire content.
            file.resize(0);
            file.write(damage);
        }
    }
    // Opening, querying and reading statistics all run inside ErrorOf, so the message comes from
    // whichever step fails first.
    const QString message = ErrorOf([&] {
        TMemoryDatabase db(path);
        TMemorySuggester(db, "en", "de").Suggestions(QStringLiteral("Source text number 7"));
        MemoryStats(db);
    });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // The message must name the damaged file.
    QVERIFY(message.contains(path));
}

// Runs with a QCoreApplication, whose event loop QSignalSpy::wait needs. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMemory)
#include "test_memory.moc"
