// The PO reader on arbitrary bytes: read whole or refused, and everything it
// and libgettextpo allocate freed on every path (the seed run checks for
// leaks).
#include "TImportChecks.h"
#include "exchange/UPoFile.h"

#include <cstddef>
#include <cstdint>
#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // At a syntax error libgettextpo (0.21) loses parts of its parse state,
    // which nothing outside it can reach: text it cannot parse is read without
    // leak checks, every other text once more with them.
    bool parses = true;
    __lsan_disable();
    RequireReadOrRefused([&](const QString& name) {
        try {
            return ReadPoText(bytes, name);
        } catch (const ELingridError& e) {
            parses = !e.Message().contains(QStringLiteral(" is not a PO file: "));
            throw;
        }
    });
    __lsan_enable();
    if (parses)
        RequireReadOrRefused([&](const QString& name) { return ReadPoText(bytes, name); });
    return 0;
}

// libgettextpo (0.21) also loses its copy of the file name on every read.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgettextpo_lex_start\n";
}

// The library has no frame pointers: only the full unwinder sees the frame
// the suppression names.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
