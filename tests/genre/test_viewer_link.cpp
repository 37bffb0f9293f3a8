/*
 * Checks how the editor finds and talks to the Telkast viewer over the D-Bus session bus.
 * IsClassRunning and DisplayNameOfBusName are tested as pure functions on names. TFakeViewer then
 * owns the viewer's bus name, answers according to its start arguments and records the calls it
 * receives. TScriptedDialogs captures the error boxes GetViewerGenreList shows. The TTelkast tests
 * check that connecting introspects once per connection, never starts the viewer, and sends Quit
 * only when AutoQuit is set.
 */
#include "TFakeViewer.h"
#include "TScriptedDialogs.h"
#include "data/ULeakRegistry.h"
#include "data/ULingridError.h"
#include "genre/TelkastServer_TLB.h"
#include "genre/UConnect.h"
#include "genre/URunningObjects.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A braced identifier in upper case; display names must hold it exactly as written, case included.
const QString ViewerId = u"{5C1F3A9E-7B42-4D8E-9A61-2E0B7C4D9F13}"_s;
const QString NotRunning = u"Telkast must be running!"_s;
const QString FailedToConnect = u"Failed to connect to Telkast!"_s;
// The call text the fake viewer records when the genre list is read.
const QString ReadList = u"call /Telkast/ValueReader ReadValue #genre.list"_s;

}

