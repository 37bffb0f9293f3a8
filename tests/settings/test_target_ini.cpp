// Which Lingrid.ini the editor finds, and where it says it looked.
#include "settings/UStrings.h"
#include "settings/UTargetIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}

class TestTargetIni : public QObject {
    Q_OBJECT

    QTemporaryDir FProgram;
    QString FUserIni;

private slots:
    void init()
    {
        SetAppFolderForTesting(FProgram.path() + u'/');
        FUserIni = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/lingrid/Lingrid.ini");
        QFile::remove(FUserIni);
        QFile::remove(FProgram.path() + QStringLiteral("/Lingrid.ini"));
    }

    void cleanup()
    {
        // The ini beside the program is the default: this forgets a target chosen elsewhere.
        SetAppFolderForTesting(FProgram.path() + u'/');
        UseTargetIni(FProgram.path() + QStringLiteral("/Lingrid.ini"));
        QCOMPARE(TargetIniPath(), FProgram.path() + QStringLiteral("/Lingrid.ini"));
        SetAppFolderForTesting({});
    }

    void programFolderFirstThenUserThenSystem()
    {
        const QStringList candidates = TargetIniCandidates();
        QVERIFY(candidates.size() >= 3);
        QCOMPARE(candidates[0], FProgram.path() + QStringLiteral("/Lingrid.ini"));
        QCOMPARE(candidates[1], FUserIni);
        // The system folders follow ($XDG_CONFIG_DIRS, by default /etc/xdg).
        for (const QString& path : candidates.mid(2))
            QVERIFY2(path.endsWith(QStringLiteral("/lingrid/Lingrid.ini")), qPrintable(path));
    }

    void firstExistingCandidateWins()
    {
        QCOMPARE(FindTargetIni(TargetIniCandidates()), QString());
        Touch(FUserIni);
        QCOMPARE(FindTargetIni(TargetIniCandidates()), FUserIni);
        Touch(FProgram.path() + QStringLiteral("/Lingrid.ini"));
        QCOMPARE(FindTargetIni(TargetIniCandidates()), FProgram.path() + QStringLiteral("/Lingrid.ini"));
    }

    // A target elsewhere is read from its own folder: "{app}" and the
    // globalized file name refer to where its ini lies.
    void targetElsewhereTakesItsFolder()
    {
        QTemporaryDir elsewhere;
        const QString ini = elsewhere.path() + QStringLiteral("/mytarget.ini");
        UseTargetIni(ini);
        QCOMPARE(TargetIniPath(), ini);
        QCOMPARE(GetAppFolder(), elsewhere.path() + u'/');
        QCOMPARE(ExpandPath(QStringLiteral("{app}/lang/")), elsewhere.path() + QStringLiteral("/lang/"));
        QCOMPARE(MissingTargetIniText(), QStringLiteral("No target settings found. Looked for:\n") + ini);
    }

    void missingTextListsEveryCandidate()
    {
        const QString text = MissingTargetIniText();
        for (const QString& path : TargetIniCandidates())
            QVERIFY2(text.contains(u'\n' + path), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestTargetIni)
#include "test_target_ini.moc"
