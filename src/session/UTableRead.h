#pragma once

#include "data/UContentHash.h"

#include <QString>
#include <memory>

class TStrStrings;

// A language file read into a fresh table, with the hash of its bytes as read.
struct TTableRead {
    std::unique_ptr<TStrStrings> Table;
    TContentHash Hash;
};

// The file read into a fresh table, which replaces the old one only once the
// whole file has loaded: a broken file leaves the table as it was, so that a
// following Save cannot write its remains over the old translation. Throws
// ELingridError.
TTableRead ReadTable(const QString& path, bool keepEmpty);
