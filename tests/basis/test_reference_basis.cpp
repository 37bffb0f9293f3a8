/*
 * Tests TReferenceBasis, which records each translated row's reference text and reports the rows
 * whose reference text has since changed. TTables builds two groups of reference and translation
 * texts, with a fifth Menu row that shows Open's entry again, and Saved runs Reset, Settle and
 * Refresh in that order. The cases read a record after the reference changes or the rows are
 * rearranged, take bases from an older reference file, mark rows up to date and undo that, read
 * first-version records, reject damaged indexes, survive lost texts, check word differences, and
 * store the per-user basis file.
 */
#include "basis/UBasisRecord.h"
#include "basis/UReferenceBasis.h"
#include "basis/UWordDiff.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UBasisFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Menu repeats a name; Help comes second.
struct TTables {
    TStrStrings Globalized, From, To;
    TGroupRows Rows;

    TTables()
    {
        // KeepEmpty keeps the empty values set below, so every name becomes a row.
        Globalized.KeepEmpty = true;
        const QList<std::tuple<QString, QString, QString, QString>> rows = {
            {"Menu", "Open", "Open file", "Datei öffnen"},
            {"Menu", "Save", "Save", "Sichern"},
            {"Menu", "Quit", "Quit", ""},
            {"Menu", "Count", "%d files", "%d Dateien"},
            {"Help", "About", "About", "Über"},
        };
        for (const auto& [group, name, from, to] : rows) {
            Globalized.SetValue(group, name, QString());
            From.SetValue(group, name, from);
            To.SetValue(group, name, to);
        }
        // Later expectations rely on this: a change to Open always makes both {0, 0} and {0, 4}
        // changed.
        Globalized.GetSection("Menu")->Append("OPEN="); // row 4 shows Open's texts
        Rows.Build(Globalized);
    }

    // A basis as the editor makes it at a save: every translated row's
    // reference text as it is now.
    TReferenceBasis Saved() const
    {
        TReferenceBasis basis;
        basis.Reset(Rows);
        // Settle gives translated rows their current reference text as a basis; untranslated Quit
        // gets none until it is translated, as markingUpToDate checks.
        basis.Settle(From, To);
        basis.Refresh(From, To);
        return basis;
    }
    // Each call builds a fresh basis, so the record reflects From as it is at that moment;
    // lostTexts relies on this when it changes another table's About first.
    QByteArray Record() const { return Saved().Record(From); }
};

