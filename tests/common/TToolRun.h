#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

// One run of the built lingrid-tool (its path comes in as LINGRID_TOOL).
struct TToolRun {
    int ExitCode = -1; // -1: the program crashed
    QByteArray Out;
    QByteArray Err;
};

// Runs lingrid-tool with args, input on stdin and extra environment variables;
// childSetup runs in the child between fork and exec.
inline TToolRun RunTool(const QStringList& args, const QByteArray& input = {},
                        const QList<QPair<QString, QString>>& environment = {},
                        const std::function<void()>& childSetup = {})
{
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(LINGRID_TOOL), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    TToolRun run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}
