/*
 * Checks the folder helpers of the settings code: how ExpandPath replaces a leading {app} or
 * {appdata} with the application folder or the shared data folder, which folder GetAppFolder
 * gives, where the shared data folder comes from in the XDG environment variables, and how a file
 * name is cut from a path. The expansion rows set both folders through the testing setters and
 * undo them after the comparison, so later slots see the folders the process really has.
 */
#include "settings/UKNOWNFOLDER.h"
#include "settings/UStrings.h"

#include <QtTest>

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void expandPath_data()
    {
        QTest::addColumn<QString>("appFolder");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // Expansion drops the app folder's trailing slash, so "{app}\\Lang" gives "/opt/lg\\Lang";
        // for the root "/" the slash goes too, and "{app}/Lang" gives "/Lang".
        const QString a = QStringLiteral("/opt/lg/");
        const QString d = QStringLiteral("/usr/share");
        QTest::newRow("app backslash") << a << d << "{app}\\Lang" << "/opt/lg\\Lang";
        QTest::newRow("app joined") << a << d << "{app}Lang" << "/opt/lgLang";
        QTest::newRow("app alone") << a << d << "{app}" << "/opt/lg";
        QTest::newRow("app in root folder") << "/" << d << "{app}/Lang" << "/Lang";
        QTest::newRow("appdata") << a << d << "{appdata}\\Vendor\\Lang" << "/usr/share\\Vendor\\Lang";
        // Only the exact lower-case placeholders at the very start count; other letter cases and
        // later positions stay as written.
        QTest::newRow("upper appdata") << a << d << "{APPDATA}\\x" << "{APPDATA}\\x";
        QTest::newRow("mixed app") << a << d << "{App}\\x" << "{App}\\x";
        QTest::newRow("not at start") << a << d << "x\\{app}" << "x\\{app}";
        QTest::newRow("relative") << a << d << "Lang" << "Lang";
        // With a data folder set, only {appdata} is expanded and the {app} behind it stays as
        // text.
        QTest::newRow("appdata then app") << a << d << "{appdata}{app}/x" << "/usr/share{app}/x";
        // With an empty data folder {appdata} vanishes and the {app} now at the start is expanded
        // too, giving "/opt/lg/x"; without an {app} after it the rest stays, so "{appdata}\\Lang"
        // gives "\\Lang".
        QTest::newRow("empty data folder") << a << "" << "{appdata}{app}/x" << "/opt/lg/x";
        QTest::newRow("empty data folder keeps rest") << a << "" << "{appdata}\\Lang" << "\\Lang";
        QTest::newRow("empty") << a << d << "" << "";
    }
    void expandPath()
    {
        QFETCH(QString, appFolder);
        QFETCH(QString, dataFolder);
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        SetAppFolderForTesting(appFolder);
        SetCommonAppDataFolderForTesting(dataFolder);
        QCOMPARE(ExpandPath(text), expanded);
        ResetCommonAppDataFolderForTesting();
        SetAppFolderForTesting({});
    }
    void appFolderIsExecutableFolder()
    {
        // GetAppFolder ends in a slash and GetAppFolderNoSlash does not; both follow the
        // executable's folder.
        QCOMPARE(GetAppFolder(), QCoreApplication::applicationDirPath() + u'/');
        QCOMPARE(GetAppFolderNoSlash(), QCoreApplication::applicationDirPath());
    }
    void commonAppData_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("dataDirs");
        QTest::addColumn<QString>("expected");
        // The first absolute entry of XDG_DATA_DIRS is taken with its trailing slash removed, and
        // XDG_DATA_HOME is not used even when it names the same folder; unset, the folder is
        // /usr/local/share, and with only relative entries it is empty.
        QTest::newRow("trailing slash") << QByteArray() << QByteArray("/srv/data/:/usr/share") << "/srv/data";
        QTest::newRow("user folder listed too") << QByteArray("/srv/data") << QByteArray("/srv/data:/usr/share")
                                                << "/srv/data";
        QTest::newRow("unset") << QByteArray() << QByteArray() << "/usr/local/share";
        QTest::newRow("only relative folders") << QByteArray() << QByteArray("rel/a:rel/b") << "";
    }
    void commonAppData()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, dataDirs);
        QFETCH(QString, expected);
        // An empty value unsets the variable rather than setting it empty, so the "unset" row
        // reaches the fallback.
        const auto setOrUnset = [](const char* name, const QByteArray& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        setOrUnset("XDG_DATA_HOME", dataHome);
        setOrUnset("XDG_DATA_DIRS", dataDirs);
        QCOMPARE(GetCommonAppDataFolder(), expected);
    }
    void fileNamePart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Both slash and backslash end the folder part, a colon does not, and a path ending in a
        // separator has an empty name.
        QTest::newRow("slash") << "/a/b/de.lng" << "de.lng";
        QTest::newRow("backslash") << "{app}\\Lang\\de.lng" << "de.lng";
        QTest::newRow("colon is part of the name") << "/a/b:c.lng" << "b:c.lng";
        QTest::newRow("no folder") << "de.lng" << "de.lng";
        QTest::newRow("folder only") << "/a/" << "";
    }
    void fileNamePart()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(FileNamePart(path), name);
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
