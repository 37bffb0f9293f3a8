/*
 * Reads language files on the global thread pool and hands them out by path and keepEmpty. Any
 * exception is kept with the outcome and rethrown when the read is taken. A Take with no matching
 * pending read reads the file on the spot.
 */
#include "session/UTableReads.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UFileNames.h"

#include <QPromise>
#include <QThreadPool>

TTableRead ReadTable(const QString& path, bool keepEmpty)
{
    if (!FileExists(path))
        throw ELingridError(QStringLiteral("File does not exist: ") + path);
    TTableRead read{std::make_unique<TStrStrings>(), {}};
    read.Table->KeepEmpty = keepEmpty;
    read.Table->LoadFromFile(path, TReadable::RegularFile, &read.Hash);
    return read;
}

TReadsAhead::~TReadsAhead()
{
    // Waits for each read not yet taken to end before the list goes.
    for (TPending& pending : FPending)
        pending.Outcome.waitForFinished();
}

void TReadsAhead::Start(const QString& path, bool keepEmpty)
{
    auto promise = std::make_shared<QPromise<std::shared_ptr<TOutcome>>>();
    FPending.push_back({path, keepEmpty, promise->future()});
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, keepEmpty] {
        auto outcome = std::make_shared<TOutcome>();
        try {
            outcome->Read = ReadTable(path, keepEmpty);
        } catch (...) {
            outcome->Error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
}

TTableRead TReadsAhead::Take(const QString& path, bool keepEmpty)
{
    const auto pending = std::find_if(FPending.begin(), FPending.end(), [&](const TPending& p) {
        return p.Path == path && p.KeepEmpty == keepEmpty;
    });
    if (pending == FPending.end())
        return ReadTable(path, keepEmpty);
    // result() blocks until the pool task has added its outcome.
    const std::shared_ptr<TOutcome> outcome = pending->Outcome.result();
    // The read is removed once taken, so a later Take of the same path reads the file again.
    FPending.erase(pending);
    if (outcome->Error)
        std::rethrow_exception(outcome->Error);
    return std::move(outcome->Read);
}
