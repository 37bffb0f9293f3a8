#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// The fake viewer program, run on the test's session bus.
class TFakeViewer {
public:
    static inline const QString BusName = QStringLiteral("org.lingrid.ActiveObject.G5C1F3A9E7B424D8E9A612E0B7C4D9F13");

    ~TFakeViewer() { Stop(); }

    // Starts the viewer and waits until it owns its bus name.
    void Start(const QStringList& arguments)
    {
        FProcess.setProgram(QStringLiteral(FAKE_TELKAST));
        FProcess.setArguments(arguments);
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start();
        while (!Lines().contains(u"ready"))
            if (!FProcess.waitForReadyRead(-1))
                QFAIL("the fake viewer ended before it was ready");
    }

    // Ends the viewer; its name is gone from the bus when this returns.
    void Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        FProcess.waitForFinished(-1);
    }

    bool Running() const { return FProcess.state() != QProcess::NotRunning; }

    // Waits until the viewer ends by itself.
    void WaitForEnd() { FProcess.waitForFinished(-1); }

    // Every line the viewer printed so far: "ready", then one "call <path> <method> [<argument>]" per call.
    QStringList Lines()
    {
        // The viewer prints a call before it answers it, so the line is already in the pipe.
        while (FProcess.waitForReadyRead(0)) {
        }
        FOutput += QString::fromUtf8(FProcess.readAllStandardOutput());
        return FOutput.split(u'\n', Qt::SkipEmptyParts);
    }

    // The calls the viewer received.
    QStringList Calls() { return Lines().filter(QRegularExpression(QStringLiteral("^call "))); }

    static bool NameOwned() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(BusName); }

private:
    QProcess FProcess;
    QString FOutput;
};
