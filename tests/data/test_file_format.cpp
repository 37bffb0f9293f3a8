/*
 * Tests how TStrStrings loads and saves language files: exact tables and messages from fixture
 * files, where errors are placed, large files that load whole or not at all, pipes, and the exact
 * bytes the writer produces. The helpers Load and SaveEntries turn an ELingridError into its
 * message, so rows compare strings, and TableText gives a one-line form of each table. The save
 * tests cover round trips of awkward and random texts, characters that cannot be written, the rule
 * that only regular files are touched, temporary file names and their clean-up, links,
 * permissions, owner, and a full disk simulated with RLIMIT_FSIZE. Several tests change
 * process-wide state such as the umask, the current folder, an environment variable or the
 * file-size limit, and restore it before comparing.
 */
#include "TableText.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Expected when a section or entry has no name attribute, or when a comment, text or CDATA stands
// where a section or entry should be, as the reader and errorPlaces rows show.
const QString NoName = QStringLiteral("Could not convert variant of type (Null) into type (OleStr)");
// Expected when an entry holds markup, a comment, or text mixed with CDATA instead of one text.
const QString NotSingleText = QStringLiteral("Element does not contain a single text node");

QString ParseError(const QString& reason, int line, const QString& source)
{
    return reason + QStringLiteral("\r\nLine: ") + QString::number(line) + QStringLiteral("\r\n") + source;
}

// Loads path into table; the error's message, or empty.
QString Load(TStrStrings& table, const QString& path, TReadable readable = TReadable::RegularFile)
{
    // Only ELingridError is caught; any other exception leaves the test. An empty result means the
    // load did not throw, so a row expecting an empty error checks for success.
    try {
        table.LoadFromFile(path, readable);
    } catch (const ELingridError& e) {
        return e.Message();
    }
    return {};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, which no non-empty expectation matches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fixture that is not fully written would make every later check meaningless, so the run
    // stops.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
}

// The error message of saving a table of count entries (about 100 bytes each)
// to path, or empty.
QString SaveEntries(int count, const QString& path)
{
    // Each entry is e0, e1, ... with 80 'x'. With its markup it takes about 100 bytes, so 1000
    // entries come to roughly 100 KB, well past the 16 KiB limit used below.
    TStrStrings table;
    for (int i = 0; i < count; ++i)
        table.SetValue(QStringLiteral("A"), QStringLiteral("e%1").arg(i), QString(80, u'x'));
    try {
        table.SaveToFile(path);
    } catch (const ELingridError& e) {
        return e.Message();
    }
    return {};
}

// Gives existing a second name on the same inode; true when link succeeds.
bool HardLink(const QString& existing, const QString& name)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) == 0;
}

// lstat describes a symbolic link itself, not its target. On failure the struct stays zeroed and
// only a warning is printed, so the comparisons that follow fail instead.
struct stat Stat(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qWarning("cannot stat %s", qPrintable(path));
    return info;
}

// Limits the size of files this process writes while in scope, as a full disk
// would; writes past it fail with EFBIG instead of raising a signal.
class TFileSizeLimit {
public:
    // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise the
    // soft limit back. The old handler returned by std::signal is kept for the same reason.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, FOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no write in between can exceed a limit while
    // SIGXFSZ has its default action again.
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    // Both limits as they were before, written back whole.
    rlimit FOld{};
    // The SIGXFSZ disposition that std::signal returned.
    void (*FOldHandler)(int) = nullptr;
};

// Lines of entries, enough to fill several of the reader's buffers.
QByteArray EntryLines(int count)
{
    // For example, EntryLines(2) gives two lines: <entry name="e0">0</entry> and <entry
    // name="e1">1</entry>, each ending in LF.
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "<entry name=\"e" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</entry>\n";
    return lines;
}

} // namespace

