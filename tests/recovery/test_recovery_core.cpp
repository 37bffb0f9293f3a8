// The recovery journal, the table changes it records, previous versions and
// the fingerprint that notices files changed on disk.
#include "data/UStrStrings.h"
#include "storage/UBackups.h"
#include "storage/UFileFingerprint.h"
#include "storage/URecoveryJournal.h"
#include "storage/UTableChanges.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TEntries = QList<std::pair<QString, QString>>;
using TTable = QList<std::pair<QString, TEntries>>;

std::unique_ptr<TStrStrings> MakeTable(const TTable& sections)
{
    auto table = std::make_unique<TStrStrings>();
    for (const auto& [section, entries] : sections) {
        table->AddSection(section);
        for (const auto& [name, value] : entries)
            table->SetValue(section, name, value);
    }
    return table;
}

// Sections with their entries, in order, as text for comparing.
QString Dump(const TStrStrings& table)
{
    QString text;
    for (int s = 0; s < table.SectionCount(); ++s) {
        text += u'[' + table.SectionName(s) + u']';
        const TEntryList& entries = table.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            text += entries.NameAt(e) + u'=' + entries.ValueAt(e) + u';';
    }
    return text;
}

// The sorted entries, for tables whose order may differ.
QStringList Entries(const TStrStrings& table)
{
    QStringList all;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const TEntryList& entries = table.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            all.append(table.SectionName(s) + u'/' + entries.NameAt(e) + u'=' + entries.ValueAt(e));
    }
    all.sort();
    return all;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

const QString Ini = QStringLiteral("/targets/one/Lingrid.ini");

}

class TestRecoveryCore : public QObject {
    Q_OBJECT
    QTemporaryDir FHome;

private slots:
    void initTestCase()
    {
        qputenv("XDG_STATE_HOME", FHome.filePath(QStringLiteral("state")).toUtf8());
        qputenv("XDG_DATA_HOME", FHome.filePath(QStringLiteral("data")).toUtf8());
    }
    void cleanup()
    {
        QDir(FHome.path()).removeRecursively();
        QDir().mkpath(FHome.path());
    }

    void diffReplaysOntoTheOldTable_data()
    {
        QTest::addColumn<TTable>("before");
        QTest::addColumn<TTable>("after");
        const TTable base{{"Main", {{"Title", "Otsikko"}, {"Quit", "Lopeta"}}}, {"Extra", {{"A", "a"}}}};
        QTest::newRow("entry changed") << base << TTable{{"Main", {{"Title", "Uusi"}, {"Quit", "Lopeta"}}},
                                                         {"Extra", {{"A", "a"}}}};
        QTest::newRow("entry removed, section dropped")
            << base << TTable{{"Main", {{"Title", "Otsikko"}}}};
        QTest::newRow("entries and a section added")
            << base << TTable{{"Main", {{"Title", "Otsikko"}, {"Quit", "Lopeta"}, {"Open", "Avaa"}}},
                              {"Extra", {{"A", "a"}}}, {"Genre", {{"16", "Elokuva"}}}};
        QTest::newRow("cleared") << base << TTable{};
        QTest::newRow("from empty") << TTable{} << base;
    }
    void diffReplaysOntoTheOldTable()
    {
        QFETCH(TTable, before);
        QFETCH(TTable, after);
        auto old = MakeTable(before);
        const auto target = MakeTable(after);
        const TTableChanges changes = DiffTables(*old, *target);
        ApplyTableChanges(*old, changes);
        QCOMPARE(Entries(*old), Entries(*target));
        QCOMPARE(old->SectionCount(), target->SectionCount());
        // Nothing to record between equal tables.
        QVERIFY(DiffTables(*target, *target).empty());
    }

    void cloneIsIndependent()
    {
        auto table = MakeTable({{"Main", {{"Title", "Otsikko"}}}});
        const auto copy = table->Clone();
        table->SetValue(QStringLiteral("Main"), QStringLiteral("Title"), QStringLiteral("Uusi"));
        table->AddSection(QStringLiteral("Extra"));
        QCOMPARE(Dump(*copy), QStringLiteral("[Main]Title=Otsikko;"));
        QCOMPARE(copy->GetValue(QStringLiteral("main"), QStringLiteral("TITLE")), QStringLiteral("Otsikko"));
    }

