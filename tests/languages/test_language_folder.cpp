// The folder of a target's languages: read lazily, kept in step with the
// disk; its overview and the overview's chart.
#include "basis/UReferenceBasis.h"
#include "data/UStrStrings.h"
#include "languages/ULanguageFolder.h"
#include "languages/ULanguageNames.h"
#include "languages/ULanguageOverview.h"
#include "languages/UOverviewChart.h"
#include "storage/UBasisFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString Fixture(const QString& name)
{
    // The prefix and the name are joined with no separator, so the names passed here carry no
    // leading slash.
    return QStringLiteral(LINGRID_FIXTURES) + name;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    // Truncate makes a rewrite replace the whole file instead of keeping an older, longer tail. A
    // failed QVERIFY returns only from this helper, and the calling test goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray Language(const char* title)
{
    // The title is put in without escaping, so it must hold no XML markup characters.
    return QByteArray("<settings><section name=\"Main\"><entry name=\"Title\">") + title +
           "</entry></section></settings>";
}

QStringList Names(const TLanguageFolder& folder)
{
    QStringList names;
    // The names come out in the order Files() lists them, which the tests compare as is.
    for (const TLanguageFile& file : folder.Files())
        names << file.Language;
    return names;
}

} // namespace

class TestLanguageFolder : public QObject {
    Q_OBJECT
private slots:
    void displayNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        // The rows show a language's own name mapped to English, an English name kept, tags and
        // scripts resolved, and an unknown name passed through.
        QTest::newRow("own name") << "Deutsch" << "German";
        QTest::newRow("English name") << "Dutch" << "Dutch";
        QTest::newRow("tag") << "pt-BR" << "Portuguese";
        QTest::newRow("script") << "zh-Hant" << "Chinese (Traditional Han)";
        QTest::newRow("unknown") << "Klingon2" << "Klingon2";
    }
    void displayNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QCOMPARE(LanguageDisplayName(language), name);
    }

    void readsOnlyWhatChanged()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        WriteFile(folder + "Deutsch.xml", Language("Titel"));
        WriteFile(folder + "Francais.xml", Language("Titre"));
        WriteFile(folder + "Mine.xml", Language("Mine"));
        WriteFile(folder + "notes.txt", "not a language");

        TLanguageFolder languages;
        // Only the ".xml" suffix is listed, and the third argument leaves out Mine.xml, so
        // notes.txt and Mine.xml never appear.
        languages.SetFolder(folder, ".xml", {folder + "Mine.xml"});
        QVERIFY(languages.Files().empty()); // nothing is listed before asked
        QVERIFY(languages.Refresh());
        QCOMPARE(Names(languages), (QStringList{"Deutsch", "Francais"}));
        QCOMPARE(languages.Files()[0].DisplayName, QStringLiteral("German"));
        // Listed but unread files still give one text each, empty, so the list keeps one slot per
        // listed file.
        QCOMPARE(languages.Texts("Main", "Title"), (QStringList{"", ""}));
        QCOMPARE(languages.Pending().size(), size_t(2));
        languages.ReadPending();
        QVERIFY(languages.Pending().empty());
        // Section and entry names match regardless of case.
        QCOMPARE(languages.Texts("main", "TITLE"), (QStringList{"Titel", "Titre"}));
        QCOMPARE(languages.Texts("Main", "Missing"), (QStringList{"", ""}));
        // Refresh reports false when nothing on disk changed since the last listing.
        QVERIFY(!languages.Refresh());

        // The French table's address is kept to show later that an unchanged file is not read
        // again.
        const TStrStrings* french = languages.Files()[1].Table.get();
        WriteFile(folder + "Deutsch.xml", Language("Überschrift"));
        // A broken file is still listed; its problem only shows once it is read.
        WriteFile(folder + "Nederlands.xml", "<settings><broken>");
        QVERIFY(languages.Refresh());
        QCOMPARE(Names(languages), (QStringList{"Deutsch", "Francais", "Nederlands"}));
        const std::vector<TLanguageRead> pending = languages.Pending();
        // Only the rewritten Deutsch and the new Nederlands are pending, with Deutsch first.
        QCOMPARE(pending.size(), size_t(2));
        QCOMPARE(QFileInfo(pending[0].Path).fileName(), QStringLiteral("Deutsch.xml"));
        // A read of a file that changed again since it was listed is not kept.
        TLanguageRead stale = ReadLanguageFile(pending[0].Path, QStringLiteral("0:0"));
        QVERIFY(!languages.Store(std::move(stale)));
        // The refused Store left Deutsch pending, so this read picks it up, as the Überschrift
        // text shows.
        languages.ReadPending();
        QCOMPARE(languages.Files()[1].Table.get(), french); // unchanged, not read again
        QCOMPARE(languages.Texts("Main", "Title"), (QStringList{"Überschrift", "Titre", ""}));
        // A file that fails to read has a Problem and no Table, and Tables() then holds only the
        // two read tables.
        QVERIFY(languages.Files()[2].Problem);
        QVERIFY(!languages.Files()[2].Table);
        QCOMPARE(languages.Tables().size(), size_t(2));

        QVERIFY(QFile::remove(folder + "Francais.xml"));
        // A removed file drops out of the listing at the next Refresh.
        QVERIFY(languages.Refresh());
        QCOMPARE(Names(languages), (QStringList{"Deutsch", "Nederlands"}));
    }

    // The fixture folder: English is the reference; Nederlands lacks the
    // full stop the others have and one row; Espanol a placeholder and it is
    // too wide once; the reference lacks a full stop all have; Deutsch marks
    // one accelerator letter twice. The editor saved Nederlands against a
    // reference whose Save read otherwise; of the others it keeps no record.
    void overview()
    {
        TStrStrings globalized, reference, older, dutch;
        globalized.KeepEmpty = true;
        globalized.LoadFromFile(Fixture("languages-globalized.xml"));
        reference.LoadFromFile(Fixture("lang/English.xml"));
        older.LoadFromFile(Fixture("lang/English.xml"));
        // The older copy gives Save another text, standing for the reference as it read when
        // Nederlands was saved.
        older.SetValue("Main", "Save", "Save the document.");
        dutch.LoadFromFile(Fixture("lang/Nederlands.xml"));
        TGroupRows groups;
        groups.Build(globalized);
        TReferenceBasis basis;
        basis.TakeFrom(groups, older, dutch);
        // The ini path only feeds BasisFilePath here and SummarizeLanguages below, which must both
        // derive the same record path from it.
        const QString ini = QStringLiteral("/targets/overview/Lingrid.ini");
        SaveBasis(basis, older, BasisFilePath(ini, Fixture("lang/Nederlands.xml"), Fixture("lang/English.xml")));

        TLanguageFolder folder;
        folder.SetFolder(Fixture("lang/"), ".xml");
        folder.Refresh();
        folder.ReadPending();
        const std::vector<TLanguageSummary> summaries = SummarizeLanguages(
            globalized, reference, Fixture("lang/English.xml"), folder, TDisabledRules(), TVoteOptions(), ini);
        QStringList rows;
        for (const TLanguageSummary& s : summaries)
            rows << QStringLiteral("%1 %2 %3/%4 %5% %6 %7 %8 %9")
                        .arg(s.DisplayName)
                        .arg(s.Reference)
                        .arg(s.Translated)
                        .arg(s.Total)
                        .arg(s.Percent())
                        .arg(s.Counts.Errors)
                        .arg(s.Counts.Warnings)
                        .arg(s.Counts.Notes)
                        .arg(s.Changed ? QString::number(*s.Changed) : QStringLiteral("-"));
        // 6 of 7 shows as 85% because the share is rounded down from 85.7. Only Dutch has a
        // Changed count, since only it has a saved record.
        QCOMPARE(rows, (QStringList{"German 0 7/7 100% 0 3 1 -", "English 1 7/7 100% 0 0 0 -",
                                    "Spanish 0 7/7 100% 1 2 2 -", "French 0 7/7 100% 0 1 1 -",
                                    "Dutch 0 6/7 85% 0 3 1 1"}));

        // The chart: valid XML, one bar per language as long as its share.
        const QByteArray svg = OverviewSvg(summaries);
        QXmlStreamReader xml(svg);
        QStringList bars, labels, figures;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Bars are the rect elements of class "bar". Right-anchored texts are the language
            // labels, and every other text is a figure line.
            if (xml.name() == u"rect" && xml.attributes().value("class") == u"bar")
                bars << xml.attributes().value("width").toString() + u' ' + xml.attributes().value("fill").toString();
            if (xml.name() == u"text" && xml.attributes().value("text-anchor") == u"end")
                labels << xml.readElementText();
            else if (xml.name() == u"text")
                figures << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(labels, (QStringList{"German", "English", "Spanish", "French", "Dutch"}));
        // The bars are in summary order, and each width is the share of a full width of 240, so
        // 85% gives 204.
        QCOMPARE(bars, (QStringList{"240 #e0a526", "240 #4cae4c", "240 #d9534f", "240 #e0a526", "204 #e0a526"}));
        // Changed rows are named only where the record knows them.
        QCOMPARE(figures.last(), QStringLiteral("85%, 0 errors, 3 warnings, 1 changed"));
        QVERIFY(!figures.first().contains(u"changed"));
    }
};

// No widgets are used, so QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLanguageFolder)
#include "test_language_folder.moc"
