// lingrid-tool dump and write, run as the real program.
#include "TChildSetup.h"
#include "TToolRun.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// Joins the LINGRID_FIXTURES macro and the name with no separator, so the macro has to end in a
// path separator.
QString Fixture(const char* name)
{
    return QStringLiteral(LINGRID_FIXTURES) + QLatin1String(name);
}

// JSON written with ' for ", to keep the tables readable.
QByteArray Json(const char* text)
{
    // Every ' becomes ", including ones inside strings, so a table text cannot hold a literal
    // apostrophe; \\' in a table becomes an escaped quote in the JSON.
    return QByteArray(text).replace('\'', '"');
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same to callers.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// JSON of one section with count entries of about 100 bytes each, as dump prints it.
QByteArray EntriesJson(int count)
{
    // For count 2 this builds [{"name":"A","entries":[["e0","x…x"],["e1","x…x"]]}] with 80 x's per
    // text, which is about 90 bytes an entry.
    QByteArray json("[{\"name\":\"A\",\"entries\":[");
    for (int i = 0; i < count; ++i)
        json += (i ? ",[\"e" : "[\"e") + QByteArray::number(i) + "\",\"" + QByteArray(80, 'x') + "\"]";
    return json + "]}]";
}

// lingrid-tool run with its address space limited to bytes.
TToolRun RunToolInAddressSpace(const QStringList& args, rlim_t bytes)
{
    // The lambda sets the soft and hard RLIMIT_AS to the same value, so the limit cannot be raised
    // again afterwards.
    return RunTool(args, {}, {}, [bytes] {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    });
}

} // namespace