    // What an editor wrote comes back in order, after its process is gone.
    void journalRoundTrip()
    {
        const TJournalHeader header{QStringLiteral("fi"), QStringLiteral("/lang/fi.xml"), true,
                                    QStringLiteral("/lang/en.xml")};
        QString path;
        {
            auto journal = TRecoveryJournal::Start(Ini, header);
            path = journal->Path();
            journal->Append({TTableChange::SetEntry, "Main", "Title", "Otsikko"});
            journal->Append({TTableChange::DropSection, "Extra", {}, {}});
            journal->AppendFrom(QStringLiteral("/lang/de.xml"));
            journal->AppendAll({{TTableChange::SetEntry, "Main", "Quit", QString(3000, u'ä')},
                                {TTableChange::SetEntry, "Main", "Open", "Avaa"}});
            journal->Sync();
        }
        QVERIFY(path.startsWith(FHome.filePath(QStringLiteral("state/lingrid/recovery/"))));
        auto left = TRecoveryJournal::LeftBehind(Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left[0]->Read();
        QCOMPARE(contents.Header.FileName, QStringLiteral("fi"));
        QCOMPARE(contents.Header.FilePath, QStringLiteral("/lang/fi.xml"));
        QVERIFY(contents.Header.FromFile);
        QCOMPARE(contents.Header.FromPath, QStringLiteral("/lang/de.xml"));
        QCOMPARE(contents.Changes.size(), size_t(4));
        QCOMPARE(contents.Changes[1].Kind, TTableChange::DropSection);
        QCOMPARE(contents.Changes[2].Value, QString(3000, u'ä'));
        QCOMPARE(contents.Changes[3].Name, QStringLiteral("Open"));
        // Another target has no journal.
        QVERIFY(TRecoveryJournal::LeftBehind(QStringLiteral("/targets/two/Lingrid.ini")).empty());
        left[0]->Discard();
        QVERIFY(!QFile::exists(path));
        QVERIFY(TRecoveryJournal::LeftBehind(Ini).empty());
    }

    // A crash during a write loses that record only.
    void damagedTailLosesTheLastRecordOnly_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QByteArray>("garbage");
        QTest::newRow("cut in the payload") << 5 << QByteArray();
        QTest::newRow("cut in the length") << 0 << QByteArray("\0\0", 2);
        QTest::newRow("zeros after the end") << 0 << QByteArray(64, '\0');
        QTest::newRow("garbled payload") << 3 << QByteArray("xyz");
    }
    void damagedTailLosesTheLastRecordOnly()
    {
        QFETCH(int, cut);
        QFETCH(QByteArray, garbage);
        QString path;
        {
            auto journal = TRecoveryJournal::Start(Ini, {});
            path = journal->Path();
            journal->Append({TTableChange::SetEntry, "Main", "Title", "kept"});
            journal->Append({TTableChange::SetEntry, "Main", "Quit", "lost"});
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - cut));
        file.seek(file.size());
        file.write(garbage);
        file.close();
        auto left = TRecoveryJournal::LeftBehind(Ini);
        QCOMPARE(left.size(), size_t(1));
        const TTableChanges changes = left[0]->Read().Changes;
        QCOMPARE(changes.size(), size_t(cut == 0 ? 2 : 1));
        QCOMPARE(changes[0].Value, QStringLiteral("kept"));
    }

    // Two editors on one target and translation write two journals; neither
    // takes the other's while it runs.
    void lockedJournalsStayWithTheirEditor()
    {
        const TJournalHeader header{QStringLiteral("fi"), QStringLiteral("/lang/fi.xml"), true, {}};
        auto first = TRecoveryJournal::Start(Ini, header);
        auto second = TRecoveryJournal::Start(Ini, header);
        QVERIFY(first->Path() != second->Path());
        first->Append({TTableChange::SetEntry, "Main", "Title", "first"});
        second->Append({TTableChange::SetEntry, "Main", "Title", "second"});
        QVERIFY(TRecoveryJournal::LeftBehind(Ini).empty());
        second.reset(); // its editor ended without closing
        auto left = TRecoveryJournal::LeftBehind(Ini);
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0]->Read().Changes.at(0).Value, QStringLiteral("second"));
        // A journal waiting for the question is no place for a new one.
        auto third = TRecoveryJournal::Start(Ini, header);
        QVERIFY(third->Path() != left[0]->Path());
        QCOMPARE(left[0]->Read().Changes.size(), size_t(1));
    }

    void backupsKeepTheNewestFive()
    {
        const QString file = FHome.filePath(QStringLiteral("fi.xml"));
        KeepBackup(Ini, file); // nothing there yet: no backup
        QVERIFY(ListBackups(Ini, QStringLiteral("fi.xml")).isEmpty());
        for (int i = 1; i <= 7; ++i) {
            WriteBytes(file, QByteArray("version ") + QByteArray::number(i));
            KeepBackup(Ini, file);
        }
        const QList<TBackup> backups = ListBackups(Ini, QStringLiteral("fi.xml"));
        QCOMPARE(backups.size(), KeptBackups);
        for (int i = 0; i < KeptBackups; ++i) {
            QFile backup(backups[i].Path);
            QVERIFY(backup.open(QIODevice::ReadOnly));
            QCOMPARE(backup.readAll(), QByteArray("version ") + QByteArray::number(7 - i));
            QCOMPARE(backups[i].Size, 9);
            if (i > 0)
                QVERIFY(backups[i].Time < backups[i - 1].Time);
        }
        QVERIFY(backups[0].Path.startsWith(FHome.filePath(QStringLiteral("data/lingrid/backups/"))));
        QCOMPARE(QDir(QFileInfo(backups[0].Path).path()).entryList(QDir::Files).size(), KeptBackups);
        // Another file of the target has its own.
        QVERIFY(ListBackups(Ini, QStringLiteral("fi.xml.1")).isEmpty());
    }

    void fingerprintNoticesChanges_data()
    {
        QTest::addColumn<QByteArray>("now");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same contents written again") << QByteArray("<settings/>") << false << false;
        QTest::newRow("same size, other contents") << QByteArray("<settings!>") << false << true;
        QTest::newRow("longer") << QByteArray("<settings />") << false << true;
        QTest::newRow("deleted") << QByteArray() << true << true;
    }
    void fingerprintNoticesChanges()
    {
        QFETCH(QByteArray, now);
        QFETCH(bool, remove);
        QFETCH(bool, changed);
        const QString path = FHome.filePath(QStringLiteral("fi.xml"));
        WriteBytes(path, "<settings/>");
        const TFileFingerprint before = TFileFingerprint::Of(path);
        QVERIFY(!before.ChangedOnDisk(path));
        // Another modification time, as a later write gives.
        QFile file(path);
        if (remove) {
            QVERIFY(file.remove());
        } else {
            WriteBytes(path, now);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(before.Modified.addSecs(5), QFileDevice::FileModificationTime));
        }
        QCOMPARE(before.ChangedOnDisk(path), changed);
        // A file that appears where there was none is a change too.
        QVERIFY(TFileFingerprint::Of(FHome.filePath(QStringLiteral("none.xml"))).ChangedOnDisk(path) != remove);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryCore)
#include "test_recovery_core.moc"
