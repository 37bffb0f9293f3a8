// The editor killed outright keeps what was typed: a child process of this
// test runs the window, types into two cells and is killed with SIGKILL; a
// second child recovers the texts and saves them.
#include "TMainWindowFixture.h"
#include "TScriptedFileDialogs.h"
#include "editor/UProgram.h"
#include "settings/UEditorCommandLine.h"
#include "settings/UUserFolders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

// Child side: runs the window on the target in folder; prints what the test
// checks. "type" types and waits to be killed; "recover" starts the window,
// "recover-named" the whole editor with the translation on its command line,
// as a launcher does; both answer the boxes with their defaults and save.
int RunChild(const QString& folder, const QString& mode)
{
    SetAppFolderForTesting(folder);
    TScriptedDialogs dialogs;
    TScriptedFileDialogs files;
    const auto say = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    const auto reportAndSave = [&](TfrmMain* window) {
        for (const auto& shown : dialogs.Shown)
            say(QStringLiteral("box ") + shown.Title);
        say(QStringLiteral("save ") + (window->acSave->isEnabled() ? QStringLiteral("on") : QStringLiteral("off")));
        window->acSave->trigger();
        window->close();
    };
    if (mode == QStringLiteral("recover-named")) {
        TEditorCommandLine options;
        options.Translation = folder + QStringLiteral("lang/fi.xml");
        // Runs once the editor has started and opened what it was given.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TfrmMain*>(widget))
                    reportAndSave(window);
        });
        return RunEditor(options);
    }
    auto* window = new TfrmMain;
    window->show();
    if (mode == QStringLiteral("type")) {
        files.Choose(folder + QStringLiteral("lang/fi.xml"));
        window->acOpen->trigger();
        for (const char* group : {"Main", "Dialogs"}) {
            window->SelectGroupByName(QString::fromLatin1(group));
            QTest::keyClicks(window->sgMain->InplaceEditor(), QStringLiteral("typed"));
        }
        // Long enough for the journal to reach the disk; then killed while waiting.
        QTest::qWait(1500);
        say(QStringLiteral("ready"));
        return QApplication::exec();
    }
    reportAndSave(window);
    delete window;
    return 0;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestRecoveryProcess : public QObject {
    Q_OBJECT

private slots:
    void killedEditorRecovers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("window") << "recover";
        QTest::newRow("translation on the command line") << "recover-named";
    }
    void killedEditorRecovers()
    {
        QFETCH(QString, start);
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        QDir(folder).mkpath(QStringLiteral("lang"));
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(folder + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(QStringLiteral("Lingrid.ini"),
              "[Target0]\nGlobalizedFileName=Globalized.xml\nDisplayName=Orvo\nFolder={app}/lang/\nExtension=.xml\n");
        write(QStringLiteral("Globalized.xml"), TMainWindowFixture::LanguageXml(TMainWindowFixture::StandardGroups()));
        write(QStringLiteral("lang/fi.xml"), TMainWindowFixture::LanguageXml({{"Main", {{"Quit", "Lopeta"}}}}));

        QProcess typing;
        typing.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder, QStringLiteral("type")});
        QVERIFY(typing.waitForStarted());
        while (!typing.canReadLine() && typing.state() == QProcess::Running)
            typing.waitForReadyRead(-1);
        QCOMPARE(typing.readLine().trimmed(), QByteArray("ready"));
        ::kill(pid_t(typing.processId()), SIGKILL);
        QVERIFY(typing.waitForFinished(-1));
        QCOMPARE(typing.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}).size(), 1);

        QProcess recovering;
        recovering.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--child"), folder, start});
        QVERIFY(recovering.waitForFinished(-1));
        QCOMPARE(recovering.exitStatus(), QProcess::NormalExit);
        const QByteArray said = recovering.readAllStandardOutput();
        QVERIFY2(said.contains("box Recover Translation\nsave on\n"), said.constData());
        QCOMPARE(recovering.exitCode(), 0);

        const QByteArray saved = Bytes(folder + QStringLiteral("lang/fi.xml"));
        QVERIFY2(saved.contains("name=\"Title\">typed<"), saved.constData());
        QVERIFY2(saved.contains("name=\"OK\">typed<"), saved.constData());
        QVERIFY(saved.contains("Lopeta"));
        QVERIFY(QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}).isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--child"))
        return RunChild(args[2], args[3]);
    TestRecoveryProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery_process.moc"
