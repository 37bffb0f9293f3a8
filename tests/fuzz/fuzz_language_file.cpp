// The language-file reader on arbitrary bytes, into a table with and without
// KeepEmpty. A file the parser rejects stores nothing; whatever a load stores
// (also before a format error) saves and reads back identically.
#include "TFuzzChecks.h"

#include <cstddef>
#include <cstdint>

namespace {

// The format errors that keep what was stored before them; every other load
// error is the parser's and must leave the table empty.
bool KeepsStoredEntries(const QString& message)
{
    return message == QLatin1String("Element does not contain a single text node")
           || message == QLatin1String("Could not convert variant of type (Null) into type (OleStr)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = ScratchPath(QStringLiteral("input.xml"));
    WriteBytes(input, data, size);
    for (const bool keepEmpty : {false, true}) {
        TStrStrings table;
        table.KeepEmpty = keepEmpty;
        try {
            table.LoadFromFile(input);
        } catch (const ELingridError& e) {
            if (!KeepsStoredEntries(e.Message())) {
                Require(table.SectionCount() == 0, "a rejected file stores nothing",
                        e.Message() + u'\n' + TableText(table));
                continue;
            }
        }
        Require(!TableHasUnwritable(table), "a loaded table holds only characters XML can carry", TableText(table));
        RequireSavesAndReloads(table, ScratchPath(QStringLiteral("saved.xml")));
    }
    return 0;
}
