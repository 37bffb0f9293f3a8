// Runs every registered benchmark, or with --only NAME those whose names
// contain NAME (the option may repeat). `--probe NAME ARG...` is how the
// program runs a probe in a child of its own.
#include "Bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

// A function-local static is built on first use, so registering from static initializers in any
// translation unit works whatever their order.
static std::vector<TBench>& Benches()
{
    static std::vector<TBench> benches;
    return benches;
}

static std::map<QString, std::function<TProbeFigures(const QStringList&)>>& Probes()
{
    static std::map<QString, std::function<TProbeFigures(const QStringList&)>> probes;
    return probes;
}

void RegisterBench(const char* name, std::function<void()> run)
{
    Benches().push_back({name, std::move(run)});
}

void RegisterProbe(const char* name, std::function<TProbeFigures(const QStringList& args)> run)
{
    // A second probe of the same name replaces the first.
    Probes()[QString::fromUtf8(name)] = std::move(run);
}

void PrintFigure(const QString& label, double value, const QString& unit)
{
    // Flushed at once so each figure shows while later benchmarks still run, even when stdout is a
    // pipe.
    std::printf("  %-58s %12.3f %s\n", qPrintable(label), value, qPrintable(unit));
    std::fflush(stdout);
}

// CPU time of the calling thread only: time waiting, or spent in other threads, is not counted.
static double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The least of the runs, as the least disturbed: runs of 3.2, 2.9 and 3.0 ms give 2.9. With no
// repeats it returns 1e300.
double BestMs(int repeats, const std::function<void()>& fn)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const double start = ThreadCpuMs();
        fn();
        best = std::min(best, ThreadCpuMs() - start);
    }
    return best;
}

double BestWallMs(int repeats, const std::function<void()>& fn)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// RUSAGE_CHILDREN counts only children already ended and waited for, so fn must wait for its
// children; the difference is their user plus system time.
static double ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double BestChildMs(int repeats, const std::function<void()>& fn)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const double start = ChildrenCpuMs();
        fn();
        best = std::min(best, ChildrenCpuMs() - start);
    }
    return best;
}

// The child prints one "name<TAB>value" line per figure.
TProbeFigures RunProbe(const char* name, const QStringList& args)
{
    // Runs this same program as the child; its stderr goes straight to ours, its stdout is kept to
    // be read. A crash or a nonzero exit ends the whole run.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--probe"), name} + args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("the probe \"%s\" failed", name);
    TProbeFigures figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab, or starting with one, such as the empty one after the last newline,
        // are skipped; a repeated name keeps its last value.
        if (tab > 0)
            figures[QString::fromUtf8(line.left(tab))] = line.mid(tab + 1).toDouble();
    }
    return figures;
}

static int RunProbeHere(const QStringList& args)
{
    const auto probe = Probes().find(args.value(0));
    if (probe == Probes().end())
        qFatal("no probe \"%s\"", qPrintable(args.value(0)));
    const TProbeFigures figures = probe->second(args.mid(1));
    for (auto figure = figures.begin(); figure != figures.end(); ++figure)
        std::printf("%s\t%.17g\n", qPrintable(figure.key()), figure.value());
    return 0;
}

// A size field of /proc/self/status ("VmRSS:"), in bytes; -1 when unreadable.
static qint64 StatusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

qint64 CurrentResidentBytes()
{
    return StatusBytes("VmRSS:");
}

qint64 PeakResidentBytes()
{
    return StatusBytes("VmHWM:");
}

int main(int argc, char** argv)
{
    // Without a platform chosen, offscreen lets QApplication start with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Only as the first argument: the child then runs the probe alone and runs no benchmarks.
    if (args.value(0) == QLatin1String("--probe"))
        return RunProbeHere(args.mid(1));
    QStringList only;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Any other argument, or --only with no name after it, ends with the usage and exit code
        // 2.
        if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
            only.append(args[++i]);
        } else {
            std::fprintf(stderr, "Usage: lingrid-bench [--only NAME]...\n");
            return 2;
        }
    }
    // Sorted by name so the order does not depend on the order of registration.
    std::sort(Benches().begin(), Benches().end(),
              [](const TBench& a, const TBench& b) { return QString(a.Name) < QString(b.Name); });
    for (const TBench& bench : Benches()) {
        const QString name = QString::fromUtf8(bench.Name);
        if (!only.isEmpty()
            && std::none_of(only.begin(), only.end(), [&](const QString& o) { return name.contains(o); }))
            continue;
        // The name goes first so the figures printed while it runs appear under it.
        std::printf("%s\n", bench.Name);
        std::fflush(stdout);
        bench.Run();
    }
    return 0;
}
