/*
 * Reads a language file into a new table, keeping empty values as asked, and returns it with the
 * hash of its bytes.
 */
#include "session/UTableRead.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UFileNames.h"

TTableRead ReadTable(const QString& path, bool keepEmpty)
{
    if (!FileExists(path))
        throw ELingridError(QStringLiteral("File does not exist: ") + path);
    TTableRead read{std::make_unique<TStrStrings>(), {}};
    read.Table->KeepEmpty = keepEmpty;
    read.Table->LoadFromFile(path, TReadable::RegularFile, &read.Hash);
    return read;
}
