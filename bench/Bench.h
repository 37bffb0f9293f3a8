#pragma once

#include <QElapsedTimer>
#include <QString>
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

// Milliseconds that fn takes, best of `repeats` runs.
double BestMs(int repeats, const std::function<void()>& fn);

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