// Each test starts lingrid-tool as a separate process and checks its stdout, stderr and exit code.
// Exit code 0 means success, 1 a failed load or save, and 2 a usage error.
class TestFileTool : public QObject {
    Q_OBJECT
private slots:
    // A usage error prints only the usage line and leaves stdout empty. A load that fails still
    // prints a JSON array: "[]" when nothing loaded, or the sections read before the failure.
    void dump_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("file") << QStringList{Fixture("merge-sections.xml")} << 0
                              << Json("[{'name':'Main','entries':[['A','one'],['b','2'],['c','3']]},"
                                      "{'name':'Other','entries':[['o','0']]}]" "\n")
                              << QByteArray();
        QTest::newRow("keep empty") << QStringList{"--keep-empty", Fixture("empty-entries.xml")} << 0
                                    << Json("[{'name':'A','entries':[['x',''],['y',''],['z','3']]},"
                                            "{'name':'Blank','entries':[['e','']]}]" "\n")
                                    << QByteArray();
        // The first two sections are printed and the failing third is not, followed by
        // file:line:column and the conversion message, with exit code 1.
        QTest::newRow("failed load prints what was stored")
            << QStringList{Fixture("third-section-fails.xml")} << 1
            << Json("[{'name':'One','entries':[['a','1']]},{'name':'Two','entries':[['b','2']]}]" "\n")
            << (Fixture("third-section-fails.xml").toUtf8()
                + ":4:3: Could not convert variant of type (Null) into type (OleStr)\n");
        QTest::newRow("U+FEFF leading names and texts kept")
            << QStringList{Fixture("bom-in-names.xml")} << 0
            << Json("[{'name':'\xEF\xBB\xBFS','entries':[['Name','first'],['\xEF\xBB\xBFName','\xEF\xBB\xBF" "2nd'],"
                    "['raw','\xEF\xBB\xBF\xEF\xBB\xBFr']]}]" "\n")
            << QByteArray();
        QTest::newRow("parse error") << QStringList{Fixture("missing-end-tag.xml")} << 1 << QByteArray("[]\n")
                                     << Fixture("missing-end-tag.xml").toUtf8() + ":3:40: mismatched tag\n";
        QTest::newRow("missing file") << QStringList{Fixture("no-such-file.xml")} << 1 << QByteArray("[]\n")
                                      << Fixture("no-such-file.xml").toUtf8() + ": No such file or directory\n";
        QTest::newRow("no file") << QStringList{} << 2 << QByteArray()
                                 << QByteArray("Usage: lingrid-tool dump [--keep-empty] FILE\n");
        QTest::newRow("two files") << QStringList{"a.xml", "b.xml"} << 2 << QByteArray()
                                   << QByteArray("Usage: lingrid-tool dump [--keep-empty] FILE\n");
        QTest::newRow("unknown option") << QStringList{"--keep", "a.xml"} << 2 << QByteArray()
                                        << QByteArray("Usage: lingrid-tool dump [--keep-empty] FILE\n");
    }
    // Err is compared first so that a failed run shows the tool's message instead of a bare output
    // mismatch.
    void dump()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const TToolRun run = RunTool(QStringList{"dump"} + args);
        QCOMPARE(run.Err, err);
        QCOMPARE(run.Out, out);
        QCOMPARE(run.ExitCode, exitCode);
    }

    void writeThenDumpGivesTheInputBack()
    {
        // The input covers an escaped quote, CR LF, a text that is only a space, an empty text
        // kept by --keep-empty, XML markup characters, a character outside the BMP, and U+FEFF at
        // the start, inside and at the end of names and texts. dump must reproduce it byte for
        // byte, including the compact layout and the trailing newline.
        const QByteArray json = Json(
            "[{'name':'Main','entries':[['Title','File'],['Quit','Ex\\'it\\r\\n'],['blank',' ']]},"
            "{'name':'Empty kept','entries':[['e','']]},{'name':'<&>','entries':[['ü','𝄞']]},"
            "{'name':'\xEF\xBB\xBFS','entries':[['\xEF\xBB\xBFn','\xEF\xBB\xBF\xEF\xBB\xBFv\xEF\xBB\xBF']]}]\n");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        // --keep-empty is passed to both write and dump so that the section 'Empty kept' with its
        // empty text survives both steps.
        const TToolRun write = RunTool({"write", "--keep-empty", out}, json);
        QCOMPARE(write.Err, QByteArray());
        QCOMPARE(write.ExitCode, 0);
        const TToolRun dump = RunTool({"dump", "--keep-empty", out});
        QCOMPARE(dump.Out, json);
        QCOMPARE(dump.ExitCode, 0);
    }

    void writeRejectsBadInput_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("err");
        // Only the prefix is fixed for these two rows, because the parser's wording after the
        // colon is not checked.
        QTest::newRow("not JSON") << QByteArray("[{") << QByteArray("input is not JSON: ");
        QTest::newRow("empty input") << QByteArray() << QByteArray("input is not JSON: ");
        QTest::newRow("U+FEFF outside a string")
            << QByteArray("[\xEF\xBB\xBF{}]") << QByteArray("input is not JSON: illegal number at offset 1\n");
        // The offset counts bytes and the U+FEFF in the name takes three of them, so the x after
        // the closing bracket and the space sits at offset 30.
        QTest::newRow("offset after a U+FEFF in a string")
            << Json("[{'name':'\xEF\xBB\xBF','entries':[]}] x")
            << QByteArray("input is not JSON: garbage at the end of the document at offset 30\n");
        QTest::newRow("object") << Json("{'name':'A','entries':[]}")
                                << QByteArray("invalid input: the input must be an array of sections");
        QTest::newRow("section not an object") << Json("[['A']]")
                                               << QByteArray("invalid input: section 1 must be an object");
        // A name of the wrong type and a missing entries array give the same message as a section
        // that is not an object, because the section's shape is checked as a whole.
        QTest::newRow("number as name") << Json("[{'name':1,'entries':[]}]")
                                        << QByteArray("invalid input: section 1 must be an object");
        QTest::newRow("entries missing") << Json("[{'name':'A'}]")
                                         << QByteArray("invalid input: section 1 must be an object");
        // Sections and entries are numbered from 1 in messages, and a later section is checked
        // even after an earlier one passed.
        QTest::newRow("single-item entry") << Json("[{'name':'A','entries':[['x','1']]},"
                                                   "{'name':'B','entries':[['x','1'],['y']]}]")
                                           << QByteArray("invalid input: entry 2 of section 2 must be a pair");
        QTest::newRow("unwritable character")
            << Json("[{'name':'A','entries':[['x','a\\u0001']]}]")
            << QByteArray("Cannot save entry \"x\" of section \"A\": its text contains the character U+0001");
        QTest::newRow("lone surrogate") << Json("[{'name':'\\ud800','entries':[['x','1']]}]")
                                        << QByteArray("Cannot save section \"\xEF\xBF\xBD\": its name contains "
                                                      "the character U+D800");
    }
    void writeRejectsBadInput()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        const TToolRun run = RunTool({"write", out}, input);
        // Only the start of the message is compared, so the text after it may vary. The whole
        // stderr is shown on failure.
        QVERIFY2(run.Err.startsWith("lingrid-tool: " + err), run.Err.constData());
        QCOMPARE(run.ExitCode, 1);
        // A rejected input must not leave even an empty output file behind.
        QVERIFY(!QFile::exists(out));
    }

    // A failed write says why, in the system's words.
    void writeFailureNamesTheCause_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        QTest::newRow("full disk") << "full" << "Cannot write file \"%1\": No space left on device";
        QTest::newRow("read-only file system") << "read-only" << "Cannot write file \"%1\": Read-only file system";
        QTest::newRow("new file, read-only file system")
            << "read-only new" << "Cannot create file \"%1\": Read-only file system";
        QTest::newRow("no permission") << "no permission" << "Cannot write file \"%1\": Permission denied";
    }
    void writeFailureNamesTheCause()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        // The names are encoded before the child setup runs, so the setup lambdas only use byte
        // strings that already exist.
        const QByteArray dirName = QFile::encodeName(dir.path());
        const QByteArray outName = QFile::encodeName(out);
        std::function<void()> childSetup;
        if (setup == QLatin1String("full")) {
            // A 32 KiB tmpfs is far smaller than the roughly 190 KB that EntriesJson(2000)
            // produces, so the save runs out of space.
            childSetup = [&] { MountTmpfs(dirName.constData(), "size=32k"); };
        } else if (setup.startsWith(QLatin1String("read-only"))) {
            const bool existing = !setup.endsWith(QLatin1String("new"));
            // The capture by reference is valid because the lambda is only used inside the RunTool
            // call below, while dirName and outName still exist.
            childSetup = [&, existing] {
                MountTmpfs(dirName.constData(), "size=1m");
                // In the existing-file case an empty out.xml is created before the remount. If
                // open fails and returns -1, close also fails, so both failures lead to
                // CannotSetUp.
                if (existing && ::close(::open(outName.constData(), O_WRONLY | O_CREAT, 0666)) != 0)
                    ::_exit(CannotSetUp);
                // Remounting read-only after the file exists gives the "Cannot write" case;
                // without the file the tool fails when creating it, which gives "Cannot create".
                if (::mount(nullptr, dirName.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    ::_exit(CannotSetUp);
            };
        } else {
            // Owner rwx and others r-x on the folder; the read-only file inside then carries the
            // permission error.
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadOther));
            // The child drops root before running the tool, because root would ignore the
            // read-only mode and the write would succeed.
            childSetup = DropRoot;
        }
        const TToolRun run = RunTool({"write", out}, EntriesJson(2000), {}, childSetup);
        // CannotSetUp is checked before any output, so a machine without mount or user rights
        // skips the test rather than failing it.
        if (run.ExitCode == CannotSetUp)
            QSKIP("this machine cannot give the process its own file system or user");
        QCOMPARE(run.Err, "lingrid-tool: " + error.arg(out).toUtf8() + '\n');
        QCOMPARE(run.ExitCode, 1);
        // In this case the refused write must leave the old contents in place.
        if (setup == QLatin1String("no permission"))
            QCOMPARE(ReadAll(out), QByteArray("old"));
    }

    // A writable file in a folder that is not: written in place, as no file can be made beside it.
    void writeIntoUnwritableFolder_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << true;
        QTest::newRow("new file") << false;
    }
    void writeIntoUnwritableFolder()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        // The folder gets read and search rights for everyone but no write right, so no file can
        // be created beside out.xml.
        const QFile::Permissions readAndSearch = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                 | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
        // The file itself is read-write for owner, group and others, so the tool can write it even
        // after dropping root.
        const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                             | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        if (exists) {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old contents are longer than the new ones, so a write in place must also
            // truncate; the dump below would fail on leftover o's.
            old.write(QByteArray(300000, 'o')); // longer than the new text
            old.close();
            QVERIFY(old.setPermissions(readWrite));
        }
        QVERIFY(QFile::setPermissions(dir.path(), readAndSearch));
        // A state folder the user the tool runs as can write, for the copy of the old contents.
        QTemporaryDir state;
        // The state folder is writable and searchable for every user, so the tool can keep its
        // copy there after DropRoot.
        QVERIFY(QFile::setPermissions(state.path(), readWrite | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        const TToolRun run =
            RunTool({"write", out}, EntriesJson(3), {{QStringLiteral("XDG_STATE_HOME"), state.path()}}, DropRoot);
        // Owner write is given back before any check can return early, so QTemporaryDir can still
        // remove the folder.
        QVERIFY(QFile::setPermissions(dir.path(), readAndSearch | QFile::WriteOwner));
        if (run.ExitCode == CannotSetUp)
            QSKIP("this machine cannot run a process as another user");
        if (exists) {
            QCOMPARE(run.Err, QByteArray());
            QCOMPARE(run.ExitCode, 0);
            QCOMPARE(RunTool({"dump", out}).Out, EntriesJson(3) + '\n');
            const QFile::Permissions userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
            // The user bits are masked off because they depend on which user runs the test. The
            // rest must still equal readWrite, so writing in place keeps the file's mode.
            QCOMPARE(QFile::permissions(out) & ~userBits, readWrite);
        } else {
            QCOMPARE(run.Err, "lingrid-tool: Cannot create file \"" + out.toUtf8() + "\": Permission denied\n");
            QCOMPARE(run.ExitCode, 1);
        }
        // After the run the folder holds out.xml only when it existed before, with no leftover or
        // hidden temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 exists ? QStringList{"out.xml"} : QStringList{});
    }

    // A name that is not valid UTF-8 cannot be given back byte for byte: it is
    // refused, never turned into another name.
    void argumentThatIsNotUtf8IsRefused()
    {
        QTemporaryDir dir;
        // The 0xff byte makes the name invalid UTF-8, so it is built as raw bytes.
        const QByteArray bad = QFile::encodeName(dir.path()) + "/bad\xff.xml";
        // execl hands the raw bytes to the tool as its argument, which a QString argument list
        // could not carry unchanged.
        const TToolRun run = RunTool({}, Json("[{'name':'A','entries':[['x','1']]}]"), {}, [&bad] {
            ::execl(LINGRID_TOOL, "lingrid-tool", "write", bad.constData(), static_cast<char*>(nullptr));
        });
        QCOMPARE(run.Err, "lingrid-tool: the argument \"" + QFile::decodeName(bad).toUtf8()
                              + "\" is not valid UTF-8, the encoding of file names here; a file of that name "
                                "cannot be used\n");
        QCOMPARE(run.ExitCode, 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A save written in place (the file has another name) and killed while it
    // writes: the next load finds the old contents or the new ones whole.
    void killedInPlaceSaveIsUndone()
    {
        // Its own state folder: a run stopped half-way must not leave copies for the next one.
        QTemporaryDir state;
        // The old value is saved and the qScopeGuard restores it, even when a failed check leaves
        // the function early.
        const QByteArray sharedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const auto restoreState = qScopeGuard([&] { qputenv("XDG_STATE_HOME", sharedState); });
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        // Large enough that the write is still going when the change shows.
        const QByteArray oldJson = EntriesJson(200000);
        // The new JSON has the same length as the old, with only each x turned into y.
        const QByteArray newJson = QByteArray(oldJson).replace('x', 'y');
        QCOMPARE(RunTool({"write", out}, oldJson).ExitCode, 0);
        // The hard link gives the file a second name, which leads to the write in place that the
        // test is about.
        QCOMPARE(::link(QFile::encodeName(out).constData(), QFile::encodeName(dir.filePath("other.xml")).constData()),
                 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        constexpr off_t Watched = 4096;
        // Offset 4096 lies well inside the file, and the 64 bytes there change as soon as the new
        // text reaches them.
        const QByteArray watched = ReadAll(out).mid(Watched, 64);
        const auto changed = [&] {
            char now[64];
            // pread reads through the handle opened before the runs, so it sees the inode that
            // both names share. A short read, as after truncation, also counts as changed.
            return ::pread(file.handle(), now, sizeof now, Watched) != 64 || QByteArray(now, 64) != watched;
        };
        int killed = 0;
        for (int round = 0; round < 3; ++round) {
            QProcess tool;
            tool.start(QStringLiteral(LINGRID_TOOL), {"write", out});
            tool.write(newJson);
            tool.closeWriteChannel();
            // Killed as soon as the new contents begin to show.
            while (!tool.waitForFinished(0)) {
                if (changed()) {
                    ::kill(pid_t(tool.processId()), SIGKILL);
                    ++killed;
                    break;
                }
            }
            tool.waitForFinished(-1);
            const TToolRun dump = RunTool({"dump", out});
            QCOMPARE(dump.ExitCode, 0);
            // After the kill, the load must give back either the old or the new contents whole,
            // never a mix.
            QVERIFY2(dump.Out == oldJson + '\n' || dump.Out == newJson + '\n', "the file is torn");
            // The old contents are written back, so every round starts from the same file.
            QCOMPARE(RunTool({"write", out}, oldJson).ExitCode, 0);
        }
        // At least one of the three rounds must have been killed mid-write; otherwise nothing
        // about recovery was tested.
        QVERIFY(killed > 0);
        const QString copies = state.filePath(QStringLiteral("lingrid/unfinished-saves"));
        QCOMPARE(QDir(copies).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"other.xml", "out.xml"}));
    }

    // A leading U+FEFF is part of a file name or text given on the command line.
    void argumentsKeepLeadingByteOrderMark()
    {
        const QString name = QStringLiteral("\uFEFFnamed.xml");
        // expand must print the argument back with U+FEFF still in front.
        const TToolRun expand = RunTool({"expand", name});
        QCOMPARE(expand.Out, name.toUtf8() + '\n');
        QCOMPARE(expand.ExitCode, 0);

        QTemporaryDir dir;
        QVERIFY(QFile::copy(Fixture("merge-sections.xml"), dir.filePath(name)));
        const QString previous = QDir::currentPath();
        // dump and write run with the temporary folder as the current directory, so the name is
        // passed as given, with U+FEFF first.
        QVERIFY(QDir::setCurrent(dir.path()));
        const TToolRun dump = RunTool({"dump", name});
        const TToolRun write = RunTool({"write", name}, Json("[{'name':'A','entries':[['x','1']]}]"));
        // The old current directory is restored before any QCOMPARE, since a failed check returns
        // at once and would leave the process in the wrong folder.
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(dump.Err, QByteArray());
        QVERIFY(dump.Out.startsWith(Json("[{'name':'Main','entries':[['A','one']")));
        QCOMPARE(write.ExitCode, 0);
        // Only the name with U+FEFF exists afterwards, so write did not save to a name with the
        // mark dropped.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }

    // Loading and printing a file larger than the memory left end with a
    // message, never an abort: tried under a few limits of the address space,
    // from the least the tool starts in.
    void outOfMemoryIsReported()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than any limit here");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.xml"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<settings><section name=\"Main\">");
            // 150000 entries make a file of several megabytes, which is large in memory once
            // loaded.
            for (int i = 0; i < 150000; ++i)
                file.write("<entry name=\"Item" + QByteArray::number(i) + "\">Some text " + QByteArray::number(i)
                           + "</entry>");
            file.write("</section></settings>");
        }
        // Step is 16 MiB, and the search stops at 64 steps, which is 1 GiB.
        constexpr rlim_t Step = 16 << 20;
        rlim_t least = Step;
        // This finds the smallest limit, in steps of 16 MiB, at which the small compact.xml still
        // dumps. If none up to 1 GiB works, least ends at 1 GiB.
        while (least < 64 * Step && RunToolInAddressSpace({"dump", Fixture("compact.xml")}, least).ExitCode != 0)
            least += Step;
        int reported = 0;
        // The large file is tried at least, and at 32, 64, 128 and 256 MiB above it.
        for (const rlim_t extra : {rlim_t(0), 2 * Step, 4 * Step, 8 * Step, 16 * Step}) {
            const TToolRun run = RunToolInAddressSpace({"dump", path}, least + extra);
            // Under a limit with enough room the dump succeeds, and only the start of its output
            // is checked.
            if (run.ExitCode == 0) {
                QVERIFY(run.Out.startsWith(Json("[{'name':'Main','entries':[['Item0','Some text 0']")));
                continue;
            }
            QCOMPARE(run.Err, "lingrid-tool: Not enough memory to load " + path.toUtf8() + '\n');
            // When memory runs out, stdout is "[]" or empty, and the error message is exact.
            QVERIFY2(run.Out == "[]\n" || run.Out.isEmpty(), run.Out.left(80).constData());
            QCOMPARE(run.ExitCode, 1);
            ++reported;
        }
        // At least one of the limits has to produce the message; otherwise the file never ran
        // short of memory.
        QVERIFY(reported > 0);
    }

    // copy loads and saves in one run; a file that does not load leaves OUT as it was.
    void copy_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("dumped"); // OUT afterwards
        QTest::newRow("merged sections") << QStringList{} << Fixture("merge-sections.xml") << 0 << QByteArray()
                                         << Json("[{'name':'Main','entries':[['A','one'],['b','2'],['c','3']]},"
                                                 "{'name':'Other','entries':[['o','0']]}]" "\n");
        QTest::newRow("keep empty") << QStringList{"--keep-empty"} << Fixture("empty-entries.xml") << 0 << QByteArray()
                                    << Json("[{'name':'A','entries':[['x',''],['y',''],['z','3']]},"
                                            "{'name':'Blank','entries':[['e','']]}]" "\n");
        QTest::newRow("parse error") << QStringList{} << Fixture("missing-end-tag.xml") << 1
                                     << Fixture("missing-end-tag.xml").toUtf8() + ":3:40: mismatched tag"
                                     << Json("[{'name':'Kept','entries':[['old','1']]}]\n");
        QTest::newRow("no such file") << QStringList{} << QStringLiteral("/nonexistent/in.xml") << 1
                                      << QByteArray("/nonexistent/in.xml: No such file or directory\n")
                                      << Json("[{'name':'Kept','entries':[['old','1']]}]\n");
    }
    void copy()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, in);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, dumped);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        // OUT is filled with a known section first, so a failed copy can be seen to have left it
        // unchanged.
        QCOMPARE(RunTool({"write", out}, Json("[{'name':'Kept','entries':[['old','1']]}]")).ExitCode, 0);
        const TToolRun run = RunTool(QStringList{"copy"} + options + QStringList{in, out});
        QVERIFY2(run.Err.startsWith(err), run.Err.constData());
        // Together with the prefix check, this requires stderr to be empty exactly when no error
        // is expected.
        QCOMPARE(run.Err.isEmpty(), err.isEmpty());
        QCOMPARE(run.ExitCode, exitCode);
        QCOMPARE(RunTool({"dump", "--keep-empty", out}).Out, dumped);
    }

    void copyUsage()
    {
        // A missing OUT, an unknown option and a third file name are all usage errors.
        for (const QStringList& args : {QStringList{"copy", "in.xml"}, QStringList{"copy", "--x", "a", "b"},
                                        QStringList{"copy", "a", "b", "c"}}) {
            const TToolRun run = RunTool(args);
            QCOMPARE(run.ExitCode, 2);
            QCOMPARE(run.Err, QByteArray("Usage: lingrid-tool copy [--keep-empty] IN OUT\n"));
        }
    }

    void writeUsage()
    {
        for (const QStringList& args : {QStringList{"write"}, QStringList{"write", "--x", "o.xml"}}) {
            const TToolRun run = RunTool(args);
            QCOMPARE(run.ExitCode, 2);
            QCOMPARE(run.Err, QByteArray("Usage: lingrid-tool write [--keep-empty] OUT < JSON\n"));
        }
    }

    // Every command of --help is in the README's list too.
    void helpListsCommands()
    {
        const TToolRun run = RunTool({"--help"});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.contains("dump [--keep-empty] FILE"));
        QVERIFY(run.Out.contains("write [--keep-empty] OUT"));
        QVERIFY(run.Out.contains("copy [--keep-empty] IN OUT"));
        const QByteArray readme = ReadAll(QStringLiteral(LINGRID_README));
        // Only the text from "Commands:" on is searched, so lines above it are not counted.
        const QByteArray commands = run.Out.mid(run.Out.indexOf("Commands:\n"));
        // A command is a line starting with two spaces, a lowercase word and a space. The README
        // must have the same word after "    lingrid-tool " and a space.
        static const QRegularExpression command(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
        int listed = 0;
        for (const QRegularExpressionMatch& m : command.globalMatch(QString::fromUtf8(commands))) {
            ++listed;
            QVERIFY2(readme.contains("    lingrid-tool " + m.captured(1).toUtf8() + ' '), qPrintable(m.captured(1)));
        }
        // The count is fixed, so adding or removing a command from the help breaks this test until
        // it is updated.
        QCOMPARE(listed, 18);
    }

    void version()
    {
        const TToolRun run = RunTool({"--version"});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, QByteArray("lingrid-tool 0.1.0.1\n"));
        QVERIFY(run.Err.isEmpty());
    }

    // Random bytes, and random damage to a good file and good JSON: an answer, never a crash.
    void garbageNeverCrashes()
    {
        // The fixed seed 7 makes every run produce the same damage, so a failure can be repeated.
        QRandomGenerator random(7);
        const QByteArray goodFile = ReadAll(Fixture("compact.xml"));
        const QByteArray goodJson = Json("[{'name':'A','entries':[['x','1'],['y','2']]}]");
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.xml"));
        const QString out = dir.filePath(QStringLiteral("out.xml"));
        for (int round = 0; round < 24; ++round) {
            // In every third round the input is replaced by 1 to 599 mostly random bytes. In the
            // other rounds four bytes at random positions get random values.
            auto damaged = [&](QByteArray bytes) {
                if (round % 3 == 0) {
                    bytes.resize(random.bounded(1, 600));
                    // fillRange writes whole 32-bit words, size/4 of them, so up to three trailing
                    // bytes are not filled by it.
                    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
                } else {
                    for (int n = 0; n < 4; ++n)
                        bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                }
                return bytes;
            };
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged(goodFile));
            file.close();
            const TToolRun dump = RunTool({"dump", in});
            // Damaged input may load or fail, but only exit codes 0 and 1 are allowed, and stdout
            // always starts a JSON array.
            QVERIFY2(dump.ExitCode == 0 || dump.ExitCode == 1, dump.Err.constData());
            QVERIFY(dump.Out.startsWith('['));
            const TToolRun write = RunTool({"write", out}, damaged(goodJson));
            QVERIFY2(write.ExitCode == 0 || write.ExitCode == 1, write.Err.constData());
            // write must print an error exactly when it fails.
            QCOMPARE(write.Err.isEmpty(), write.ExitCode == 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestFileTool)
#include "test_file_tool.moc"
