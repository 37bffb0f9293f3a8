// The XLIFF reader on arbitrary bytes, in any encoding the document names:
// read whole or refused.
#include "TImportChecks.h"
#include "exchange/UXliffFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RequireReadOrRefused([&](const QString& name) { return ReadXliffText(bytes, name); });
    return 0;
}