// The record of TTables::Saved as the first version wrote it.
QByteArray FirstVersionRecord()
{
    // LINGRID_FIXTURES is a string literal joined at compile time to the file name; qFatal stops
    // the whole run when the fixture is missing.
    QFile file(QStringLiteral(LINGRID_FIXTURES "first-version.record"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture");
    return file.readAll();
}

QList<TRowPos> ChangedRows(const TReferenceBasis& basis, int groups)
{
    QList<TRowPos> rows;
    for (int g = 0; g < groups; ++g)
        for (const int r : basis.ChangedRows(g))
            rows.append({g, r});
    return rows;
}

} // namespace

class TestReferenceBasis : public QObject {
    Q_OBJECT
private slots:
    // Saved, then the reference changes: the translated rows whose reference
    // text differs are changed, untranslated ones never.
    void changedFromTheRecord()
    {
        TTables t;
        const QByteArray record = t.Record();
        t.From.SetValue("Menu", "Open", "Open a file");
        t.From.SetValue("Menu", "Quit", "Exit");         // untranslated
        t.From.SetValue("Menu", "Count", "");            // gone from the reference
        t.From.SetValue("Help", "About", "About...");

        TReferenceBasis basis;
        basis.ReadRecord(t.Rows, record);
        basis.Refresh(t.From, t.To);
        // Open and its repeat changed, Count changed by being emptied, and About changed;
        // untranslated Quit never counts.
        const QList<TRowPos> changed{{0, 0}, {0, 3}, {0, 4}, {1, 0}};
        QCOMPARE(ChangedRows(basis, 2), changed);
        QCOMPARE(basis.Changed(), 4);
        QCOMPARE(basis.GroupChanged(0), 3);
        QCOMPARE(basis.BasisText({0, 0}), QString("Open file"));
        QCOMPARE(basis.BasisText({0, 3}), QString("%d files"));
        // An untranslated row has no basis, and its text is a null QString, not an empty one.
        QCOMPARE(basis.BasisAt({0, 2}), NoBasis);
        QVERIFY(basis.BasisText({0, 2}).isNull());
        // The search starts after the given row: forward from {0, 4} crosses into group 1, and
        // forward from the last changed row finds nothing.
        QCOMPARE(basis.FindChanged({0, 0}, TSearchDirection::Forward), (TRowPos{0, 3}));
        QCOMPARE(basis.FindChanged({0, 4}, TSearchDirection::Forward), (TRowPos{1, 0}));
        QCOMPARE(basis.FindChanged({1, 0}, TSearchDirection::Backward), (TRowPos{0, 4}));
        QVERIFY(!basis.FindChanged({1, 0}, TSearchDirection::Forward));

        // A new version of the program: a group and rows before the old ones.
        TStrStrings globalized;
        globalized.KeepEmpty = true;
        for (const char* name : {"New1", "New2"})
            globalized.SetValue("Intro", name, QString());
        for (const char* name : {"Added", "Open", "Save", "Quit", "Count"})
            globalized.SetValue("Menu", name, QString());
        globalized.SetValue("Help", "About", QString());
        TGroupRows rows;
        rows.Build(globalized);
        // The same record read against rows in a new order: bases follow group and name, not
        // position, so the changed rows move to groups 1 and 2 and the new rows have none.
        basis.ReadRecord(rows, record);
        basis.Refresh(t.From, t.To);
        QCOMPARE(ChangedRows(basis, 3), (QList<TRowPos>{{1, 1}, {1, 4}, {2, 0}}));
    }

    // The words that went and came, as the changed row's tooltip marks them.
    void wordDiff_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("same") << "Open file" << "Open file" << QStringList() << QStringList();
        QTest::newRow("word inserted") << "Quit now" << "Quit the program now" << QStringList()
                                       << QStringList{"the program "};
        // Adjacent changed words merge into one span, the space between them included.
        QTest::newRow("word replaced") << "Open a file" << "Open files" << QStringList{"a file"}
                                       << QStringList{"files"};
        QTest::newRow("punctuation") << "Save." << "Save!" << QStringList{"."} << QStringList{"!"};
        QTest::newRow("from nothing") << "" << "New text" << QStringList() << QStringList{"New text"};
        // A combining mark stays with its letter, so the whole word is removed, not just the mark.
        QTest::newRow("letters with marks") << "Cafe\u0301 open" << "Cafe open"
                                            << QStringList{"Cafe\u0301"} << QStringList{"Cafe"};
    }
    void wordDiff()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, added);
        // Removed spans index before, and Added spans index after.
        const TWordDiff diff = DiffWords(before, after);
        const auto texts = [](const QString& text, const QList<TTextSpan>& spans) {
            QStringList parts;
            for (const TTextSpan& span : spans)
                parts.append(text.mid(span.Start, span.Length));
            return parts;
        };
        QCOMPARE(texts(before, diff.Removed), removed);
        QCOMPARE(texts(after, diff.Added), added);
    }

    // From an older reference file instead of the record.
    void changedFromAnOlderReference()
    {
        TTables t;
        TStrStrings older;
        older.SetValue("Menu", "Open", "Open file");
        older.SetValue("Menu", "Save", "Save it");
        older.SetValue("Menu", "Quit", "Leave");
        TReferenceBasis basis;
        // Rows that the older file lacks get an empty but non-null basis text and count as
        // changed.
        basis.TakeFrom(t.Rows, older, t.To);
        basis.Refresh(t.From, t.To);
        // Save differs; Count and About were not in the older file; Quit is untranslated.
        QCOMPARE(ChangedRows(basis, 2), (QList<TRowPos>{{0, 1}, {0, 3}, {1, 0}}));
        QCOMPARE(basis.BasisText({0, 3}), QString(""));
        QVERIFY(!basis.BasisText({0, 3}).isNull());
    }

    // Marking and editing make a row up to date; undo brings back its basis.
    void markingUpToDate()
    {
        TTables t;
        TReferenceBasis basis = t.Saved();
        t.From.SetValue("Menu", "Open", "Open a file");
        basis.Refresh(t.From, t.To);
        // Only Open and its repeat differ.
        QCOMPARE(ChangedRows(basis, 2), (QList<TRowPos>{{0, 0}, {0, 4}}));

        // The repeated row stands for the same entry: marking it marks both.
        const TBasisHash before = basis.MarkUpToDate(t.From, t.To, {0, 4});
        QCOMPARE(before, HashOfBasis(u"Open file"));
        QCOMPARE(basis.Changed(), 0);
        // After marking, the basis text is the current reference text.
        QCOMPARE(basis.BasisText({0, 0}), QString("Open a file"));
        basis.SetBasis(t.From, t.To, {0, 4}, before);
        QCOMPARE(ChangedRows(basis, 2), (QList<TRowPos>{{0, 0}, {0, 4}}));

        // A translation emptied is no longer changed; a save forgets its basis.
        t.To.SetValue("Menu", "Open", "");
        // Rechecking the one row clears both Open and its repeat, so Changed drops to 0.
        basis.RefreshRow(t.From, t.To, {0, 0});
        QCOMPARE(basis.Changed(), 0);
        // A row translated since takes its reference text at the save.
        t.To.SetValue("Menu", "Quit", "Beenden");
        // Settle drops the emptied Open's basis, gives newly translated Quit its current text, and
        // leaves Save's unchanged.
        basis.Settle(t.From, t.To);
        QCOMPARE(basis.BasisAt({0, 0}), NoBasis);
        QCOMPARE(basis.BasisAt({0, 2}), HashOfBasis(u"Quit"));
        QCOMPARE(basis.BasisAt({0, 1}), HashOfBasis(u"Save"));
        basis.Refresh(t.From, t.To);
        QCOMPARE(basis.Changed(), 0);
    }

    // A basis given back by undo after the bases were reset still has its text.
    void textsOutliveReset()
    {
        TTables t;
        TReferenceBasis basis;
        basis.ReadRecord(t.Rows, t.Record());
        t.From.SetValue("Menu", "Open", "Open a file");
        const TBasisHash before = basis.MarkUpToDate(t.From, t.To, {0, 0});
        // Reset discards the bases read from the record, yet the hash that MarkUpToDate returned
        // still resolves to the old text after SetBasis.
        basis.Reset(t.Rows);
        basis.SetBasis(t.From, t.To, {0, 0}, before);
        QVERIFY(basis.IsChanged({0, 0}));
        QCOMPARE(basis.BasisText({0, 0}), QString("Open file"));
    }

    // A record the first version wrote is read as it was, its texts too, and
    // written anew in today's form.
    void firstVersionRecord()
    {
        TTables t;
        t.From.SetValue("Menu", "Open", "Open a file");
        TReferenceBasis basis;
        basis.ReadRecord(t.Rows, FirstVersionRecord());
        basis.Refresh(t.From, t.To);
        QCOMPARE(ChangedRows(basis, 2), (QList<TRowPos>{{0, 0}, {0, 4}}));
        QCOMPARE(basis.BasisText({0, 4}), QString("Open file"));

        const QByteArray record = basis.Record(t.From);
        // A record in today's form has an index that ends before its texts; lostTexts splits a
        // record at this point.
        QVERIFY(RecordIndexEnd(record) > 0);
        TReferenceBasis again;
        again.ReadRecord(t.Rows, record);
        again.Refresh(t.From, t.To);
        QCOMPARE(ChangedRows(again, 2), ChangedRows(basis, 2));
        QCOMPARE(again.BasisText({0, 0}), QString("Open file"));
        QCOMPARE(again.BasisText({1, 0}), QString("About"));
    }

    // A damaged index: no row has a basis, and the reason is given.
    void damagedRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("reason");
        // Truncates to cut bytes, sets the byte at poke to 0xFF, then appends tail; a negative cut
        // or poke skips that step.
        const auto damaged = [](QByteArray record, int cut, int poke, const QByteArray& tail) {
            if (cut >= 0)
                record.truncate(cut);
            if (poke >= 0)
                record[poke] = char(0xFF);
            return record + tail;
        };
        const QByteArray record = TTables().Record();
        // An empty array is rejected like a wrong mark, not as ending too soon.
        QTest::newRow("empty") << QByteArray() << "it is no record of reference texts";
        QTest::newRow("cut in its index") << damaged(record, 30, -1, {}) << "it ends too soon";
        QTest::newRow("other mark") << damaged(record, -1, 0, {}) << "it is no record of reference texts";
        QTest::newRow("other byte order") << damaged(record, -1, 8, {})
                                          << "it was written on a machine of another byte order";
        QTest::newRow("index beyond the file") << damaged(record, -1, 16, {}) << "it ends too soon";
        QTest::newRow("index before its head") << damaged(record, -1, 19, {}) << "its head is damaged";
        QTest::newRow("a count beyond the file") << damaged(record, -1, 20, {}) << "it ends too soon";
        const QByteArray first = FirstVersionRecord();
        QTest::newRow("first version cut short") << damaged(first, 60, -1, {}) << "it ends too soon";
        // A single byte past the end of a first-version record is an error of its own.
        QTest::newRow("first version, more behind it") << damaged(first, -1, -1, "x") << "it goes on past its end";
        QTest::newRow("first version, a count beyond the file") << damaged(first, -1, 15, {}) << "it ends too soon";
    }
    void damagedRecords()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, reason);
        TTables t;
        TReferenceBasis basis;
        try {
            basis.ReadRecord(t.Rows, record);
            // ReadRecord must throw ELingridError; reaching QFAIL means the damage went unnoticed.
            QFAIL("a damaged record was read");
        } catch (const ELingridError& e) {
            QCOMPARE(e.Message(), reason);
        }
        // After a failed read, the basis can still be refreshed and holds no bases, so nothing
        // counts as changed.
        basis.Refresh(t.From, t.To);
        QCOMPARE(basis.BasisAt({0, 0}), NoBasis);
        QCOMPARE(basis.Changed(), 0);
    }

    // Texts missing or damaged: the rows are changed as before, only their
    // old texts are not known; the next record keeps their bases.
    void lostTexts_data()
    {
        QTest::addColumn<int>("cut");  // bytes of the text part kept, -1 all
        QTest::addColumn<QByteArray>("altered"); // a text changed in it
        QTest::addColumn<bool>("otherRecord");
        QTest::addColumn<bool>("fails");
        // A cut of 0 keeps no byte of the text part, so every text is missing.
        QTest::newRow("none") << 0 << QByteArray() << false << false;
        QTest::newRow("cut in a text") << 90 << QByteArray() << false << false;
        QTest::newRow("a text altered") << -1 << QByteArray("About") << false << false;
        QTest::newRow("another record's") << -1 << QByteArray() << true << false;
        QTest::newRow("cannot be read") << -1 << QByteArray() << false << true;
    }
    void lostTexts()
    {
        QFETCH(int, cut);
        QFETCH(QByteArray, altered);
        QFETCH(bool, otherRecord);
        QFETCH(bool, fails);
        TTables t;
        TTables other;
        other.From.SetValue("Help", "About", "About it");
        const QByteArray record = t.Record();
        const qint64 indexEnd = RecordIndexEnd(record);
        // The index always comes from this record; the text part comes from it or from a record
        // whose About differs, and is then cut or altered.
        QByteArray part = (otherRecord ? other.Record() : record).sliced(indexEnd);
        if (cut >= 0)
            part.truncate(cut);
        if (!altered.isEmpty())
            part.replace(altered, altered.first(altered.size() - 1) + '#');
        t.From.SetValue("Menu", "Save", "Save as");
        t.From.SetValue("Help", "About", "About...");

        TReferenceBasis basis;
        // The third argument supplies the text part when it is needed; even a throw from it, as in
        // "cannot be read", must not make the read fail.
        basis.ReadRecord(t.Rows, record.first(indexEnd), [&]() -> QByteArray {
            if (fails)
                throw ELingridError("cannot");
            return part;
        });
        basis.Refresh(t.From, t.To);
        // Save and About are changed in every case; losing texts changes nothing about which rows
        // differ.
        const QList<TRowPos> changed{{0, 1}, {1, 0}};
        QCOMPARE(ChangedRows(basis, 2), changed);
        // About's old text is unknown in every case, whether the part was cut, altered, taken from
        // another record or unreadable.
        QVERIFY(basis.BasisText({1, 0}).isNull());

        TReferenceBasis again;
        // Writing the record again keeps the hashes of rows whose texts were lost, and unchanged
        // Open reads back as "Open file" even in the "none" case, where no text survived.
        again.ReadRecord(t.Rows, basis.Record(t.From));
        again.Refresh(t.From, t.To);
        QCOMPARE(ChangedRows(again, 2), changed);
        QCOMPARE(again.BasisAt({1, 0}), HashOfBasis(u"About"));
        QCOMPARE(again.BasisText({0, 0}), QString("Open file"));
    }

    // The file: private to the user, read back as written; none is no error.
    void basisFile()
    {
        TTables t;
        // The path lies under the user's generic data location in lingrid/basis and ends in the
        // translation's and the reference's file names.
        const QString path = BasisFilePath("/targets/a/Lingrid.ini", "/lang/Deutsch.xml", "/lang/English.xml");
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                + "/lingrid/basis/"));
        QVERIFY(path.endsWith("/Deutsch.xml/English.xml"));
        QFile::remove(path); // an earlier run's
        TReferenceBasis basis;
        // With the file removed, LoadBasis returns false rather than throwing.
        QVERIFY(!LoadBasis(basis, t.Rows, path));

        TReferenceBasis saved = t.Saved();
        SaveBasis(saved, t.From, path);
        // This user's bits, then the group's and others'.
        QCOMPARE(QFile::permissions(path) & 0x0777, QFile::ReadUser | QFile::WriteUser);
        // The folder is limited to the user in the same way, with the execute bit added so the
        // user can enter it.
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & 0x0777,
                 QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        t.From.SetValue("Help", "About", "About it");
        QVERIFY(LoadBasis(basis, t.Rows, path));
        basis.Refresh(t.From, t.To);
        QCOMPARE(ChangedRows(basis, 2), (QList<TRowPos>{{1, 0}}));
        QCOMPARE(basis.BasisText({1, 0}), QString("About"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Overwriting the file with four bytes of junk makes the load throw, with a message naming
        // the path and the reason.
        file.write("junk");
        file.close();
        try {
            LoadBasis(basis, t.Rows, path);
            QFAIL("a damaged file was read");
        } catch (const ELingridError& e) {
            QCOMPARE(e.Message(), QStringLiteral("The record of reference texts \"%1\" is damaged: it is no record "
                                                 "of reference texts").arg(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestReferenceBasis)
#include "test_reference_basis.moc"
