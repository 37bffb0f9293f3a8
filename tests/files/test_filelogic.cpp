/*
 * Tests file-related helpers. They cover counting and deleting entries of a translation table that
 * have no counterpart in a globalized table, replacing file extensions, and building translation
 * file paths and filters. They also check whether a file exists and whether the current user may
 * write a path. Tables are built from and compared as text of the form
 * "Section:name=value,…;Section:…" through FillTable and TableText.
 */
#include "TChildSetup.h"
#include "TableText.h"
#include "data/UOrphans.h"
#include "settings/UStrings.h"
#include "storage/UFileNames.h"

#include <QtTest>
#include <ranges>
#include <sys/stat.h>
#include <sys/wait.h>

class TestFileLogic : public QObject {
    Q_OBJECT
private slots:
    // Names match regardless of case, so "Title" is kept because of "title" and "QUIT" because of
    // "Quit". A section unknown to the globalized table goes as a whole, and its entries add to
    // the count: in the first row, Gone plus Old's three entries make 4. An unknown section with
    // no entries goes without adding to the count, while a known section stays even when emptied.
    void deleteOrphants_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("globalized");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("after");
        const QString glob = QStringLiteral("Main:title=,Quit=;Misc:x=,y=,z=");
        QTest::newRow("main, old and misc") << "Main:Title=T,Gone=G;Old:a=1,b=2,c=3;Misc:x=X,Y=Y" << glob << 4
                                            << "Main:Title=T;Misc:x=X,Y=Y";
        QTest::newRow("nothing orphaned") << "Misc:z=Z;Main:QUIT=Q" << glob << 0 << "Misc:z=Z;Main:QUIT=Q";
        QTest::newRow("unknown empty section only") << "Main:Quit=Q;Empty:" << glob << 0 << "Main:Quit=Q";
        // A, B and C are all unknown, so their 1, 2 and 1 entries make 4, and nothing remains.
        QTest::newRow("all sections unknown") << "A:a=1;B:b=1,c=2;C:d=1" << glob << 4 << "";
        QTest::newRow("known section emptied stays") << "Misc:w=1,v=2" << glob << 2 << "Misc:";
        QTest::newRow("adjacent orphans in one section") << "Main:a=1,b=2,Quit=Q,c=3" << glob << 3 << "Main:Quit=Q";
        QTest::newRow("empty to-table") << "" << glob << 0 << "";
        // With an empty globalized table every section is unknown, so both entries count and the
        // table ends empty.
        QTest::newRow("empty globalized table") << "Main:Quit=Q;Misc:x=X" << "" << 2 << "";
        // Entries after the first orphan keep their order, and "x=a=b" shows that a value may
        // itself contain '='.
        QTest::newRow("kept entries after orphans, in order") << "Misc:a=1,z=Z,b=2,c=3,x=a=b,d=4,y=Y" << glob << 4
                                                              << "Misc:z=Z,x=a=b,y=Y";
        QTest::newRow("names repeating") << "Misc:a=1,x=1,X=2,b=2,x=3" << glob << 2 << "Misc:x=1,X=2,x=3";
    }

    // Entries without a name, or with the empty one, that the globalized
    // table knows by the empty name, stay as they are.
    void deleteOrphantsKeepsEmptyNames()
    {
        TStrStrings toTable;
        TStrStrings globalizedTable;
        globalizedTable.KeepEmpty = true;
        FillTable(toTable, QStringLiteral("Main:Gone=G,Plain,=E,Quit=Q,Old=O"));
        FillTable(globalizedTable, QStringLiteral("Main:=,Quit="));
        QCOMPARE(DeleteOrphants(toTable, globalizedTable), 2);
        QCOMPARE(TableText(toTable), QStringLiteral("Main:=,=,Quit=Q"));
        // Looking up the empty name returns E from "=E", not the nameless Plain entry listed
        // before it.
        QCOMPARE(toTable.GetValue(QStringLiteral("Main"), QString()), QStringLiteral("E"));
    }
    void deleteOrphants()
    {
        QFETCH(QString, to);
        QFETCH(QString, globalized);
        QFETCH(int, count);
        QFETCH(QString, after);
        TStrStrings toTable;
        TStrStrings globalizedTable;
        globalizedTable.KeepEmpty = true;
        FillTable(toTable, to);
        FillTable(globalizedTable, globalized);
        const QString globalizedBefore = TableText(globalizedTable);
        const QString toBefore = TableText(toTable);

        // Counting leaves the table unchanged, and deleting removes exactly the counted entries
        // without touching the globalized table.
        QCOMPARE(CountOrphants(toTable, globalizedTable), count);
        QCOMPARE(TableText(toTable), toBefore);
        QCOMPARE(DeleteOrphants(toTable, globalizedTable), count);
        QCOMPARE(TableText(toTable), after);
        QCOMPARE(TableText(globalizedTable), globalizedBefore);
        // Lookups by name find what a scan from the start finds.
        for (int s = 0; s < toTable.SectionCount(); ++s) {
            const TEntryList& entries = toTable.EntriesAt(s);
            for (int i = 0; i < entries.Count(); ++i) {
                int first = 0;
                // Scans for the earliest entry whose name matches entry i, including repeats that
                // differ only in case.
                while (!NamesMatch(entries.NameAt(first), entries.NameAt(i)))
                    ++first;
                // Empty names are not looked up.
                if (!entries.NameAt(i).isEmpty())
                    QCOMPARE(entries.FindEntry(entries.NameAt(i)), first);
            }
        }
    }

    // Only the text after the last dot of the final name part is replaced. Dots before a '\\', '/'
    // or ':' belong to a folder and are ignored, a trailing dot is dropped, and an empty extension
    // just strips the old one.
    void replaceExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("none") << "fr" << ".xml" << "fr.xml";
        QTest::newRow("other") << "fr.txt" << ".xml" << "fr.xml";
        QTest::newRow("last dot only") << "my.lang" << ".xml" << "my.xml";
        QTest::newRow("two dots") << "de.old.txt" << ".xml" << "de.old.xml";
        QTest::newRow("trailing dot") << "fr." << ".xml" << "fr.xml";
        QTest::newRow("dot in folder, backslash") << "a.b\\fr" << ".xml" << "a.b\\fr.xml";
        QTest::newRow("dot in folder, slash") << "a.b/fr" << ".xml" << "a.b/fr.xml";
        QTest::newRow("dot before colon") << "a.b:fr" << ".xml" << "a.b:fr.xml";
        QTest::newRow("blanks kept") << "  " << ".xml" << "  .xml";
        QTest::newRow("empty extension") << "fr.txt" << "" << "fr";
        QTest::newRow("same extension") << "fr.xml" << ".xml" << "fr.xml";
    }
    void replaceExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, replaced);
        QCOMPARE(ReplaceExtension(name, extension), replaced);
    }

    // The folder is prefixed as given, with no separator added. "{app}" becomes the application
    // folder set in the test, backslashes become slashes, and the file's own extension is replaced
    // by the one passed.
    void translationFilePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path");
        QTest::newRow("trailing slash") << "/data/lang/" << "fr" << "/data/lang/fr.xml";
        QTest::newRow("no separator inserted") << "/data/lang" << "fr" << "/data/langfr.xml";
        QTest::newRow("windows separators") << "{app}\\Lang\\" << "de.txt" << "/opt/lg/Lang/de.xml";
        QTest::newRow("empty folder") << "" << "fr" << "fr.xml";
    }
    void translationFilePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        SetAppFolderForTesting(QStringLiteral("/opt/lg/"));
        QCOMPARE(TranslationFilePath(folder, fileName, QStringLiteral(".xml")), path);
        // Resets the application folder so other tests do not see "/opt/lg/".
        SetAppFolderForTesting({});
    }

    // Only an existing file counts. A folder or an empty path does not.
    void fileExists()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("de.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(FileExists(file.fileName()));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("fr.xml"))));
        QVERIFY(!FileExists(dir.path()));
        QVERIFY(!FileExists(QString()));
    }

    // What a user without permissions may write: a folder that takes no new
    // files still lets a writable file in it be overwritten in place. Run as
    // a user whom permissions bind (nobody in place of root).
    void mayWrite()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray top = QFile::encodeName(dir.path());
        // Makes the top folder traversable, so the unprivileged child can reach every case.
        QCOMPARE(::chmod(top.constData(), 0755), 0);
        // name, mode (0 for none), whether it may be written; folders end in '/'.
        const QList<std::tuple<QString, int, bool>> cases{
            {"open/", 0755, true},         {"open/new.xml", 0, true},
            {"shut/", 0555, false},        {"shut/new.xml", 0, false},
            {"shut/mine.xml", 0644, true}, {"shut/theirs.xml", 0444, false},
            {"missing/new.xml", 0, true},
        };
        // Cases with mode 0 are not created. Folders start as 0700 and receive their listed mode
        // afterwards.
        for (const auto& [name, mode, writable] : cases) {
            if (mode == 0)
                continue;
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            if (name.endsWith(u'/'))
                QCOMPARE(::mkdir(path.constData(), 0700), 0);
            else
                QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
            // Hands each created path to uid and gid 65534. A failing chown is accepted only when
            // the test is not running as root.
            QCOMPARE(::chown(path.constData(), 65534, 65534) == 0 || ::geteuid() != 0, true);
        }
        // The modes last: a shut folder takes no new files, root's included.
        for (const auto& [name, mode, writable] : std::views::reverse(cases))
            if (mode != 0)
                QCOMPARE(::chmod(QFile::encodeName(dir.filePath(name)).constData(), mode_t(mode)), 0);
        // Only the forked child drops root, so the parent keeps its rights for cleanup. The child
        // exits with one plus the index of the last case answered wrongly, or 0 if all were right.
        const pid_t pid = ::fork();
        if (pid == 0) {
            DropRoot();
            int wrong = 0;
            for (int i = 0; i < cases.size(); ++i)
                if (MayWrite(dir.filePath(std::get<0>(cases[i]))) != std::get<2>(cases[i]))
                    wrong = i + 1;
            ::_exit(wrong);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reopens "shut" before any check can end the test, so the temporary folder can still be
        // removed.
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("shut"))).constData(), 0755), 0);
        QVERIFY(WIFEXITED(status));
        // An exit status of CannotSetUp means the child could not take on the other user.
        if (WEXITSTATUS(status) == CannotSetUp)
            QSKIP("this machine cannot run a process as another user");
        // Maps the exit status back to the failing case name, for example status 4 to
        // "shut/new.xml".
        QVERIFY2(WEXITSTATUS(status) == 0, qPrintable(std::get<0>(cases.value(WEXITSTATUS(status) - 1))));
    }

    void translationFilter()
    {
        // The filter text wraps the extension in "*" and parentheses after the label "Translation
        // files".
        QCOMPARE(TranslationFilter(QStringLiteral(".xml")), QStringLiteral("Translation files (*.xml)"));
    }
};

QTEST_GUILESS_MAIN(TestFileLogic)
#include "test_filelogic.moc"
