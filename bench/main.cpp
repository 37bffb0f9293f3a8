// Runs every registered benchmark, or those whose names are given as arguments.
#include "Bench.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

static std::vector<TBench>& Benches()
{
    static std::vector<TBench> benches;
    return benches;
}

void RegisterBench(const char* name, std::function<void()> run)
{
    Benches().push_back({name, std::move(run)});
}

void PrintFigure(const QString& label, double value, const QString& unit)
{
    std::printf("  %-58s %12.3f %s\n", qPrintable(label), value, qPrintable(unit));
    std::fflush(stdout);
}

double BestMs(int repeats, const std::function<void()>& fn)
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList wanted = app.arguments().mid(1);
    std::sort(Benches().begin(), Benches().end(),
              [](const TBench& a, const TBench& b) { return QString(a.Name) < QString(b.Name); });
    for (const TBench& bench : Benches()) {
        if (!wanted.isEmpty() && !wanted.contains(QString(bench.Name)))
            continue;
        std::printf("%s\n", bench.Name);
        bench.Run();
    }
    return 0;
}
