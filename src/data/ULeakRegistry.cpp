#include "data/ULeakRegistry.h"

#include <map>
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
}

namespace LeakRegistry {

void Add(const char* kind, std::size_t size)
{
    TKindCount& k = Kinds()[kind];
    ++k.Count;
    k.Bytes += qint64(size);
}

void Remove(const char* kind, std::size_t size)
{
    TKindCount& k = Kinds()[kind];
    --k.Count;
    k.Bytes -= qint64(size);
}

QString Report()
{
    QString report;
    for (const auto& [kind, k] : Kinds())
        if (k.Count != 0)
            report += QStringLiteral("%1 x %2 (%3 bytes)\n")
                          .arg(k.Count)
                          .arg(QString::fromStdString(kind))
                          .arg(k.Bytes);
    return report;
}

}
