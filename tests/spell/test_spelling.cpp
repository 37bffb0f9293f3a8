// Spelling with the system's Hunspell dictionaries: which words are spelt,
// suggestions, the word lists and the language a file's name gives.
#include "check/UCheckRules.h"
#include "check/UCheckSettings.h"
#include "data/ULingridError.h"
#include "spell/USpellLanguage.h"
#include "spell/USpeller.h"
#include "spell/UWordList.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Joins the reported words with commas in the order the speller gives them, so a word found twice
// appears twice.
QString UnknownWords(const TSpeller& speller, const QString& text)
{
    QStringList words;
    for (const TSpellWord& word : speller.UnknownWords(text))
        words << word.Word;
    return words.join(u',');
}

// A file that cannot be opened reads as empty, so a missing list and an empty one look the same to
// the checks.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private:
    // Shared by every slot: words added to its personal list in one slot stay known in the slots
    // after it.
    std::unique_ptr<TSpeller> German;

private slots:
    void initTestCase()
    {
        // Removes the writable data and config locations before the German speller is built, so no
        // personal word list or saved setting from an earlier run changes what it knows.
        for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation})
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
        // A null result means no dictionary for the language is installed, which the message below
        // names.
        German = TSpeller::ForLanguage(QStringLiteral("de"));
        QVERIFY2(German, "no German dictionary: run scripts/install-deps");
    }

    void unknownWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unknown");
        // The text is given as UTF-16 so words such as "Bildschirmauflösung" reach the speller
        // unchanged; the expected words are a comma-separated list, empty for none.
        const auto row = [](const char* name, const char16_t* text, const char* unknown) {
            QTest::newRow(name) << QString::fromUtf16(text) << QString::fromUtf8(unknown);
        };
        row("correct", u"Das Fernsehen zeigt Nachrichten.", "");
        row("misspelt", u"Das Fernshen zeigt Nachrichten.", "Fernshen");
        row("each occurrence", u"Fernshen und Fernshen", "Fernshen,Fernshen");
        row("compound word", u"Fernsehprogramm und Bildschirmauflösung", "");
        row("hyphenated compound", u"Ihre E-Mail-Adresse", "");
        // A hyphenated word with one misspelt part is reported whole, not only its misspelt part.
        row("misspelt part of a hyphenated word", u"Datei-Managr", "Datei-Managr");
        row("printf placeholder", u"%s Dateien, %-10ls frei", "");
        row("numbered placeholder", u"%1 von %2", "");
        row("braces placeholder", u"{nmae} und {0:N2}", "");
        row("accelerator inside a word", u"Ö&ffnen", "");
        row("accelerator before a word", u"&Speichern", "");
        // The reported word has the accelerator mark removed, so it can be looked up and suggested
        // for.
        row("accelerator in a misspelt word", u"Fern&shen", "Fernshen");
        row("double ampersand", u"Speichern && Beenden", "");
        row("all capitals", u"Drücken Sie OK oder ESC", "");
        row("capitalised misspelling", u"Drücken Sie Esx", "Esx");
        row("URL", u"Siehe https://exmaple.org/hlfe und www.exmaple.org", "");
        row("mail address", u"Schreiben Sie an hlfe@exmaple.org", "");
        row("number", u"3 Dateien, 2,5 MB, 10:30", "");
        row("word with a digit", u"mp3 und 3D", "");
    }
    void unknownWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, unknown);
        QCOMPARE(UnknownWords(*German, text), unknown);
    }

    void wordPlaces()
    {
        // Where a word stands, its accelerator mark included, for underlining it.
        const QList<TSpellWord> words = SpellWords(u"%s: Fern&shen {x} Plätze");
        // "%s: " takes positions 0 to 3, so "Fern&shen" starts at 4 and spans 9 characters with
        // its "&", while the word itself has 8; " {x} " runs from 13 to 17, so "Plätze" starts at
        // 18 with length 6.
        QCOMPARE(words, (QList<TSpellWord>{{4, 9, QStringLiteral("Fernshen")}, {18, 6, QStringLiteral("Plätze")}}));
        QVERIFY(SpellWords(u"").isEmpty());
        // Lone and doubled ampersands, "%%" and "{{" hold no words.
        QVERIFY(SpellWords(u"& && %% {{").isEmpty());
    }

    void otherLanguages()
    {
        const std::unique_ptr<TSpeller> french = TSpeller::ForLanguage(QStringLiteral("fr"));
        const std::unique_ptr<TSpeller> english = TSpeller::ForLanguage(QStringLiteral("en"));
        QVERIFY(french && english);
        QCOMPARE(UnknownWords(*french, QStringLiteral("L'ordinateur a une fenetre ouverte.")), QStringLiteral("fenetre"));
        QCOMPARE(UnknownWords(*english, QStringLiteral("Don't open teh file")), QStringLiteral("teh"));
    }

    void suggestions()
    {
        const QStringList suggestions = German->Suggestions(QStringLiteral("Fernshen"));
        QVERIFY2(suggestions.contains(QStringLiteral("Fernsehen")), qPrintable(suggestions.join(u',')));
        // Without a limit no more than 8 suggestions come back; a limit of 1 keeps only the first,
        // here "Fernsehen".
        QVERIFY(suggestions.size() <= 8);
        QCOMPARE(German->Suggestions(QStringLiteral("Fernshen"), 1), QStringList{QStringLiteral("Fernsehen")});
    }

    void checkRule()
    {
        // Keeps only the spelling problems and formats each as "severity: message", so other rules
        // CheckTranslation applies cannot change the result.
        const auto spelling = [](const std::vector<TCheckProblem>& problems) {
            QStringList messages;
            for (const TCheckProblem& problem : problems)
                if (problem.Rule == TCheckRule::Spelling)
                    messages << CheckSeverityName(problem.Severity) + QStringLiteral(": ") + problem.Message;
            return messages.join(u'\n');
        };
        QCOMPARE(spelling(CheckTranslation(u"TV", u"Fernshen", {}, German.get())),
                 QStringLiteral("note: unknown word \"Fernshen\""));
        // A word found twice is named once, and two different words turn the message into the
        // plural "unknown words".
        QCOMPARE(spelling(CheckTranslation(u"TV", u"Fernshen, Progamm, Fernshen", {}, German.get())),
                 QStringLiteral("note: unknown words \"Fernshen\", \"Progamm\""));
        // Without a speller the spelling rule reports nothing.
        QCOMPARE(spelling(CheckTranslation(u"TV", u"Fernshen", {}, nullptr)), QString());
        // The rule is switched off by its id "spelling"; a null result would mean the id was not
        // recognised.
        const auto disabled = DisabledRulesFromIds({QStringLiteral("spelling")});
        QVERIFY(disabled);
        QCOMPARE(spelling(CheckTranslation(u"TV", u"Fernshen", *disabled, German.get())), QString());

        // A copy, so switching on suggestions in messages leaves the shared German speller
        // unchanged.
        TSpeller reporting(*German);
        reporting.SuggestInMessages = true;
        QCOMPARE(spelling(CheckTranslation(u"TV", u"Fernshen", {}, &reporting)),
                 QStringLiteral("note: unknown word \"Fernshen\" (Fernsehen?)"));
    }

    void personalWordList()
    {
        const QString path = PersonalWordListPath(QStringLiteral("de"));
        QVERIFY(path.endsWith(QStringLiteral("/lingrid/words/de.txt")));
        QVERIFY(!German->IsKnown(QStringLiteral("Lingrid")));
        // "lingrid" is added twice, but the file below holds it once, each word on its own line
        // with a closing newline, in UTF-8.
        German->AddToPersonalList(QStringLiteral("lingrid"));
        German->AddToPersonalList(QStringLiteral("Übersetzungsgitter"));
        German->AddToPersonalList(QStringLiteral("lingrid"));
        QCOMPARE(ReadAll(path), QStringLiteral("lingrid\nÜbersetzungsgitter\n").toUtf8());

        // A new speller, as the next run of the program has, reads the list.
        const std::unique_ptr<TSpeller> next = TSpeller::ForLanguage(QStringLiteral("de_DE"));
        // A speller for "de_DE" reads the list written under "de".
        QVERIFY(next);
        QCOMPARE(UnknownWords(*next, QStringLiteral("lingrid: Lingrid Übersetzungsgitter")), QString());
        // Listed words open sentences, but the list says nothing of other forms.
        QCOMPARE(UnknownWords(*next, QStringLiteral("Lingrids")), QStringLiteral("Lingrids"));
    }

    void ignoreAll()
    {
        // A copy: ignoring a word affects only this speller, neither the shared German speller nor
        // the personal list on disk.
        TSpeller speller(*German);
        speller.Ignore(QStringLiteral("Fernshen"));
        QCOMPARE(UnknownWords(speller, QStringLiteral("Fernshen")), QString());
        QCOMPARE(UnknownWords(*German, QStringLiteral("Fernshen")), QStringLiteral("Fernshen"));
        QVERIFY(!ReadAll(PersonalWordListPath(QStringLiteral("de"))).contains("Fernshen"));
    }

    void projectWordList()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Spaces around a word, a CRLF ending and a blank line: the list must yield just
        // "Fernshen" and "Progamm".
        file.write(" Fernshen \r\n\nProgamm\n");
        file.close();
        TSpeller speller(*German);
        speller.Accept(ReadWordList(path));
        QCOMPARE(UnknownWords(speller, QStringLiteral("Fernshen Progamm Ferhsen")), QStringLiteral("Ferhsen"));
        // A list that cannot be read throws instead of giving an empty list.
        QVERIFY_THROWS_EXCEPTION(ELingridError, ReadWordList(dir.filePath(QStringLiteral("missing.txt"))));
    }

    void brokenWordList()
    {
        // Something other than a file where the list should be: adding a word
        // says so and accepts the word for this run all the same; reading the
        // list says so too.
        const std::unique_ptr<TSpeller> french = TSpeller::ForLanguage(QStringLiteral("fr"));
        QVERIFY(french);
        const QString path = PersonalWordListPath(QStringLiteral("fr"));
        // A directory made at the list's path takes the place of the file.
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(ELingridError, french->AddToPersonalList(QStringLiteral("Lingrid")));
        QVERIFY(french->IsKnown(QStringLiteral("Lingrid")));
        QVERIFY_THROWS_EXCEPTION(ELingridError, TSpeller::ForLanguage(QStringLiteral("fr")));
        // Removes the directory so nothing stands in place of the French list afterwards.
        QVERIFY(QDir(path).removeRecursively());
    }

    void languageOfFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dictionary");
        const auto row = [](const char16_t* fileName, const char* language, const char* dictionary) {
            const QString name = QString::fromUtf16(fileName);
            // The file name, folders included, serves as the row name.
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(language) << QString::fromLatin1(dictionary);
        };
        // The language comes from the file's base name, with any folder ignored, whether it is the
        // native name, the English name, either case, or a locale code written with "_" or "-".
        row(u"lang/Deutsch.xml", "de", "de_DE");
        row(u"German.xml", "de", "de_DE");
        row(u"deutsch.xml", "de", "de_DE");
        row(u"Français.xml", "fr", "fr");
        row(u"French.lng", "fr", "fr");
        row(u"English.xml", "en", "en_US");
        row(u"fr_CH.xml", "fr_CH", "fr_CH");
        row(u"de-LU.xml", "de_LU", "de_LU");
        // No language gives back "en_GB" as its dictionary here; the expected dictionary is
        // "en_US".
        row(u"en_GB.xml", "en_GB", "en_US");
        row(u"Italiano.xml", "it", "");
        row(u"Strings.xml", "", "");
    }
    void languageOfFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, language);
        QFETCH(QString, dictionary);
        QCOMPARE(SpellLanguageOfFile(fileName), language);
        // Only the installed dictionaries can be counted on.
        if (!dictionary.isEmpty() || !SpellDictionaryNames().contains(u"it_IT"))
            QCOMPARE(SpellDictionaryFor(language), dictionary);
    }

    void languageOverride()
    {
        const QString ini = QStringLiteral("/targets/one/Lingrid.ini");
        // Before anything is saved there is no override for a file, and checking spelling is on.
        QCOMPARE(LoadSpellingLanguage(ini, QStringLiteral("lang/Deutsch.xml")), QString());
        QVERIFY(LoadCheckSpelling(ini));
        SaveSpellingLanguage(ini, QStringLiteral("lang/Deutsch.xml"), QStringLiteral("de_LU"));
        SaveCheckSpelling(ini, false);
        // The override saved for "lang/Deutsch.xml" is found for "other/Deutsch.xml" too, so only
        // the file name counts, not its folder, while another ini or file name sees none.
        QCOMPARE(LoadSpellingLanguage(ini, QStringLiteral("other/Deutsch.xml")), QStringLiteral("de_LU"));
        QCOMPARE(LoadSpellingLanguage(ini, QStringLiteral("lang/English.xml")), QString());
        QCOMPARE(LoadSpellingLanguage(QStringLiteral("/targets/two/Lingrid.ini"), QStringLiteral("Deutsch.xml")),
                 QString());
        QVERIFY(!LoadCheckSpelling(ini));
        // Switching spelling off for one ini leaves it on for another.
        QVERIFY(LoadCheckSpelling(QStringLiteral("/targets/two/Lingrid.ini")));
        // Saving an empty language removes the override, and the next load finds none.
        SaveSpellingLanguage(ini, QStringLiteral("Deutsch.xml"), QString());
        QCOMPARE(LoadSpellingLanguage(ini, QStringLiteral("lang/Deutsch.xml")), QString());
    }
};

// The spelling tests need no GUI application object.
QTEST_GUILESS_MAIN(TestSpelling)
#include "test_spelling.moc"