class TestViewerLink : public QObject {
    Q_OBJECT

private slots:
    void MatchesDisplayNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("running");
        // A name counts as the running viewer when one character precedes the braced identifier.
        QTest::newRow("active object") << QStringList{"!" + ViewerId} << true;
        QTest::newRow("any one leading character") << QStringList{"#" + ViewerId} << true;
        // Text after the identifier's closing brace does not spoil the match.
        QTest::newRow("composite name with trailing text") << QStringList{"!" + ViewerId + "!item{x}"} << true;
        // Every entry is searched, so unrelated bus names and another identifier earlier in the
        // list are skipped.
        QTest::newRow("several entries before the match")
            << QStringList{"org.freedesktop.DBus", ":1.7", "!{00000000-0000-0000-0000-000000000000}", "!" + ViewerId}
            << true;
        // Without a leading character, the identifier alone is not a running object.
        QTest::newRow("braced identifier alone") << QStringList{ViewerId} << false;
        // The q characters from p run past the end of the name and stop there.
        QTest::newRow("two leading characters, name ends") << QStringList{"!!" + ViewerId} << true;
        QTest::newRow("two leading characters, more text") << QStringList{"!!" + ViewerId + "x"} << false;
        // The match is case-sensitive.
        QTest::newRow("lower case") << QStringList{"!" + ViewerId.toLower()} << false;
        // The closing brace is required.
        QTest::newRow("no closing brace") << QStringList{"!" + ViewerId.chopped(1)} << false;
        QTest::newRow("closing brace first") << QStringList{"}!" + ViewerId} << false;
        QTest::newRow("no entries") << QStringList() << false;
    }
    void MatchesDisplayNames()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, running);
        QCOMPARE(IsClassRunning(ViewerId, names), running);
    }

    void MapsBusNamesToDisplayNames_data()
    {
        QTest::addColumn<QString>("busName");
        QTest::addColumn<QString>("displayName");
        // Only the viewer's exact bus name turns into "!" plus the identifier. Changed case, a
        // shorter name, unique names like ":1.42" and other well-known names pass through as they
        // are.
        QTest::newRow("viewer") << TFakeViewer::BusName << "!" + ViewerId;
        QTest::newRow("lower-case digits") << TFakeViewer::BusName.toLower() << TFakeViewer::BusName.toLower();
        QTest::newRow("too short") << TFakeViewer::BusName.chopped(1) << TFakeViewer::BusName.chopped(1);
        QTest::newRow("unique name") << ":1.42" << ":1.42";
        QTest::newRow("other name") << "org.example.Player" << "org.example.Player";
    }
    void MapsBusNamesToDisplayNames()
    {
        QFETCH(QString, busName);
        QFETCH(QString, displayName);
        QCOMPARE(DisplayNameOfBusName(busName), displayName);
        // The bus name derived from the class identifier must be the one the fake viewer claims,
        // or the later tests would look in the wrong place.
        QCOMPARE(ActiveObjectBusName(CLSID_Telkast), TFakeViewer::BusName);
    }

    void FindsViewerOnBus()
    {
        // Requires that no viewer is left from an earlier test, and that stopping releases the
        // name at once.
        QVERIFY(!IsViewerRunning());
        TFakeViewer viewer;
        viewer.Start({});
        QVERIFY(IsViewerRunning());
        viewer.Stop();
        QVERIFY(!IsViewerRunning());
    }

    // The list comes back exactly as the viewer sends it; every failure gives
    // one error box and an empty text, and the viewer is never told to quit.
    void ReadsGenreList_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("boxes");
        // Mixed CR LF, lone LF, lone CR, a '=' and non-ASCII letters; the result must come back
        // unchanged, with no splitting or re-encoding.
        const QString list = u"Unknown\r\nNews \n\r\nFilm=Kino\r\u00c9t\u00e9 \u4e2d\r\n"_s;
        QTest::newRow("running") << true << QStringList{"--list", list} << list << QStringList();
        // An empty answer is no failure: it gives empty text and no box.
        QTest::newRow("empty answer") << true << QStringList{"--list", ""} << QString() << QStringList();
        // A missing viewer gives a different message from every other failure.
        QTest::newRow("not running") << false << QStringList() << QString() << QStringList{NotRunning};
        QTest::newRow("ends while attaching") << true << QStringList{"--vanish-on-connect"} << QString()
                                              << QStringList{FailedToConnect};
        QTest::newRow("lacks the interface") << true << QStringList{"--lack-interface"} << QString()
                                             << QStringList{FailedToConnect};
        QTest::newRow("reading fails") << true << QStringList{"--list", "x\ny\n", "--fail-read"} << QString()
                                       << QStringList{FailedToConnect};
    }
    void ReadsGenreList()
    {
        QFETCH(bool, start);
        QFETCH(QStringList, arguments);
        QFETCH(QString, result);
        QFETCH(QStringList, boxes);
        TFakeViewer viewer;
        if (start)
            viewer.Start(arguments);
        TScriptedDialogs dialogs;
        QCOMPARE(GetViewerGenreList(), result);
        QCOMPARE(dialogs.Texts(), boxes);
        for (const TScriptedDialogs::TShown& box : dialogs.Shown) {
            QCOMPARE(box.Title, u"Error"_s);
            QCOMPARE(box.Icon, QMessageBox::Critical);
            QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // The TTelkast object made inside GetViewerGenreList must be freed on every path, failures
        // included.
        QVERIFY(!LeakRegistry::Report().contains(u"TTelkast"_s));
        if (!start) {
            // A bus may start services on demand; the call must not have caused anything to own
            // the viewer's name.
            QVERIFY2(!TFakeViewer::NameOwned(), "the bus was made to start the viewer");
            return;
        }
        if (arguments.contains(u"--vanish-on-connect"_s)) {
            // The viewer ends itself in this case, so the test waits for it rather than checking
            // its calls.
            viewer.WaitForEnd();
            return;
        }
        QVERIFY(viewer.Calls().filter(u"Quit"_s).isEmpty());
        QVERIFY(viewer.Running());
        // Without the interface the reader is never called. In every other started case, including
        // a failing read, ReadList was sent.
        const bool reads = !arguments.contains(u"--lack-interface"_s);
        QCOMPARE(viewer.Calls().contains(ReadList), reads);
    }

    // A viewer that never answers costs the editor a few seconds, not its life.
    void HungViewerFails()
    {
        TFakeViewer viewer;
        viewer.Start({"--hang"});
        TScriptedDialogs dialogs;
        QCOMPARE(GetViewerGenreList(), QString());
        QCOMPARE(dialogs.Texts(), QStringList{FailedToConnect});
    }

    void ConnectNeverStartsViewer()
    {
        // No viewer runs here, and both Connect and GetValueReader must raise rather than bring
        // one up.
        TTelkast telkast(nullptr);
        QVERIFY_THROWS_EXCEPTION(ELingridError, telkast.Connect());
        QVERIFY_THROWS_EXCEPTION(ELingridError, telkast.GetValueReader());
        QVERIFY(!TFakeViewer::NameOwned());
    }

    void ConnectsOnceAndQuitsOnlyWithAutoQuit()
    {
        TFakeViewer viewer;
        viewer.Start({"--list", "a\nb\n"});
        {
            TTelkast telkast(nullptr);
            // GetValueReader connects on its own when needed, and the answer is the list exactly
            // as sent.
            QCOMPARE(telkast.GetValueReader().ReadValue(u"#genre.list"_s), u"a\nb\n"_s);
            // Connect on a live connection adds no introspection, and the second Disconnect is a
            // no-op; the final Connect makes a new connection.
            telkast.Connect();
            telkast.Disconnect();
            telkast.Disconnect();
            telkast.Connect();
        }
        // Two introspections: one for the implicit connection and one after reconnecting. Leaving
        // the block destroyed the object without AutoQuit, so no Quit was sent.
        QCOMPARE(viewer.Calls().filter(u"Introspect"_s).size(), 2);
        QVERIFY(viewer.Calls().filter(u"Quit"_s).isEmpty());
        QVERIFY(viewer.Running());

        TTelkast telkast(nullptr);
        // With AutoQuit, a disconnect asks the viewer to quit exactly once; it then ends and gives
        // up its bus name.
        telkast.AutoQuit = true;
        telkast.Connect();
        telkast.Disconnect();
        QCOMPARE(viewer.Calls().filter(u"Quit"_s).size(), 1);
        viewer.WaitForEnd();
        QVERIFY(!TFakeViewer::NameOwned());
    }
};

int main(int argc, char** argv)
{
    // A full QApplication rather than the appless macro, created before qExec so every test runs
    // with it.
    QApplication app(argc, argv);
    TestViewerLink test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_viewer_link.moc"
