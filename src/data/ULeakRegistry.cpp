/*
 * Keeps a count and a byte total per kind of live tracked object in one process-wide map, guarded
 * by a single mutex; Add and Remove adjust a kind's entry, creating it at zero on first use, and
 * Report lists each kind whose count is not zero.
 */
#include "data/ULeakRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace {
struct TKindCount {
    qint64 Count = 0;
    qint64 Bytes = 0;
};

std::map<std::string, TKindCount>& Kinds()
{
    static std::map<std::string, TKindCount> kinds;
    return kinds;
}

// Tables are read and dropped on worker threads as well.
std::mutex& KindsLock()
{
    static std::mutex lock;
    return lock;
}
}

namespace LeakRegistry {

void Add(const char* kind, std::size_t size)
{
    const std::lock_guard<std::mutex> locked(KindsLock());
    // The key is built from the text of kind, so two pointers to equal names share one entry.
    TKindCount& k = Kinds()[kind];
    ++k.Count;
    k.Bytes += qint64(size);
}

void Remove(const char* kind, std::size_t size)
{
    const std::lock_guard<std::mutex> locked(KindsLock());
    TKindCount& k = Kinds()[kind];
    --k.Count;
    k.Bytes -= qint64(size);
}

QString Report()
{
    const std::lock_guard<std::mutex> locked(KindsLock());
    QString report;
    // Map order sorts lines by kind name; kinds back at zero are skipped.
    for (const auto& [kind, k] : Kinds())
        if (k.Count != 0)
            report += QStringLiteral("%1 x %2 (%3 bytes)\n")
                          .arg(k.Count)
                          .arg(QString::fromStdString(kind))
                          .arg(k.Bytes);
    return report;
}

}
