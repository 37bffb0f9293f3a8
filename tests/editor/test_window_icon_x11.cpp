// On a real X server (the test runs under its own Xvfb): what window
// managers and task bars read of the program's windows, their icon in
// _NET_WM_ICON and their title in _NET_WM_NAME.
#include "TMainWindowFixture.h"
#include "editor/UProgram.h"
#include "ui/UHelp.h"
#include "ui/UMyHelp.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {

// xprop's account of one property of an X window.
QString WindowProperty(const QWidget* window, const char* property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(property)});
    xprop.waitForFinished(-1);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).section(u'\n', 0, 0);
}

}

class TestWindowIconX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void windowsCarryTheIcon()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.WriteFile(QStringLiteral("Help.rtf"), R"({\rtf1 Help.\par})");
        QStringList properties;
        QTimer::singleShot(0, qApp, [&] {
            TfrmMain* w = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TfrmMain*>(window))
                    w = main;
            QVERIFY(w && QTest::qWaitForWindowExposed(w));
            w->acHelp->trigger();
            TfrmHelp* help = HelpWindowsManager.Window(0);
            QVERIFY(help && QTest::qWaitForWindowExposed(help));
            for (const QWidget* window : {static_cast<QWidget*>(w), static_cast<QWidget*>(help)})
                properties.append(WindowProperty(window, "_NET_WM_ICON"));
            w->close();
        });
        QCOMPARE(RunEditor(), 0);
        QCOMPARE(properties.size(), 2);
        for (const QString& property : properties)
            QVERIFY2(property.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL) =")), qPrintable(property));
    }

    // The help window's title is the help file's name alone; with no file
    // named it is empty, not the program's name.
    void helpWindowTitle_data()
    {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("title");
        QTest::newRow("file") << "{app}/Help.rtf" << "Help.rtf";
        QTest::newRow("none") << "" << "";
    }
    void helpWindowTitle()
    {
        QFETCH(QString, helpFile);
        TMainWindowFixture f;
        f.WriteStandardTarget(QStringLiteral("Orvo"), TMainWindowFixture::StandardGroups(), {{"HelpFile", helpFile}});
        f.WriteFile(QStringLiteral("Help.rtf"), R"({\rtf1 Help.\par})");
        TfrmMain& w = f.Show();
        w.acHelp->trigger();
        TfrmHelp* help = HelpWindowsManager.Window(0);
        QVERIFY(help && QTest::qWaitForWindowExposed(help));
        static const QRegularExpression quoted(QStringLiteral("= \"(.*)\"$"));
        const QRegularExpressionMatch name = quoted.match(WindowProperty(help, "_NET_WM_NAME"));
        QVERIFY(name.hasMatch());
        QTEST(name.captured(1).trimmed(), "title");
        delete help;
    }
};

QTEST_MAIN(TestWindowIconX11)
#include "test_window_icon_x11.moc"
