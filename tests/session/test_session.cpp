// The translation session without a window: what its signals find, undo and
// redo over every verb, the journal it writes, and the saved state.
#include "ErrorOf.h"
#include "check/UCheckFile.h"
#include "data/UStrStrings.h"
#include "find/USearchTables.h"
#include "session/UTranslationSession.h"
#include "settings/UUserFolders.h"
#include "storage/URecoveryJournal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>

namespace {

using TEntries = QList<std::pair<QString, QString>>;
using TSections = QList<std::pair<QString, TEntries>>;

const QString Main = QStringLiteral("Main");

void WriteLanguageFile(const QString& path, const TSections& sections)
{
    TStrStrings table;
    table.KeepEmpty = true;
    for (const auto& [section, entries] : sections) {
        table.AddSection(section);
        for (const auto& [name, value] : entries)
            table.GetSection(section)->Append(name + u'=' + value);
    }
    table.SaveToFile(path);
}

// Every entry as "Section/Name=Value", sorted.
QString Text(const TStrStrings& table)
{
    QStringList all;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const TEntryList& entries = table.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            all.append(table.SectionName(s) + u'/' + entries.NameAt(e) + u'=' + entries.ValueAt(e));
    }
    all.sort();
    return all.join(u';');
}

QStringList Journals()
{
    return QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// A target in a temporary folder: the globalized file (Main, Dialogs,
// Genre), a translation with an orphaned entry and an
// orphaned section, and a reference whose Title has a placeholder.
struct TTarget {
    QTemporaryDir Dir;
    QString Ini = Dir.filePath(QStringLiteral("Lingrid.ini"));
    QString Translation = Dir.filePath(QStringLiteral("lang/fi.xml"));
    QString Reference = Dir.filePath(QStringLiteral("lang/en.xml"));

    TTarget()
    {
        QDir(Dir.path()).mkpath(QStringLiteral("lang"));
        WriteLanguageFile(Dir.filePath(QStringLiteral("Globalized.xml")),
                          {{"Main", {{"Title", ""}, {"Quit", ""}, {"Open", ""}}},
                           {"Dialogs", {{"OK", ""}, {"Cancel", ""}}},
                           {"Genre", {{"16", ""}, {"17", ""}}}});
        WriteLanguageFile(Translation, {{"Main", {{"Title", "Otsikko"}, {"Gone", "g"}}}, {"Old", {{"X", "x"}}}});
        WriteLanguageFile(Reference, {{"Main", {{"Title", "%d titles"}, {"Quit", "Quit"}}}});
    }

    // A session over the target with the globalized file loaded.
    void Start(TTranslationSession& session) const
    {
        session.SetTarget(Ini, Dir.path() + QStringLiteral("/lang/"), QStringLiteral(".xml"));
        session.LoadGlobalized(Dir.filePath(QStringLiteral("Globalized.xml")));
    }
};

// Where the session's indexes differ from indexes built anew over its tables,
// or its kept matches from a search done anew; empty when they agree.
QString Disagreement(TTranslationSession& session)
{
    TGroupRows rows;
    rows.Build(session.Globalized());
    TProgressIndex progress;
    progress.Build(rows, session.To());
    TProblemIndex problems;
    problems.Build(rows, session.From(), session.To(), session.Problems().Disabled());
    const TSearchTables tables = session.SearchTables();
    const TTextMatcher matcher(TFindOptions{QStringLiteral("o")});
    for (int g = 0; g < rows.GroupCount(); ++g) {
        if (session.Progress().GroupEmpty(g) != progress.GroupEmpty(g))
            return QStringLiteral("empty count of group %1").arg(g);
        if (!(session.Problems().GroupCounts(g) == problems.GroupCounts(g)))
            return QStringLiteral("problem counts of group %1").arg(g);
        TMatchCache fresh;
        if (session.Matches().Rows(tables, g, matcher, fcAll) != fresh.Rows(tables, g, matcher, fcAll))
            return QStringLiteral("matches of group %1").arg(g);
    }
    if (session.Progress().Empty() != progress.Empty())
        return QStringLiteral("empty count of the file");
    return {};
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init() { QDir(RecoveryFolder()).removeRecursively(); }

    // Every verb: when its signal reaches the window, every index and the
    // kept matches agree with the tables, and the journal holds the change.
    void signalsFindEverythingUpToDate()
    {
        TTarget target;
        TTranslationSession session;
        target.Start(session);
        QStringList heard;
        QStringList faults;
        const auto hear = [&](const QString& signal) {
            heard.append(signal);
            if (const QString disagreement = Disagreement(session); !disagreement.isEmpty())
                faults.append(signal + QStringLiteral(": ") + disagreement);
            if (session.IsModified() && Journals().size() != 1)
                faults.append(signal + QStringLiteral(": no journal"));
        };
        connect(&session, &TTranslationSession::EntryChanged, this,
                [&](TRowPos row) { hear(QStringLiteral("entry %1.%2").arg(row.Group).arg(row.Index)); });
        connect(&session, &TTranslationSession::TableReplaced, this,
                [&](TSessionTable table) { hear(QStringLiteral("table %1").arg(int(table))); });
        connect(&session, &TTranslationSession::ChecksChanged, this, [&] { hear(QStringLiteral("checks")); });
        connect(&session, &TTranslationSession::JournalFailed, this,
                [&](const QString& message) { faults.append(message); });

        struct TVerb {
            const char* Name;
            std::function<void()> Run;
            QString Signals;
        };
        const TVerb verbs[] = {
            {"open", [&] { session.LoadTo(target.Translation); }, "table 2"},
            {"reference", [&] { session.LoadFrom(target.Reference); }, "table 1"},
            {"typing", [&] { session.SetEntry({0, 0}, QStringLiteral("Otsikot")); }, "entry 0.0"},
            {"typing on", [&] { session.SetEntry({0, 0}, QStringLiteral("Otsikot %d")); }, "entry 0.0"},
            {"emptying a row", [&] { session.SetEntry({0, 0}, QString()); }, "entry 0.0"},
            {"typing elsewhere", [&] { session.SetEntry({1, 0}, QStringLiteral("Joo")); }, "entry 1.0"},
            {"undo", [&] { QCOMPARE(session.Undo(), TRowPos({1, 0})); }, "entry 1.0"},
            {"redo", [&] { QCOMPARE(session.Redo(), TRowPos({1, 0})); }, "entry 1.0"},
            {"genre import",
             [&] {
                 auto table = session.To().Clone();
                 table->SetValue(QStringLiteral("Genre"), QStringLiteral("17"), QStringLiteral("kauhu"));
                 session.ReplaceTo(std::move(table), QStringLiteral("Import Genre"));
             },
             "table 2"},
            {"orphans", [&] { QCOMPARE(session.DeleteOrphants(), 2); }, "table 2"},
            {"rules", [&] { session.SetDisabledChecks(TDisabledRules().set(size_t(TCheckRule::Placeholders))); },
             "checks"},
            {"new", [&] { session.New(); }, "table 2"},
            {"undo new", [&] { session.Undo(); }, "table 2"},
            {"undo orphans", [&] { session.Undo(); }, "table 2"},
        };
        const TTextMatcher matcher(TFindOptions{QStringLiteral("o")});
        for (const TVerb& verb : verbs) {
            // Matches kept from before the verb must not outlive it.
            for (int g = 0; g < session.Groups().GroupCount(); ++g)
                session.Matches().Rows(session.SearchTables(), g, matcher, fcAll);
            heard.clear();
            verb.Run();
            QVERIFY2(faults.isEmpty(), qPrintable(verb.Name + QStringLiteral(": ") + faults.join(u',')));
            QCOMPARE(heard.join(u','), verb.Signals);
        }
    }

    // Undo walks back over every kind of step to the opened file, each step
    // bringing back the table and the title shown with it; redo walks forward
    // again. Each gives the row its step changed first, Index -1 for a group
    // it changed in no row, none when it changed no group.
    void undoAndRedoWalkEveryStep()
    {
        TTarget target;
        TTranslationSession session;
        target.Start(session);
        session.LoadTo(target.Translation);
        struct TState {
            QString Table;
            QString Title;
            // What undoing and redoing the step that led here give.
            std::optional<TRowPos> UndoRow;
            std::optional<TRowPos> RedoRow;
        };
        QList<TState> states{{Text(session.To()), session.ToTitle(), {}, {}}};
        const auto record = [&](std::optional<TRowPos> undoRow, std::optional<TRowPos> redoRow) {
            states.append({Text(session.To()), session.ToTitle(), undoRow, redoRow});
        };
        session.SetEntry({0, 1}, QStringLiteral("L"));
        session.SetEntry({0, 1}, QStringLiteral("Lopeta"));
        record(TRowPos{0, 1}, TRowPos{0, 1});
        auto table = session.To().Clone();
        table->SetValue(QStringLiteral("Genre"), QStringLiteral("16"), QStringLiteral("kauhu"));
        session.ReplaceTo(std::move(table), QStringLiteral("Import Genre"));
        record(std::nullopt, TRowPos{2, 0}); // undone, the section goes whole: no entry changes
        session.DeleteOrphants();
        record(TRowPos{0, -1}, TRowPos{0, -1}); // Main/Gone, which no row shows
        session.New();
        record(TRowPos{0, 0}, std::nullopt);
        QCOMPARE(session.ToTitle(), QString());
        QCOMPARE(session.History()->count(), 4);

        for (qsizetype i = states.size() - 1; i > 0; --i) {
            QCOMPARE(session.Undo(), states[i].UndoRow);
            QCOMPARE(Text(session.To()), states[i - 1].Table);
            QCOMPARE(session.ToTitle(), states[i - 1].Title);
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            QCOMPARE(session.Redo(), states[i].RedoRow);
            QCOMPARE(Text(session.To()), states[i].Table);
            QCOMPARE(session.ToTitle(), states[i].Title);
        }
    }

    // The journal replays onto the opened file to the session's table; a
    // session that recovers it holds that table unsaved and goes on writing
    // it, and Save leaves nothing to recover.
    void journalReplaysToTheTable()
    {
        TTarget target;
        QString expected;
        {
            TTranslationSession session;
            target.Start(session);
            session.LoadTo(target.Translation);
            session.LoadFrom(target.Reference);
            session.SetEntry({0, 1}, QStringLiteral("Lopeta"));
            session.SetEntry({1, 0}, QStringLiteral("Joo"));
            session.Undo();
            session.DeleteOrphants();
            expected = Text(session.To());
            // The session goes as a crash would take it: the journal stays.
        }
        auto left = TRecoveryJournal::LeftBehind(target.Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left.front()->Read();
        QCOMPARE(contents.Header.FileName, QStringLiteral("fi.xml"));
        QVERIFY(contents.Header.FromFile);
        QCOMPARE(contents.Header.FromPath, target.Reference);
        TStrStrings replayed;
        replayed.LoadFromFile(target.Translation);
        ApplyTableChanges(replayed, contents.Changes);
        QCOMPARE(Text(replayed), expected);

        TTranslationSession session;
        target.Start(session);
        QSignalSpy replaced(&session, &TTranslationSession::TableReplaced);
        const auto recovered = session.Recover(std::move(left.front()), contents);
        QCOMPARE(recovered.FirstChange, TRowPos({0, 1}));
        QVERIFY(!recovered.FileGone);
        QCOMPARE(Text(session.To()), expected);
        QCOMPARE(session.From().GetValue(Main, QStringLiteral("Quit")), QStringLiteral("Quit"));
        QCOMPARE(session.FileName(), QStringLiteral("fi.xml"));
        QVERIFY(session.IsModified());
        QCOMPARE(replaced.size(), 2); // the reference, then the translation
        session.SetEntry({1, 1}, QStringLiteral("Peru"));
        QCOMPARE(Journals().size(), 1);
        session.Save(false);
        QVERIFY(Journals().isEmpty());
        TStrStrings saved;
        saved.LoadFromFile(target.Translation);
        QCOMPARE(Text(saved), Text(session.To()));
    }

    // Recovery opens the file that was open again, the one the journal was
    // written over, and saves where that editor would have saved: into the
    // language folder for a file opened from another folder, under the new
    // name of a Save As that failed or was declined.
    void recoveryReopensTheOpenedFile_data()
    {
        QTest::addColumn<QString>("opened");   // in the target's folder
        QTest::addColumn<QString>("saveName"); // as a Save As that did not write leaves it; empty for none
        QTest::addColumn<QString>("saveTo");
        QTest::newRow("opened from another folder") << "elsewhere/fi.xml" << "" << "lang/fi.xml";
        QTest::newRow("Save As failed") << "lang/fi.xml" << "sv.xml" << "lang/sv.xml";
        QTest::newRow("Save As declined over another file") << "lang/fi.xml" << "en.xml" << "lang/en.xml";
    }
    void recoveryReopensTheOpenedFile()
    {
        QFETCH(QString, opened);
        QFETCH(QString, saveName);
        QFETCH(QString, saveTo);
        TTarget target;
        const QString openedPath = target.Dir.filePath(opened);
        QDir(target.Dir.path()).mkpath(QStringLiteral("elsewhere"));
        if (openedPath != target.Translation)
            QVERIFY(QFile::rename(target.Translation, openedPath));
        QString expected;
        {
            TTranslationSession session;
            target.Start(session);
            session.LoadTo(openedPath);
            if (!saveName.isEmpty())
                session.SetFileName(saveName);
            session.SetEntry({0, 1}, QStringLiteral("Lopeta"));
            expected = Text(session.To());
        }
        auto left = TRecoveryJournal::LeftBehind(target.Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left.front()->Read();
        QCOMPARE(contents.Header.Opened(), openedPath);

        TTranslationSession session;
        target.Start(session);
        QVERIFY(!session.Recover(std::move(left.front()), contents).FileGone);
        QCOMPARE(Text(session.To()), expected);
        QCOMPARE(session.File().Path(), openedPath);
        QCOMPARE(session.ToTitle(), QStringLiteral("fi.xml"));
        QCOMPARE(session.FilePath(), target.Dir.filePath(saveTo));
        session.Save(false);
        TStrStrings saved;
        saved.LoadFromFile(target.Dir.filePath(saveTo));
        QCOMPARE(Text(saved), expected);
    }

    // The file deleted behind a session, saved or not: the translation turns
    // unsaved for good (no undo returns to a saved state), and its journal,
    // replayed onto nothing, gives all of it.
    void fileGoneLeavesEverythingInTheJournal_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("saved") << false;
        QTest::newRow("unsaved") << true;
    }
    void fileGoneLeavesEverythingInTheJournal()
    {
        QFETCH(bool, typed);
        TTarget target;
        QString expected;
        {
            TTranslationSession session;
            target.Start(session);
            session.LoadTo(target.Translation);
            if (typed)
                session.SetEntry({0, 1}, QStringLiteral("Lopeta"));
            QVERIFY(QFile::remove(target.Translation));
            QVERIFY(session.File().Gone());
            QSignalSpy clean(&session, &TTranslationSession::CleanChanged);
            session.FileGone();
            QCOMPARE(clean.size(), typed ? 0 : 1);
            QVERIFY(session.IsModified());
            QVERIFY(!session.File().Gone());
            QVERIFY(!session.File().OfferReload());
            if (typed) {
                session.Undo();
                QVERIFY(session.IsModified());
            }
            expected = Text(session.To());
        }
        auto left = TRecoveryJournal::LeftBehind(target.Ini);
        QCOMPARE(left.size(), size_t(1));
        const TJournalContents contents = left.front()->Read();
        QVERIFY(!contents.Header.FromFile);
        QCOMPARE(contents.Header.FilePath, target.Translation);
        TStrStrings replayed;
        ApplyTableChanges(replayed, contents.Changes);
        QCOMPARE(Text(replayed), expected);
    }

    // Modified exactly while the history is away from the saved state, with
    // a journal exactly then; CleanChanged says each change of it.
    void savedStateFollowsTheHistory()
    {
        TTarget target;
        TTranslationSession session;
        target.Start(session);
        QSignalSpy clean(&session, &TTranslationSession::CleanChanged);
        const auto expect = [&](const char* step, bool modified, QList<bool> signalled) {
            QVERIFY2(session.IsModified() == modified, step);
            QVERIFY2(Journals().size() == (modified ? 1 : 0), step);
            QList<bool> got;
            for (const QList<QVariant>& arguments : std::as_const(clean))
                got.append(arguments.at(0).toBool());
            clean.clear();
            QVERIFY2(got == signalled, step);
        };
        session.LoadTo(target.Translation);
        expect("open", false, {});
        session.SetEntry({0, 1}, QStringLiteral("Lopeta"));
        expect("typing", true, {false});
        session.Undo();
        expect("undo to the file", false, {true});
        session.Redo();
        expect("redo", true, {false});
        session.Save(false);
        expect("save", false, {true});
        session.SetEntry({1, 0}, QStringLiteral("Joo"));
        session.Undo();
        session.Undo();
        expect("undo past the saved state", true, {false, true, false});
        session.New();
        expect("new", false, {true});
        session.Undo();
        expect("undo new", true, {false});
        session.DiscardJournal();
        QVERIFY(Journals().isEmpty());
    }

    // Files read ahead on worker threads open as files read when asked for:
    // the same tables or the same errors, a failed read leaving the table as
    // it was; a read ahead of another file is not taken for the one opened.
    // The translation's fingerprint comes from the bytes read.
    void filesReadAheadOpenAsFilesReadThen_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("aheadTranslation");
        QTest::newRow("both") << "lang/fi.xml" << "lang/en.xml" << "lang/fi.xml";
        QTest::newRow("missing translation") << "lang/none.xml" << "lang/en.xml" << "lang/none.xml";
        QTest::newRow("broken reference") << "lang/fi.xml" << "lang/broken.xml" << "lang/fi.xml";
        QTest::newRow("another file read ahead") << "lang/fi.xml" << "lang/en.xml" << "lang/en.xml";
    }
    void filesReadAheadOpenAsFilesReadThen()
    {
        QFETCH(QString, translation);
        QFETCH(QString, reference);
        QFETCH(QString, aheadTranslation);
        TTarget target;
        QFile broken(target.Dir.filePath(QStringLiteral("lang/broken.xml")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<settings><section name=\"Main\"><entry name=\"Quit\">Quit</section></settings>");
        broken.close();
        const auto open = [&](TTranslationSession& session) {
            target.Start(session);
            const QString errors = ErrorOf([&] { session.LoadFrom(target.Dir.filePath(reference)); }) + u'|'
                                   + ErrorOf([&] { session.LoadTo(target.Dir.filePath(translation)); });
            return errors + u'|' + Text(session.From()) + u'|' + Text(session.To());
        };
        TTranslationSession now;
        const QString expected = open(now);
        TTranslationSession ahead;
        ahead.ReadAhead(target.Dir.filePath(aheadTranslation), target.Dir.filePath(reference));
        QCOMPARE(open(ahead), expected);

        if (ahead.File().Path().isEmpty())
            return;
        // The same bytes with a later time are no change; other bytes are.
        QFile file(ahead.File().Path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        QVERIFY(!ahead.File().ChangedOnDisk());
        QVERIFY(file.seek(bytes.indexOf("Otsikko")));
        QVERIFY(file.write("X") == 1);
        file.close();
        QVERIFY(ahead.File().ChangedOnDisk());
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
