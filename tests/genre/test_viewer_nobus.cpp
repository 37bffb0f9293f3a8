#include "TScriptedDialogs.h"
#include "data/ULingridError.h"
#include "genre/UConnect.h"

#include <QApplication>
#include <QTest>

// Without a session bus the genre list cannot be looked for at all: the error
// leaves GetViewerGenreList for the caller to show, and no box of its own comes up.
class TestViewerNoBus : public QObject {
    Q_OBJECT

private slots:
    void RaisesWithoutBox()
    {
        TScriptedDialogs dialogs;
        try {
            GetViewerGenreList();
            QFAIL("no error raised");
        } catch (const ELingridError& e) {
            QVERIFY2(e.Message().startsWith(u"The D-Bus session bus cannot be reached"), qPrintable(e.Message()));
        }
        QVERIFY(dialogs.Shown.isEmpty());
    }
};

int main(int argc, char** argv)
{
    // Before the first use of the session bus, so that none can be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lingrid-test-bus");
    QApplication app(argc, argv);
    TestViewerNoBus test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_viewer_nobus.moc"
