#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class TStrStrings;

// A named benchmark that prints its own figures. Register one per file:
//   LINGRID_BENCH("file format") { ... }
struct TBench {
    const char* Name;
    std::function<void()> Run;
};

void RegisterBench(const char* name, std::function<void()> run);

// Prints "  <label>: <value> <unit>" aligned, so runs can be compared by eye.
void PrintFigure(const QString& label, double value, const QString& unit);

// Milliseconds of this thread's CPU time that fn takes, best of `repeats`
// runs: on a shared machine other processes do not count, and ratios of two
// such figures hold from one run to the next.
double BestMs(int repeats, const std::function<void()>& fn);
// The same in wall-clock time, for what a user waits for, the disk included.
double BestWallMs(int repeats, const std::function<void()>& fn);
// The CPU time of the child processes that fn starts and waits for.
double BestChildMs(int repeats, const std::function<void()>& fn);

// Figures a probe measured in a child process, by name.
using TProbeFigures = QMap<QString, double>;
// A probe runs in a fresh child process of this program, so that its memory
// figures start from a clean heap, not one that earlier benches left behind.
// Register one with RegisterProbe; RunProbe starts a child for it and gives
// the figures it returned.
void RegisterProbe(const char* name, std::function<TProbeFigures(const QStringList& args)> run);
TProbeFigures RunProbe(const char* name, const QStringList& args);

// Writes the bench's language file of 2,000 sections of 250 entries, values of
// 40 to 120 characters, to path.
void WriteLargeFile(const QString& path);

// Loads the file WriteLargeFile wrote as the globalized table (KeepEmpty) and
// the reference, and makes a translation of every reference text: upper case,
// every tenth row without its final character and, with extraPlaceholders,
// every fiftieth with a placeholder too many.
void LoadTranslatedLargeFile(const QString& path, TStrStrings& globalized, TStrStrings& reference,
                             TStrStrings& translation, bool extraPlaceholders);

// Resident set size of this process in bytes, now (VmRSS) and at its peak (VmHWM).
qint64 CurrentResidentBytes();
qint64 PeakResidentBytes();

#define LINGRID_BENCH_CAT2(a, b) a##b
#define LINGRID_BENCH_CAT(a, b) LINGRID_BENCH_CAT2(a, b)
#define LINGRID_BENCH(name)                                                             \
    static void LINGRID_BENCH_CAT(bench_, __LINE__)();                                  \
    static const bool LINGRID_BENCH_CAT(bench_reg_, __LINE__) =                         \
        (RegisterBench(name, &LINGRID_BENCH_CAT(bench_, __LINE__)), true);              \
    static void LINGRID_BENCH_CAT(bench_, __LINE__)()
