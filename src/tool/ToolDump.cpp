// lingrid-tool dump [--keep-empty] FILE: a language file as JSON.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "tool/ToolTableJson.h"

#include <cstdio>
#include <new>

int RunDump(const QStringList& args)
{
    bool keepEmpty = false;
    QStringList paths;
    if (!ParseKeepEmptyAndPaths(args, keepEmpty, paths, 1)) {
        PrintError(QStringLiteral("Usage: lingrid-tool dump [--keep-empty] FILE"));
        return 2;
    }
    const QString& path = paths.first();
    TStrStrings table;
    table.KeepEmpty = keepEmpty;
    int exitCode = 0;
    try {
        table.LoadFromFile(path, TReadable::AnyFile);
    } catch (const ELingridError& e) {
        // What the table holds after a failed load is part of the answer.
        PrintError(e);
        exitCode = 1;
    }
    try {
        WriteTableJson(table, [](QByteArrayView bytes) { std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout); });
        std::fflush(stdout);
    } catch (const std::bad_alloc&) {
        table.Clear(); // room for the message
        PrintError(QStringLiteral("lingrid-tool: ") + NotEnoughMemoryMessage(path));
        return 1;
    }
    return exitCode;
}