class TestFileFormat : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a fixture name, KeepEmpty, the expected TableText form and the expected
    // message. With NoName or NotSingleText, what was stored before the fault stays in the table.
    // After a parse error the table is empty, even when a fault of another kind came first. Quoted
    // sources show at most the first 40 characters of the failing line.
    void reader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("error");

        // The table all plain-form fixtures must give: B's text keeps '<', '&', quotes and a CR LF
        // as decoded characters.
        const QString mainB = QStringLiteral("Main{Title=File|Quit=Exit} B{z=1 < 2 & \"3\" \r\nx}");
        QTest::newRow("compact") << "compact.xml" << false << mainB << "";
        QTest::newRow("indented") << "indented.xml" << false << mainB << "";
        QTest::newRow("other element names") << "other-names.xml" << false << mainB << "";
        QTest::newRow("prolog and epilog ignored") << "outside-root.xml" << false << "Main{Title=Lingrid File}"
                                                   << "";
        QTest::newRow("external DTD not loaded") << "external-dtd.xml" << false << "A{x=1}" << "";

        // The same table with non-ASCII text, so each encoding's fixture must decode to the very
        // same strings.
        const QString unicodeB = QStringLiteral("Main{Title=Fïle ✓ 𝄞|Quit=Exit} B{z=1 < 2 & \"3\" \r\nx}");
        QTest::newRow("UTF-8 with BOM") << "bom-utf8.xml" << false << unicodeB << "";
        QTest::newRow("UTF-16LE with BOM") << "utf16le-bom.xml" << false << unicodeB << "";
        QTest::newRow("UTF-16BE with BOM") << "utf16be-bom.xml" << false << unicodeB << "";
        QTest::newRow("ISO-8859-1") << "latin1.xml" << false << "Main{Title=Fïle}" << "";
        QTest::newRow("UTF-8 with BOM, declared in lower case")
            << "bom-utf8-declared-lowercase.xml" << false << "A{x=Café}" << "";
        QTest::newRow("UTF-8 with BOM, declared ISO-8859-1")
            << "bom-utf8-declared-latin1.xml" << false << ""
            << ParseError("encoding specified in XML declaration is incorrect", 1,
                          "<?xml version=\"1.0\" encoding=\"ISO-8859-1");
        QTest::newRow("U+FEFF leading names and texts kept")
            << "bom-in-names.xml" << false
            << QStringLiteral("\uFEFFS{Name=first|\uFEFFName=\uFEFF2nd|raw=\uFEFF\uFEFFr}") << "";

        // Whitespace-only text is dropped, while CDATA is kept even when it is all white space, as
        // blank and ws show under KeepEmpty.
        QTest::newRow("CDATA kept, blank text dropped")
            << "cdata.xml" << true << "A{x=<b>&amp; |ws= \t |blank=}" << "";
        QTest::newRow("empty entries, to-table") << "empty-entries.xml" << false << "A{z=3} Blank{}" << "";
        QTest::newRow("empty entries, globalized") << "empty-entries.xml" << true << "A{x=|y=|z=3} Blank{e=}"
                                                   << "";
        QTest::newRow("empty and nameless sections") << "empty-sections.xml" << false << "A{y=2}" << "";
        QTest::newRow("matching sections merge")
            << "merge-sections.xml" << false << "Main{A=one|b=2|c=3} Other{o=0}" << "";
        // The later value for T replaces the earlier one at its first position, instead of adding
        // a second entry.
        QTest::newRow("duplicate entries replace in place") << "duplicate-entries.xml" << false << "S{T=3}"
                                                            << "";
        QTest::newRow("duplicate entries, globalized") << "duplicate-entries.xml" << true << "S{T=3|U=}" << "";

        QTest::newRow("comment between sections") << "comment-between-sections.xml" << false << "A{x=1}"
                                                  << NoName;
        QTest::newRow("comment between entries") << "comment-between-entries.xml" << false << "A{x=1}"
                                                 << NoName;
        QTest::newRow("text between entries") << "text-in-section.xml" << false << "A{x=1}" << NoName;
        QTest::newRow("CDATA in document element") << "cdata-in-root.xml" << false << "A{x=1}" << NoName;
        QTest::newRow("third section without name")
            << "third-section-fails.xml" << false << "One{a=1} Two{b=2}" << NoName;
        QTest::newRow("name attribute is case-sensitive") << "entry-without-name.xml" << false << "S{a=1}"
                                                          << NoName;
        QTest::newRow("markup in entry") << "child-element.xml" << false << "A{x=1}" << NotSingleText;
        QTest::newRow("comment next to text") << "comment-in-entry.xml" << false << "A{x=1}" << NotSingleText;
        QTest::newRow("comment alone in entry") << "only-comment-in-entry.xml" << false << "" << NotSingleText;
        QTest::newRow("text and CDATA") << "cdata-and-text.xml" << false << "" << NotSingleText;

        QTest::newRow("missing end tag")
            << "missing-end-tag.xml" << false << ""
            << ParseError("mismatched tag", 3, "  <section name=\"B\"><entry name=\"y\">2</s");
        QTest::newRow("parse error wins over earlier failure")
            << "fails-then-broken.xml" << false << "" << ParseError("mismatched tag", 5, "</setting>");
        QTest::newRow("empty file") << "empty-file.xml" << false << "" << ParseError("no element found", 1, "");
        // The bad byte shows as U+FFFD in the quoted line, while the load itself fails.
        QTest::newRow("invalid UTF-8")
            << "bad-utf8.xml" << false << ""
            << ParseError("not well-formed (invalid token)", 3, "<entry name=\"x\">ü\uFFFD broken</entry></secti");
        QTest::newRow("undefined entity")
            << "undefined-entity.xml" << false << ""
            << ParseError("undefined entity", 1, "<settings><section name=\"A\"><entry name=");
        // An entity that the document does not declare is refused, whether it is reached through
        // an external DTD, an external parameter entity, a declared entity that uses it, or a
        // default attribute value. The next row shows that declared entities do expand.
        QTest::newRow("undeclared entity in attribute, external DTD")
            << "attribute-entity-external-dtd.xml" << false << ""
            << ParseError("undefined entity", 3, "<a name=\"Caf&eacute; Bar\"><b name=\"x\">1<");
        QTest::newRow("undeclared entity in attribute, external parameter entity")
            << "attribute-entity-external-pe.xml" << false << ""
            << ParseError("undefined entity", 2, "<s><a name=\"A\"><b name=\"Caf&eacute;\">1</");
        QTest::newRow("undeclared entity in attribute, through a declared one")
            << "attribute-entity-nested.xml" << false << ""
            << ParseError("undefined entity", 2, "<s><a name=\"&cafe; Bar\"><b name=\"x\">1</b");
        QTest::newRow("undeclared entity in default attribute value, external DTD")
            << "attribute-entity-default-value.xml" << false << ""
            << ParseError("undefined entity", 3, "<!ATTLIST a name CDATA \"Caf&eacute; &bar");
        QTest::newRow("declared entities in attributes, external DTD")
            << "attribute-entity-declared.xml" << false << "Café Bar{&lt;&=Café}" << "";
        QTest::newRow("external entity never loaded")
            << "external-entity.xml" << false << ""
            << ParseError("error in processing external entity reference", 4,
                          "<settings><section name=\"A\"><entry name=");
    }
    // The Old entry is set before the load, and no expected table contains it, so each row also
    // checks that loading replaces the table instead of adding to it.
    void reader()
    {
        QFETCH(QString, file);
        QFETCH(bool, keepEmpty);
        QFETCH(QString, table);
        QFETCH(QString, error);
        TStrStrings t;
        t.KeepEmpty = keepEmpty;
        t.SetValue(QStringLiteral("Old"), QStringLiteral("gone"), QStringLiteral("after load"));
        QCOMPARE(Load(t, QStringLiteral(LINGRID_FIXTURES) + file), error);
        QCOMPARE(TableText(t), table);
    }

    // Every load error names the file and where in it the fault lies; the box
    // adds that below the message, which stays as it is.
    void errorPlaces_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("below"); // what the box adds; %1 is the path
        // A parse error's message already holds "Line:", so the box adds only the file and the
        // column. Errors of other kinds get the line as well.
        QTest::newRow("mismatched end tag") << "missing-end-tag.xml" << 3 << 40 << "mismatched tag"
                                            << "\r\n\r\nFile: %1\r\nColumn: 40";
        QTest::newRow("section without name") << "third-section-fails.xml" << 4 << 3 << NoName
                                              << "\r\n\r\nFile: %1\r\nLine: 4\r\nColumn: 3";
        QTest::newRow("entry without name") << "entry-without-name.xml" << 1 << 54 << NoName
                                            << "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 54";
        QTest::newRow("comment between entries") << "comment-between-entries.xml" << 2 << 46 << NoName
                                                 << "\r\n\r\nFile: %1\r\nLine: 2\r\nColumn: 46";
        QTest::newRow("text between entries") << "text-in-section.xml" << 1 << 54 << NoName
                                              << "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 54";
        QTest::newRow("CDATA in document element") << "cdata-in-root.xml" << 1 << 64 << NoName
                                                   << "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 64";
        QTest::newRow("markup in entry") << "child-element.xml" << 1 << 76 << NotSingleText
                                         << "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 76";
        QTest::newRow("comment next to text") << "comment-in-entry.xml" << 1 << 72 << NotSingleText
                                              << "\r\n\r\nFile: %1\r\nLine: 1\r\nColumn: 72";
        // Line and column are 0 and nothing is added, because the open error's message already
        // names the file.
        QTest::newRow("missing file") << "no-such-file.xml" << 0 << 0 << "No such file or directory" << "";
    }
    // MessageWithPlace must be the unchanged message followed by the addition. The addition is
    // checked after cutting off the message's own length, with the path put in for %1.
    void errorPlaces()
    {
        QFETCH(QString, file);
        const QString path = QStringLiteral(LINGRID_FIXTURES) + file;
        TStrStrings t;
        try {
            t.LoadFromFile(path);
            QFAIL("loaded");
        } catch (const ELingridError& e) {
            QVERIFY(e.Place());
            QCOMPARE(e.Place()->FileName, path);
            QTEST(int(e.Place()->Line), "line");
            QTEST(int(e.Place()->Column), "column");
            QTEST(e.Place()->Reason, "reason");
            QVERIFY(MessageWithPlace(e).startsWith(e.Message()));
            QFETCH(QString, below);
            QCOMPARE(MessageWithPlace(e).mid(e.Message().size()), below.isEmpty() ? below : below.arg(path));
        }
    }

    // The load must stop with the parser's amplification-limit message and leave no sections. The
    // elapsed time is only logged, never asserted.
    void entityBombEndsQuickly()
    {
        TStrStrings t;
        QElapsedTimer timer;
        timer.start();
        const QString error = Load(t, QStringLiteral(LINGRID_FIXTURES "entity-bomb.xml"));
        qInfo() << "entity bomb rejected after" << timer.elapsed() << "ms";
        QVERIFY2(error.startsWith(
                     QStringLiteral("limit on input amplification factor (from DTD and entities) breached\r\n")),
                 qPrintable(error));
        QCOMPARE(t.SectionCount(), 0);
    }

    // Large enough that storing runs behind parsing over many batches: order,
    // merging of sections and replacing of entries stay as in a small file, and
    // a fault near the end still leaves nothing.
    void largeFileLoadsWholeOrNothing()
    {
        constexpr int Entries = 30000;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>";
        // MAIN is matched with Main by the table's rules, so only two sections remain. Main keeps
        // 30000 entries, whose names MAIN then gives a new letter case, as checked at entry 7.
        for (const char* section : {"Main", "Other", "MAIN"}) {
            xml += QByteArray("<section name=\"") + section + "\">";
            for (int i = 0; i < Entries; ++i)
                xml += "<entry name=\"" + QByteArray(section) + ".Item" + QByteArray::number(i) + "\">Wert "
                       + QByteArray::number(i) + " &amp; \xC3\xBC</entry>";
            xml += "</section>";
        }
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.xml"));
        const QString bad = dir.filePath(QStringLiteral("bad.xml"));
        // The two files differ only in the final '>', so the fault is met after every entry has
        // been parsed.
        for (const auto& [path, tail] :
             {std::pair{good, QByteArray("</settings>")}, std::pair{bad, QByteArray("</settings")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(xml + tail);
        }

        TStrStrings t;
        QCOMPARE(Load(t, good), QString());
        QCOMPARE(t.SectionCount(), 2);
        QCOMPARE(t.SectionName(0), QStringLiteral("Main"));
        QCOMPARE(t.EntryCount(QStringLiteral("Main")), Entries);
        const TEntryList& main = t.EntriesAt(0);
        QCOMPARE(main.NameAt(7), QStringLiteral("MAIN.Item7")); // replaced in place, new letter case
        QCOMPARE(main.ValueAt(Entries - 1), QString::fromUtf8("Wert %1 & \xC3\xBC").arg(Entries - 1));
        // Lookups ignore letter case here: other and OTHER.ITEM12345 find Other.Item12345.
        QCOMPARE(t.GetValue(QStringLiteral("other"), QStringLiteral("OTHER.ITEM12345")),
                 QString::fromUtf8("Wert 12345 & \xC3\xBC"));

        // Reusing the loaded table: the failing load removes every section, including those of the
        // successful load before it.
        QVERIFY(Load(t, bad).startsWith(QStringLiteral("unclosed token")));
        QCOMPARE(t.SectionCount(), 0);
    }

    // The failing line is quoted from what the single pass read, also where it
    // began several buffers before the error.
    void errorLineOfLargeFile_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<QString>("error");
        const QString decl = QStringLiteral("<?xml version=\"1.0\"?>\n");
        // 60000 entry lines, about two megabytes, so the failing line starts many read buffers
        // before the error.
        const QString entries = QString::fromLatin1(EntryLines(60000));
        const QString longText(700000, u'ü');
        QTest::newRow("one line, error at its end")
            << decl + "<settings><section name=\"Main\">" + entries.simplified() + "</section></settings"
            << false << ParseError("unclosed token", 2, "<settings><section name=\"Main\"><entry na");
        const QString longLine = decl + "<settings><section name=\"Main\">\n" + entries
                                 + "<entry name=\"long\">\uFEFF𝄞" + longText + "</wrong></section></settings>";
        // The quote is 40 characters: "<entry name=\"long\">" is 19, U+FEFF and the clef make 21,
        // and 19 ü make 40. The clef counts once even though it takes two UTF-16 units.
        const QString longLineError =
            ParseError("mismatched tag", 60003, "<entry name=\"long\">\uFEFF𝄞" + longText.left(19));
        QTest::newRow("line begun buffers before the error") << longLine << false << longLineError;
        // The same text written as UTF-16LE with a byte-order mark must be quoted identically.
        QTest::newRow("line begun buffers before the error, UTF-16") << longLine << true << longLineError;
        QTest::newRow("unclosed comment over many lines")
            << decl + "<settings><section name=\"Main\">\n" + entries + "<!-- open " + entries + "</section>"
            << false << ParseError("unclosed token", 60003, "<!-- open <entry name=\"e0\">0</entry>");
    }
    void errorLineOfLargeFile()
    {
        QFETCH(QString, xml);
        QFETCH(bool, utf16);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.xml"));
        QStringEncoder encode(utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8,
                              utf16 ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // WriteBom only matters for UTF-16, since the UTF-8 rows are written without a mark.
        WriteBytes(path, encode(xml));
        TStrStrings t;
        QCOMPARE(Load(t, path), error);
        QCOMPARE(t.SectionCount(), 0);
    }

    // Where a pipe is allowed, the file is read once: a pipe holds its bytes
    // only once, and opening it again would wait for a writer or read what follows.
    void malformedDocumentFromPipe()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pipe.xml")));
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
        std::signal(SIGPIPE, SIG_IGN); // the writer learns from EPIPE that the reader is gone
        // Opening for writing blocks until the loader opens the pipe for reading. The writer then
        // writes until a write fails, which happens only after the loader has closed its end, so
        // join returns only after the load has finished.
        std::thread writer([&path] {
            const int fd = ::open(path.constData(), O_WRONLY);
            const QByteArray document = "<s>\n<a name=\"A\"><b name=\"x\">1</c></a>\n";
            const QByteArray more = "<!-- more -->\n";
            bool open = ::write(fd, document.constData(), size_t(document.size())) == document.size();
            while (open)
                open = ::write(fd, more.constData(), size_t(more.size())) == more.size();
            ::close(fd);
        });
        TStrStrings t;
        // AnyFile lets the loader accept the pipe, which RegularFile rows refuse.
        const QString error = Load(t, QFile::decodeName(path), TReadable::AnyFile);
        writer.join();
        QCOMPARE(error, ParseError("mismatched tag", 2, "<a name=\"A\"><b name=\"x\">1</c></a>"));
        QCOMPARE(t.SectionCount(), 0);
    }

    void loadFailuresLeaveTableEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // An empty path fails before any file is touched.
        QTest::newRow("blank name") << "" << "FileName cannot be blank";
        const QString missing = QStringLiteral(LINGRID_FIXTURES "no-such-file.xml");
        QTest::newRow("missing file")
            << missing << ParseError("Cannot open file \"" + missing + "\": No such file or directory", 0, "");
    }
    // The Old entry must be gone after either failure, so a failing load empties the table rather
    // than leaving it as it was.
    void loadFailuresLeaveTableEmpty()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        TStrStrings t;
        t.SetValue(QStringLiteral("Old"), QStringLiteral("gone"), QStringLiteral("after load"));
        QCOMPARE(Load(t, path), error);
        QCOMPARE(t.SectionCount(), 0);
    }

    void writerExactBytes_data()
    {
        QTest::addColumn<QStringList>("triples");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        QTest::newRow("empty table") << QStringList() << decl + "<settings></settings>\n";
        QTest::newRow("two sections")
            << QStringList{"A", "x", "1", "A", "y", "2", "B", "z", "3"}
            << decl + "<settings><section name=\"A\"><entry name=\"x\">1</entry><entry name=\"y\">2</entry>"
                      "</section><section name=\"B\"><entry name=\"z\">3</entry></section></settings>\n";
        // Section and entry names turn '<', '&', '"', tab, LF, CR and '>' into references. Text
        // keeps '"', tab and LF literal and writes CR as &#13;. An all-white-space text is wrapped
        // in CDATA so the reader does not drop it. Because XML turns a CR inside CDATA into a line
        // feed, " \r" is written with &#13; instead.
        QTest::newRow("escapes")
            << QStringList{"<&\"\t\n\r>", "a\"b", "<&\">\t\r\nü€𝄞", "S", "blank", " \t\n", "S", "cr", " \r"}
            << decl + "<settings><section name=\"&lt;&amp;&quot;&#9;&#10;&#13;&gt;\"><entry name=\"a&quot;b\">"
                      "&lt;&amp;\"&gt;\t&#13;\n\xC3\xBC\xE2\x82\xAC\xF0\x9D\x84\x9E</entry></section>"
                      "<section name=\"S\"><entry name=\"blank\"><![CDATA[ \t\n]]></entry>"
                      "<entry name=\"cr\"> &#13;</entry></section></settings>\n";
    }
    void writerExactBytes()
    {
        QFETCH(QStringList, triples);
        QFETCH(QByteArray, bytes);
        TStrStrings t;
        // Triples are taken three at a time, and a trailing incomplete group is ignored.
        for (qsizetype i = 0; i + 2 < triples.size(); i += 3)
            t.SetValue(triples[i], triples[i + 1], triples[i + 2]);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        t.SaveToFile(path);
        QCOMPARE(ReadAll(path), bytes);
    }

    void writerKeepsEmptyValuesAndNamelessEntries()
    {
        TStrStrings t;
        t.KeepEmpty = true;
        t.SetValue(QStringLiteral("A"), QStringLiteral("e"), QString());
        t.AddSection(QStringLiteral("Empty"));
        t.GetSection(QStringLiteral("A"))->Append(QStringLiteral("=orphan"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        t.SaveToFile(path);
        // The file holds the empty value, the entry with an empty name and the section without
        // entries.
        QCOMPARE(ReadAll(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><section "
                                           "name=\"A\"><entry name=\"e\"></entry><entry name=\"\"></entry>"
                                           "</section><section name=\"Empty\"></section></settings>\n"));
        TStrStrings back;
        back.KeepEmpty = true;
        back.LoadFromFile(path);
        // Even with KeepEmpty, reading back returns only A{e=}: the nameless entry and the empty
        // section do not come back.
        QCOMPARE(TableText(back), QStringLiteral("A{e=}"));
    }

    void roundTripOfAwkwardValues()
    {
        const QStringList values{
            QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\r"),
            QStringLiteral("\r\n"), QStringLiteral(" \r \n"), QStringLiteral("  padded  "),
            QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("x=y"), QStringLiteral("]]>"),
            QStringLiteral("<![CDATA[x]]>"), QStringLiteral("&amp; &#13;"), QStringLiteral("\u007F\u0085\uFFFD"),
            QStringLiteral("𝄞 ß İ ı ς"), QStringLiteral("'\""), QStringLiteral("\uFEFF"),
            QStringLiteral("\uFEFF\uFEFFx\uFEFF")};
        TStrStrings t;
        for (int i = 0; i < values.size(); ++i) {
            t.SetValue(QStringLiteral("Values"), QStringLiteral("v%1").arg(i), values[i]);
            // Each value also becomes a section name (with '.') and an entry name (with '|'), so
            // names carry the same awkward characters as texts.
            t.SetValue(values[i] + u'.', values[i] + u'|', QStringLiteral("named"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        t.SaveToFile(path);
        TStrStrings back;
        back.LoadFromFile(path);
        QCOMPARE(TableText(back), TableText(t));
    }

    // Whatever a table built by SetValue holds comes back from its file, apart
    // from sections without entries.
    void roundTripOfRandomTables_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("keepEmpty");
        for (quint32 seed = 1; seed <= 12; ++seed)
            QTest::addRow("seed %u", seed) << seed << (seed % 2 == 0);
    }
    void roundTripOfRandomTables()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, keepEmpty);
        const QStringList pieces{"a", "Z", " ", "  ", "\t", "\n", "\r", "\r\n", "<", ">", "&", "\"", "'",
                                 "]]>", "<![CDATA[", "&amp;", "&#13;", "é", "ß", "€", "𝄞", "\u007F", "\u0085",
                                 "\uFFFD", "\u00A0", "\u3000", QStringLiteral("\uFEFF")};
        QRandomGenerator random(seed);
        // Joins zero to maxPieces random pieces, so empty names and texts occur. For example,
        // text(2) has zero, one or two pieces.
        auto text = [&](int maxPieces) {
            QString t;
            for (int n = random.bounded(maxPieces + 1); n > 0; --n)
                t += pieces[random.bounded(int(pieces.size()))];
            return t;
        };
        TStrStrings t;
        t.KeepEmpty = keepEmpty;
        for (int i = 0; i < 400; ++i)
            t.SetValue(QStringLiteral("S%1").arg(random.bounded(12)) + text(2), text(3), text(4));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        t.SaveToFile(path);
        TStrStrings back;
        back.KeepEmpty = keepEmpty;
        back.LoadFromFile(path);
        // The expected table is rebuilt from t's entries with KeepEmpty true. Only sections that
        // hold no entry are left out, since those are not read back.
        TStrStrings withoutEmptySections;
        withoutEmptySections.KeepEmpty = true;
        for (int s = 0; s < t.SectionCount(); ++s)
            for (int i = 0; i < t.EntriesAt(s).Count(); ++i)
                withoutEmptySections.SetValue(t.SectionName(s), t.EntriesAt(s).NameAt(i), t.EntriesAt(s).ValueAt(i));
        QCOMPARE(TableText(back), TableText(withoutEmptySections));
    }

    // The message shows the bad character as U+FFFD in the quoted name and gives its code point.
    // With a low surrogate before a high one, the low one is reported, as it is the first that
    // cannot pair.
    void unwritableCharacterWritesNothing_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("control in value")
            << "Main" << "Title" << QString::fromUtf16(u"a\u0001b")
            << "Cannot save entry \"Title\" of section \"Main\": its text contains the character U+0001, "
               "which a language file cannot hold.";
        QTest::newRow("U+FFFF in entry name")
            << "Main" << QString::fromUtf16(u"T\uFFFF") << "x"
            << QString::fromUtf16(u"Cannot save entry \"T\uFFFD\" of section \"Main\": its name contains the character "
                       "U+FFFF, which a language file cannot hold.");
        QTest::newRow("lone surrogate in section name")
            << QString(QChar(0xD800)) + "S" << "Title" << "x"
            << QString::fromUtf16(u"Cannot save section \"\uFFFDS\": its name contains the character U+D800, which a "
                       "language file cannot hold.");
        QTest::newRow("low surrogate first") << "Main" << "Title" << QString(QChar(0xDC00)) + QChar(0xD800)
                                             << "Cannot save entry \"Title\" of section \"Main\": its text "
                                                "contains the character U+DC00, which a language file cannot hold.";
    }
    // The fault is found after earlier output has been written. Even so, the old contents must
    // survive and no temporary file may be left in the folder.
    void unwritableCharacterWritesNothing()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, error);
        TStrStrings t;
        for (int i = 0; i < 3000; ++i) // enough to flush output before the bad entry
            t.SetValue(QStringLiteral("Before"), QStringLiteral("e%1").arg(i), QString(100, u'x'));
        t.SetValue(section, name, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous contents");
        }
        try {
            t.SaveToFile(path);
            QFAIL("SaveToFile succeeded");
        } catch (const ELingridError& e) {
            QCOMPARE(e.Message(), error);
        }
        QCOMPARE(ReadAll(path), QByteArray("previous contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.xml"});
    }

    // Only a regular file is loaded or replaced; pipes, devices and folders
    // stay as they are, and a pipe without a writer never makes either wait.
    void onlyRegularFilesAreLoadedOrSaved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "pipe" << "it is a named pipe, not a regular file";
        QTest::newRow("link to a named pipe") << "link to pipe" << "it is a named pipe, not a regular file";
        QTest::newRow("device") << "device" << "it is a device, not a regular file";
        QTest::newRow("folder") << "folder" << "it is a folder, not a regular file";
    }
    void onlyRegularFilesAreLoadedOrSaved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target"));
        const QByteArray name = QFile::encodeName(target);
        if (kind == QLatin1String("device")) {
            // If the node cannot be made, for example without the needed privilege, the test is
            // skipped.
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) // a null device
                QSKIP("no device nodes can be made here");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        } else {
            QCOMPARE(::mkfifo(name.constData(), 0666), 0);
        }
        // For the link case the path is a symbolic link to the pipe, and the pipe itself is the
        // target.
        QString path = target;
        if (kind == QLatin1String("link to pipe")) {
            path = dir.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(target, path));
        }
        const mode_t before = Stat(target).st_mode;
        TStrStrings t;
        QCOMPARE(Load(t, path), ParseError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, reason), 0, {}));
        QCOMPARE(SaveEntries(1, path), QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason));
        // The node's mode is unchanged, so it was neither opened as a file nor replaced.
        QCOMPARE(Stat(target).st_mode, before);
        // Only the target, plus the link when there is one, may remain: no temporary or new file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size(),
                 path == target ? 1 : 2);
    }

    // While a save writes, its new file is hidden, short-named and the user's
    // alone; what a crash left of an earlier save of the file goes with the
    // next save, while a file that a running save may hold stays.
    void temporaryFiles_data()
    {
        QTest::addColumn<int>("mode"); // -1: no file before
        QTest::addColumn<bool>("relative");
        QTest::newRow("new file") << -1 << false;
        QTest::newRow("replaced 0644 file") << 0644 << false;
        QTest::newRow("name without a folder") << 0644 << true;
    }
    // While StoreFile runs its callback, the folder must hold exactly one extra file, the
    // temporary one.
    void temporaryFiles()
    {
        QFETCH(int, mode);
        QFETCH(bool, relative);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        if (relative)
            QVERIFY(QDir::setCurrent(dir.path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        const QString path = relative ? QStringLiteral("out.xml") : dir.filePath(QStringLiteral("out.xml"));
        if (mode >= 0) {
            WriteBytes(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
        // A umask of 0 shows that the temporary's 0600 mode comes from the saver itself, and that
        // a new file gets 0666.
        const mode_t oldMask = ::umask(0);
        QStringList seen;
        mode_t tempMode = 0;
        StoreFile(path, [&](const TByteSink& sink) {
            seen = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            seen.removeAll(QStringLiteral("out.xml"));
            if (seen.size() == 1)
                tempMode = Stat(dir.filePath(seen[0])).st_mode & 07777;
            sink("new");
        });
        ::umask(oldMask);
        QCOMPARE(seen.size(), 1);
        const QString temp = seen[0];
        // The temporary file is hidden, starts with .lingrid- and has at most 32 characters,
        // whatever the length of the target's name.
        QVERIFY2(temp.startsWith(QStringLiteral(".lingrid-")) && temp.size() <= 32, qPrintable(temp));
        QCOMPARE(tempMode, mode_t(0600));
        QCOMPARE(int(Stat(path).st_mode & 07777), mode >= 0 ? mode : 0666);

        // Left behind: an old one, a fresh one, an old one still locked, and
        // an old one of another file.
        const QString prefix = temp.left(temp.lastIndexOf(u'-') + 1);
        // A file last modified an hour ago counts as old, while a fresh one keeps the current
        // time.
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        const auto leave = [&](const QString& name, bool old) {
            WriteBytes(dir.filePath(name), "left");
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (old)
                QVERIFY(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        };
        leave(prefix + QStringLiteral("stale"), true);
        leave(prefix + QStringLiteral("fresh"), false);
        leave(prefix + QStringLiteral("held"), true);
        leave(QStringLiteral(".lingrid-00000000-other"), true);
        QFile held(dir.filePath(prefix + QStringLiteral("held")));
        QVERIFY(held.open(QIODevice::ReadOnly));
        // An exclusive flock on held stands for a save still in progress, so the next save must
        // leave that file alone.
        QCOMPARE(::flock(held.handle(), LOCK_EX), 0);
        QCOMPARE(SaveEntries(1, path), QString());
        QStringList kept{prefix + QStringLiteral("fresh"), prefix + QStringLiteral("held"),
                         QStringLiteral(".lingrid-00000000-other"), QStringLiteral("out.xml")};
        kept.sort();
        // Of the files left behind, only the old, unlocked one belonging to this file is removed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
    }

    // Names up to the file system's limit save, new or replaced: the
    // temporary name does not grow with them.
    void longestNamesSave_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("exists");
        QTest::newRow("248 bytes, new") << 248 << false;
        QTest::newRow("255 bytes, new") << 255 << false;
        QTest::newRow("255 bytes, replaced") << 255 << true;
    }
    void longestNamesSave()
    {
        QFETCH(int, length);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        // The name takes length bytes, 255 at most, the usual limit for one name.
        const QString path = dir.filePath(QString(length - 4, u'n') + QStringLiteral(".xml"));
        if (exists)
            WriteBytes(path, "old");
        QCOMPARE(SaveEntries(2, path), QString());
        QVERIFY(ReadAll(path).endsWith("</section></settings>\n"));
        // Exactly one file remains, so the temporary file was removed, even for names where a
        // longer temporary name would not fit.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Saving changes the file's contents; every other name of it shows the new text.
    void saveKeepsTheFilesOtherNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("hard link") << "hard";
        QTest::newRow("symbolic link") << "symbolic";
        QTest::newRow("symbolic link to a new file") << "dangling";
    }
    void saveKeepsTheFilesOtherNames()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file.xml"));
        const QString other = dir.filePath(QStringLiteral("other.xml"));
        // In the dangling case, file does not exist yet and other is a symbolic link to it.
        if (kind != QLatin1String("dangling"))
            WriteBytes(file, QByteArray(5000, 'o'));
        if (kind == QLatin1String("hard"))
            QVERIFY(HardLink(file, other));
        else
            QVERIFY(QFile::link(file, other));
        // Only the hard-link case records the inode, to check later that the same inode holds the
        // new text.
        const ino_t inode = kind == QLatin1String("hard") ? Stat(file).st_ino : 0;

        QCOMPARE(SaveEntries(2, other), QString());
        const QByteArray saved = ReadAll(file);
        QVERIFY(saved.endsWith("</section></settings>\n"));
        QCOMPARE(ReadAll(other), saved);
        if (kind == QLatin1String("hard")) {
            QCOMPARE(Stat(file).st_ino, inode);
            QCOMPARE(Stat(other).st_ino, inode);
            QCOMPARE(Stat(file).st_nlink, nlink_t(2));
        } else {
            QVERIFY(S_ISLNK(Stat(other).st_mode));
        }
        // QDir::System makes the listing count a symbolic link even when its target is missing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
    }

    // An in-place save that cannot keep a copy of the old contents first does not start.
    void inPlaceSaveNeedsItsCopy()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file.xml"));
        WriteBytes(file, "old");
        QVERIFY(HardLink(file, dir.filePath(QStringLiteral("other.xml"))));
        const QString blocked = dir.filePath(QStringLiteral("state"));
        WriteBytes(blocked, "not a folder");
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        // XDG_STATE_HOME now names a regular file, so no folder for the copy of the old contents
        // can be made under it.
        qputenv("XDG_STATE_HOME", QFile::encodeName(blocked));
        const QString error = SaveEntries(1, file);
        qputenv("XDG_STATE_HOME", state);
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write file \"%1\": it is written in place, and no copy of "
                                                 "its old contents could be kept first: ")
                                      .arg(file)),
                 qPrintable(error));
        QCOMPARE(ReadAll(file), QByteArray("old"));
    }

    // The saved file has the mode of the file it replaces; a new one what the umask gives.
    void saveKeepsPermissions_data()
    {
        QTest::addColumn<int>("mode"); // -1: no file before
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("expected");
        QTest::newRow("0600") << 0600 << 022 << 0600;
        QTest::newRow("0640") << 0640 << 077 << 0640;
        QTest::newRow("0755") << 0755 << 022 << 0755;
        QTest::newRow("0444, which only root may write") << 0444 << 022 << 0444;
        QTest::newRow("new, umask 022") << -1 << 022 << 0644;
        QTest::newRow("new, umask 077") << -1 << 077 << 0600;
    }
    void saveKeepsPermissions()
    {
        QFETCH(int, mode);
        QFETCH(int, mask);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        if (mode >= 0) {
            WriteBytes(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
        const mode_t oldMask = ::umask(mode_t(mask));
        const QString error = SaveEntries(1, path);
        ::umask(oldMask);
        // -1 has every bit set, so -1 & 0200 is nonzero and new files take the success branch.
        // Without the owner write bit, only root succeeds.
        if (!(mode & 0200) && ::geteuid() != 0) {
            QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": Permission denied").arg(path));
            QCOMPARE(ReadAll(path), QByteArray("old"));
        } else {
            QCOMPARE(error, QString());
        }
        QCOMPARE(int(Stat(path).st_mode & 07777), expected);
    }

    // Root saving another user's file leaves it theirs.
    void saveKeepsOwnerAndGroup()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        WriteBytes(path, "old");
        // The file goes to uid and gid 65534, so the save must keep an owner other than the one
        // running it.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(SaveEntries(1, path), QString());
        QCOMPARE(Stat(path).st_uid, uid_t(65534));
        QCOMPARE(Stat(path).st_gid, gid_t(65534));
    }

    // A write that fails for want of room names the system's reason and loses nothing,
    // whichever way the file is written.
    void saveFailureNamesTheCauseAndKeepsTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("replaced file") << "single";
        QTest::newRow("hard-linked file, written in place") << "linked";
        QTest::newRow("new file") << "new";
    }
    void saveFailureNamesTheCauseAndKeepsTheFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xml"));
        const QByteArray old(3000, 'o');
        if (kind != QLatin1String("new"))
            WriteBytes(path, old);
        if (kind == QLatin1String("linked"))
            QVERIFY(HardLink(path, dir.filePath(QStringLiteral("other name"))));
        QString error;
        {
            // The limit ends with this block, so the checks below read and list files without it.
            const TFileSizeLimit limit(16 * 1024);
            // 1000 entries of about 100 bytes exceed the 16 KiB limit.
            error = SaveEntries(1000, path);
        }
        QCOMPARE(error, QStringLiteral("Cannot write file \"%1\": File too large").arg(path));
        if (kind == QLatin1String("new")) {
            // A new file that fails leaves nothing behind: no partial file and no temporary.
            QVERIFY(QDir(dir.path()).isEmpty());
        } else {
            QCOMPARE(ReadAll(path), old);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), kind == QLatin1String("linked") ? 2 : 1);
        }
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank name") << "" << "FileName cannot be blank";
        // Only the start of the message is fixed, and the system's reason follows.
        QTest::newRow("missing folder") << "/nonexistent-folder/x.xml"
                                        << "Cannot create file \"/nonexistent-folder/x.xml\": ";
    }
    void saveFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        TStrStrings t;
        t.SetValue(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
        try {
            t.SaveToFile(path);
            QFAIL("SaveToFile succeeded");
        } catch (const ELingridError& e) {
            QVERIFY2(e.Message().startsWith(error), qPrintable(e.Message()));
        }
        // A failed save leaves the table as it was.
        QCOMPARE(TableText(t), QStringLiteral("A{b=c}"));
    }
};

QTEST_GUILESS_MAIN(TestFileFormat)
#include "test_file_format.moc"
