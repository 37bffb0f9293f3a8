#include "settings/UKNOWNFOLDER.h"
#include "settings/UStrings.h"

#include <QtTest>

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void expandPath_data()
    {
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        const QString d = QStringLiteral("/usr/share");
        QTest::newRow("app backslash") << d << "{app}\\Lang" << "/opt/lg\\Lang";
        QTest::newRow("app joined") << d << "{app}Lang" << "/opt/lgLang";
        QTest::newRow("app alone") << d << "{app}" << "/opt/lg";
        QTest::newRow("appdata") << d << "{appdata}\\Vendor\\Lang" << "/usr/share\\Vendor\\Lang";
        QTest::newRow("upper appdata") << d << "{APPDATA}\\x" << "{APPDATA}\\x";
        QTest::newRow("mixed app") << d << "{App}\\x" << "{App}\\x";
        QTest::newRow("not at start") << d << "x\\{app}" << "x\\{app}";
        QTest::newRow("relative") << d << "Lang" << "Lang";
        QTest::newRow("appdata then app") << d << "{appdata}{app}/x" << "/usr/share{app}/x";
        QTest::newRow("empty data folder") << "" << "{appdata}{app}/x" << "/opt/lg/x";
        QTest::newRow("empty data folder keeps rest") << "" << "{appdata}\\Lang" << "\\Lang";
        QTest::newRow("empty") << d << "" << "";
    }
    void expandPath()
    {
        QFETCH(QString, dataFolder);
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        SetAppFolderForTesting(QStringLiteral("/opt/lg/"));
        SetCommonAppDataFolderForTesting(dataFolder);
        QCOMPARE(ExpandPath(text), expanded);
        ResetCommonAppDataFolderForTesting();
        SetAppFolderForTesting({});
    }
    void appFolderIsExecutableFolder()
    {
        QCOMPARE(GetAppFolder(), QCoreApplication::applicationDirPath() + u'/');
        QCOMPARE(GetAppFolderNoSlash(), QCoreApplication::applicationDirPath());
    }
    void commonAppDataHasNoTrailingSlash()
    {
        qputenv("XDG_DATA_DIRS", "/srv/data/:/usr/share");
        QCOMPARE(GetCommonAppDataFolder(), QStringLiteral("/srv/data"));
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
