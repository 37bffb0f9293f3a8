#include "TMainWindowFixture.h"
#include "data/ULingridError.h"
#include "genre/UConnect.h"

#include <QAction>
#include <QApplication>
#include <QTest>

// Without a session bus the genre list cannot be looked for at all: the error
// leaves GetViewerGenreList without a box of its own, and the genre command
// ends with nothing changed, reported in the standard error box.
class TestViewerNoBus : public QObject {
    Q_OBJECT

private slots:
    void RaisesWithoutBox()
    {
        TScriptedDialogs dialogs;
        QVERIFY_THROWS_EXCEPTION(ELingridError, GetViewerGenreList());
        QVERIFY(dialogs.Shown.isEmpty());
    }

    void CommandEndsWithStandardError()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        w.acStealFillIn->trigger();
        QCOMPARE(f.Dialogs.Shown.size(), 1);
        const TScriptedDialogs::TShown& box = f.Dialogs.Shown[0];
        QCOMPARE(box.Title, QStringLiteral("Lingrid"));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QVERIFY2(box.Text.startsWith(u"The D-Bus session bus cannot be reached: ") && box.Text.endsWith(u'.'),
                 qPrintable(box.Text));
        QCOMPARE(f.To().SectionCount(), 0);
        QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
        QVERIFY(!w.acSave->isEnabled());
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
