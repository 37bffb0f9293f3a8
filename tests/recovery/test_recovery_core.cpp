// The recovery journal, the table changes it records, previous versions and
// the fingerprint that notices files changed on disk.
#include "data/UContentHash.h"
#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "settings/UTargetMemory.h"
#include "settings/UUserFolders.h"
#include "storage/UBackups.h"
#include "storage/UFileFingerprint.h"
#include "storage/UOpenMark.h"
#include "storage/URecoveryJournal.h"
#include "storage/UTableChanges.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

mode_t Mode(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The exit code of fn run in a child process as a user whom permissions bind
// (nobody in place of root); 77 when that cannot be set up, -1 when the child
// did not end by itself within a minute.
int ExitCodeOfChild(const std::function<int()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Changes of one record each, for damaging a journal between records.
const TTableChanges FourChanges{{TTableChange::SetEntry, "Main", "A", "first"},
                                {TTableChange::SetEntry, "Main", "B", "second"},
                                {TTableChange::SetEntry, "Main", "C", "third"},
                                {TTableChange::SetEntry, "Main", "D", "fourth"}};

}

class TestRecoveryCore : public QObject {
    Q_OBJECT
    QTemporaryDir FHome;

private slots:
    void initTestCase()
    {
        qputenv("XDG_STATE_HOME", FHome.filePath(QStringLiteral("state")).toUtf8());
        qputenv("XDG_DATA_HOME", FHome.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FHome.filePath(QStringLiteral("config")).toUtf8());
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
                                    QStringLiteral("/lang/en.xml"), QStringLiteral("/elsewhere/fi.xml")};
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
        QCOMPARE(contents.Header.Opened(), QStringLiteral("/elsewhere/fi.xml"));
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

    // A journal whose header ends before the file open in the editor (as
    // journals written before it was kept do) still reads: that file is the
    // one Save writes.
    void headerWithoutTheOpenedFile()
    {
        QString path;
        {
            auto journal = TRecoveryJournal::Start(Ini, {});
            path = journal->Path();
        }
        QByteArray payload;
        QDataStream fields(&payload, QIODevice::WriteOnly);
        fields << quint32(0) << quint8(0) << QStringLiteral("fi.xml") << QStringLiteral("/lang/fi.xml") << true
               << QStringLiteral("/lang/en.xml");
        QByteArray frame;
        QDataStream head(&frame, QIODevice::WriteOnly);
        head << quint32(payload.size()) << qChecksum(payload);
        WriteBytes(path, QByteArrayLiteral("LINGRID-JOURNAL 2\n") + frame + payload);
        auto left = TRecoveryJournal::LeftBehind(Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left[0]->Read();
        QCOMPARE(contents.Header.FromPath, QStringLiteral("/lang/en.xml"));
        QVERIFY(contents.Header.OpenedPath.isEmpty());
        QCOMPARE(contents.Header.Opened(), QStringLiteral("/lang/fi.xml"));
        QCOMPARE(contents.Lost, 0);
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
        const TJournalHeader header{QStringLiteral("fi"), QStringLiteral("/lang/fi.xml"), true, {}, {}};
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

    // A translation open in an editor is marked for as long as that editor
    // runs: seen by another process and by a second session of the same one,
    // by any path of the file, and no more once its editor is gone, however
    // it went.
    void openMarks()
    {
        const QString file = FHome.filePath(QStringLiteral("fi.xml"));
        WriteBytes(file, "<settings/>");
        const QString link = FHome.filePath(QStringLiteral("link.xml"));
        QVERIFY(QFile::link(file, link));
        QVERIFY(!TOpenMark::MarkedElsewhere(file));

        int marked[2];
        int done[2];
        QVERIFY(::pipe(marked) == 0 && ::pipe(done) == 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(60);
            auto mark = TOpenMark::Take(file);
            const char taken = mark ? 1 : 0;
            char go = 0;
            // Ends without letting go, as a killed editor would.
            ::_exit(::write(marked[1], &taken, 1) == 1 && ::read(done[0], &go, 1) == 1 ? 0 : 1);
        }
        char taken = 0;
        QCOMPARE(::read(marked[0], &taken, 1), ssize_t(1));
        QCOMPARE(taken, char(1));
        QVERIFY(TOpenMark::MarkedElsewhere(file));
        QVERIFY(TOpenMark::MarkedElsewhere(link));
        QVERIFY(!TOpenMark::Take(file));
        QCOMPARE(::write(done[1], "x", 1), ssize_t(1));
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (const int fd : {marked[0], marked[1], done[0], done[1]})
            ::close(fd);
        QVERIFY(!TOpenMark::MarkedElsewhere(file));

        auto first = TOpenMark::Take(link);
        QVERIFY(first && first->Marks(file));
        QVERIFY(TOpenMark::MarkedElsewhere(file));
        QVERIFY(!TOpenMark::Take(file));
        first.reset();
        QVERIFY(!TOpenMark::MarkedElsewhere(file));
    }

    // A damaged stretch in the middle costs the records in it, and says how
    // many; at the end it is what a crash leaves, and costs no word.
    void damageInTheMiddleIsCounted_data()
    {
        QTest::addColumn<QList<int>>("damaged"); // records garbled
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("lost");
        QTest::newRow("one") << QList<int>{1} << QStringList{"first", "third", "fourth"} << 1;
        QTest::newRow("two in a row") << QList<int>{1, 2} << QStringList{"first", "fourth"} << 2;
        QTest::newRow("two apart") << QList<int>{0, 2} << QStringList{"second", "fourth"} << 2;
        QTest::newRow("the last") << QList<int>{3} << QStringList{"first", "second", "third"} << 0;
    }
    void damageInTheMiddleIsCounted()
    {
        QFETCH(QList<int>, damaged);
        QFETCH(QStringList, kept);
        QFETCH(int, lost);
        QString path;
        {
            auto journal = TRecoveryJournal::Start(Ini, {});
            path = journal->Path();
            for (const TTableChange& change : FourChanges)
                journal->Append(change);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // A letter of each damaged record's text changes.
        for (const int i : damaged) {
            const QByteArray text = FourChanges[size_t(i)].Value.toUtf8();
            QByteArray utf16;
            for (char c : text)
                utf16 += QByteArray("\0", 1) + c;
            const qsizetype at = bytes.indexOf(utf16);
            QVERIFY(at > 0);
            bytes[at + 1] = 'X';
        }
        file.seek(0);
        file.write(bytes);
        file.close();
        auto left = TRecoveryJournal::LeftBehind(Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left[0]->Read();
        QStringList values;
        for (const TTableChange& change : contents.Changes)
            values.append(change.Value);
        QCOMPARE(values, kept);
        QCOMPARE(contents.Lost, lost);
        // Recovered, the journal goes on and reads back whole.
        left[0]->Append({TTableChange::SetEntry, "Main", "E", "fifth"});
        const TJournalContents again = left[0]->Read();
        QCOMPARE(again.Changes.back().Value, QStringLiteral("fifth"));
        QCOMPARE(again.Lost, lost);
    }

    // However long an editor runs, no other editor takes its journal.
    void liveJournalIsNeverLeftBehind()
    {
        auto first = TRecoveryJournal::Start(Ini, {QStringLiteral("fi"), QStringLiteral("/lang/fi.xml"), true, {}, {}});
        first->Append({TTableChange::SetEntry, "Main", "Title", "first"});
        QFile lock(first->Path() + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        lock.close();
        QVERIFY(TRecoveryJournal::LeftBehind(Ini).empty());
        first->Append({TTableChange::SetEntry, "Main", "Quit", "still mine"});
        QCOMPARE(QFileInfo(lock.fileName()).lastModified().daysTo(QDateTime::currentDateTime()), 2);
    }

    // A folder in which no lock file can be made ends the journal at once
    // with a message, instead of trying name after name for ever.
    void recoveryFolderWithoutWritePermission()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
        const QString state = dir.filePath(QStringLiteral("state"));
        const QString recovery = state + QStringLiteral("/lingrid/recovery");
        QVERIFY(QDir().mkpath(recovery));
        for (const QString& folder : {state, state + QStringLiteral("/lingrid"), recovery}) {
            const QByteArray name = QFile::encodeName(folder);
            if (::geteuid() == 0)
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(name.constData(), folder == recovery ? 0500 : 0700), 0);
        }
        const int code = ExitCodeOfChild([&] {
            qputenv("XDG_STATE_HOME", QFile::encodeName(state));
            try {
                TRecoveryJournal::Start(Ini, {});
                return 1;
            } catch (const ELingridError& e) {
                return e.Message().startsWith(QStringLiteral("Cannot lock the recovery journal ")) ? 0 : 2;
            }
        });
        if (code == 77)
            QSKIP("this machine cannot run a process as another user");
        QCOMPARE(code, 0);
    }

    // Journals, previous versions and the editor's memory of files are the
    // user's alone, whatever the umask; journals and previous versions are
    // never written through a link planted at their names.
    void privateFiles_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 000") << 0;
    }
    void privateFiles()
    {
        QFETCH(int, mask);
        const mode_t oldMask = ::umask(mode_t(mask));
        const QString file = FHome.filePath(QStringLiteral("fi.xml"));
        WriteBytes(file, "<settings/>");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // Folders made before, too open.
        const QString config = FHome.filePath(QStringLiteral("config/lingrid"));
        for (const QString& folder : {RecoveryFolder(), config}) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
        }
        auto journal = TRecoveryJournal::Start(Ini, {});
        TTargetMemory(Ini).AddRecent(TRecentKind::Translations, file);
        QCOMPARE(KeepBackup(Ini, file), QString());
        const QList<TBackup> backups = ListBackups(Ini, QStringLiteral("fi.xml"));
        ::umask(oldMask);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(Mode(journal->Path()), mode_t(0600));
        QCOMPARE(Mode(RecoveryFolder()), mode_t(0700));
        QCOMPARE(Mode(backups[0].Path), mode_t(0600));
        QCOMPARE(Mode(QFileInfo(backups[0].Path).path()), mode_t(0700));
        QCOMPARE(Mode(FHome.filePath(QStringLiteral("data/lingrid"))), mode_t(0700));
        QCOMPARE(Mode(config), mode_t(0700));

        // Links planted at the names the next journal and backup take.
        const QString victim = FHome.filePath(QStringLiteral("victim"));
        WriteBytes(victim, "untouched");
        const QString journalPath = journal->Path();
        journal->Discard();
        QVERIFY(QFile::link(victim, journalPath));
        const QString backupPath = backups[0].Path;
        QVERIFY(QFile::remove(backupPath));
        QVERIFY(QFile::link(victim, backupPath));
        auto next = TRecoveryJournal::Start(Ini, {});
        next->Append({TTableChange::SetEntry, "Main", "Title", "secret"});
        StorePrivateFile(backupPath, "secret");
        QVERIFY(next->Path() != journalPath);
        QCOMPARE(QFile(victim).size(), 9);
        QVERIFY(QFileInfo(journalPath).isSymLink());
        QVERIFY(!QFileInfo(backupPath).isSymLink());
        QCOMPARE(Mode(backupPath), mode_t(0600));
    }

    // Backups are found by the file's exact name, whatever characters it holds.
    void backupsKeepTheNewestFive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "fi.xml";
        QTest::newRow("brackets") << "Deutsch [CH].xml";
        QTest::newRow("wildcards") << "a*b?{c,d}.xml";
    }
    void backupsKeepTheNewestFive()
    {
        QFETCH(QString, name);
        const QString file = FHome.filePath(name);
        QCOMPARE(KeepBackup(Ini, file), QString()); // nothing there yet: no backup
        QVERIFY(ListBackups(Ini, name).isEmpty());
        for (int i = 1; i <= 7; ++i) {
            WriteBytes(file, QByteArray("version ") + QByteArray::number(i));
            QCOMPARE(KeepBackup(Ini, file), QString());
        }
        const QList<TBackup> backups = ListBackups(Ini, name);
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
        QCOMPARE(QDir(QFileInfo(backups[0].Path).path()).entryList(QDir::Files | QDir::Hidden).size(), KeptBackups);
        // Another file of the target has its own.
        QVERIFY(ListBackups(Ini, name + QStringLiteral(".1")).isEmpty());
    }

    // A backup that cannot be made is a message, never a failure of the save it
    // comes before; what is no regular file is not read at all.
    void backupFailuresAreMessages_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        QTest::newRow("backup folder blocked") << "blocked" << "Cannot use the folder";
        QTest::newRow("named pipe") << "pipe" << "it is a named pipe, not a regular file";
    }
    void backupFailuresAreMessages()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        const QString file = FHome.filePath(QStringLiteral("fi.xml"));
        if (setup == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            WriteBytes(file, "<settings/>");
            QVERIFY(QDir().mkpath(FHome.filePath(QStringLiteral("data/lingrid"))));
            WriteBytes(FHome.filePath(QStringLiteral("data/lingrid/backups")), "in the way");
        }
        const QString message = KeepBackup(Ini, file);
        QVERIFY2(message.startsWith(QStringLiteral("Cannot keep the previous version of %1: ").arg(file)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(ListBackups(Ini, QStringLiteral("fi.xml")).isEmpty());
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

    // The fingerprint taken from the bytes a load read is the one a read of
    // the file gives, whichever reader read them in whatever pieces: the fast
    // one, or the full one after the fast one gave up, over several chunks.
    void fingerprintOfALoadIsTheFilesOwn_data()
    {
        QTest::addColumn<QByteArray>("prolog");
        QTest::addColumn<int>("entries");
        QTest::newRow("small") << QByteArray() << 3;
        QTest::newRow("several chunks") << QByteArray() << 20011;
        QTest::newRow("document type") << QByteArray("<!DOCTYPE settings>") << 3;
        QTest::newRow("document type, several chunks") << QByteArray("<!DOCTYPE settings>") << 20011;
    }
    void fingerprintOfALoadIsTheFilesOwn()
    {
        QFETCH(QByteArray, prolog);
        QFETCH(int, entries);
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + prolog + "<settings><section name=\"S\">";
        for (int e = 0; e < entries; ++e)
            xml += "<entry name=\"n" + QByteArray::number(e) + "\">some text " + QByteArray::number(e * 7) + "</entry>";
        xml += "</section></settings>";
        const QString path = FHome.filePath(QStringLiteral("read.xml"));
        WriteBytes(path, xml);
        TContentHash hash;
        TStrStrings table;
        table.LoadFromFile(path, TReadable::RegularFile, &hash);
        QCOMPARE(table.EntriesAt(0).Count(), entries);
        QCOMPARE(TFileFingerprint::Of(path, hash).Hash, TFileFingerprint::Of(path).Hash);
        // And it is the contents' own: one byte more changes it.
        WriteBytes(path, xml + ' ');
        QVERIFY(TFileFingerprint::Of(path).Hash != TFileFingerprint::Of(path, hash).Hash);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryCore)
#include "test_recovery_core.moc"
