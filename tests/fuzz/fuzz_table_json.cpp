// The JSON input of "lingrid-tool write", as the command handles it: read into
// a table with and without KeepEmpty, then saved. Input that is rejected stores
// nothing; a save fails only for a character XML cannot carry, and a saved
// table reads back identically.
#include "TFuzzChecks.h"
#include "tool/ToolTableJson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool keepEmpty : {false, true}) {
        TStrStrings table;
        table.KeepEmpty = keepEmpty;
        try {
            TableFromJson(json, table);
        } catch (const ELingridError& e) {
            Require(table.SectionCount() == 0, "rejected input stores nothing", e.Message() + u'\n' + TableText(table));
            continue;
        }
        const QString saved = ScratchPath(QStringLiteral("saved.xml"));
        if (TableHasUnwritable(table)) {
            QFile::remove(saved);
            try {
                table.SaveToFile(saved);
                Require(false, "a table with a character XML cannot carry is not saved", TableText(table));
            } catch (const ELingridError&) {
                Require(!QFile::exists(saved), "a refused save leaves no file");
            }
            continue;
        }
        RequireSavesAndReloads(table, saved);
    }
    return 0;
}
