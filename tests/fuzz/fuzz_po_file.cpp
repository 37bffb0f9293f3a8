// The PO reader on arbitrary bytes: read whole or refused, and
// libgettextpo's parse state freed on every path (the seed run checks for
// leaks).
#include "TImportChecks.h"
#include "exchange/UPoFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RequireReadOrRefused([&](const QString& name) { return ReadPoText(bytes, name); });
    return 0;
}
