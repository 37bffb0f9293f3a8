#pragma once

#include "data/UContentHash.h"

#include <QFuture>
#include <QString>
#include <exception>
#include <memory>
#include <vector>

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

// Files read on the global thread pool ahead of the verbs that take them, so
// that the files an open needs are read at the same time. A read is taken by
// the path it was started for; what went wrong is thrown when it is taken,
// as the read itself would have thrown it.
class TReadsAhead {
public:
    ~TReadsAhead();

    void Start(const QString& path, bool keepEmpty);
    // The read of path started ahead, once it is done, or a read done now.
    TTableRead Take(const QString& path, bool keepEmpty);

private:
    struct TOutcome {
        TTableRead Read;
        std::exception_ptr Error;
    };
    struct TPending {
        QString Path;
        bool KeepEmpty;
        QFuture<std::shared_ptr<TOutcome>> Outcome;
    };
    std::vector<TPending> FPending;
};
