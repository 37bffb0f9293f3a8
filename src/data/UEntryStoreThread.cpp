/*
 * Packs each added entry into a batch on the caller's thread and hands full batches to a worker
 * thread through a mutex-guarded queue of bounded length. The worker decodes and stores each batch
 * through a TEntryStore, then returns the emptied string to a spare list so the parser can reuse
 * its memory. A failure on the worker is kept and rethrown by Finish. Stop closes the queue and
 * joins the worker; without discarding, the worker drains the queue first.
 */
#include "data/UEntryStoreThread.h"

#include "data/UStrStrings.h"

#include <cstring>
#include <new>
#include <system_error>

namespace {

// A batch is handed over when it reaches this size; a few batches may wait, so
// memory stays bounded however far the parser runs ahead.
constexpr size_t BatchBytes = 1 << 18;
// Waiting batches thus hold about 8 × 256 KiB = 2 MiB, beyond the batch being filled.
constexpr size_t MaxQueuedBatches = 8;

// A field is its length as four native-order bytes followed by its bytes; the name "ab" becomes
// four length bytes holding 2, then 'a', 'b'.
void PutField(std::string& batch, std::string_view field)
{
    const auto size = quint32(field.size());
    batch.append(reinterpret_cast<const char*>(&size), sizeof size);
    batch.append(field);
}

// Reads one field in PutField's layout and moves pos past it; memcpy is used because the length
// may sit at any alignment.
std::string_view TakeField(const std::string& batch, size_t& pos)
{
    quint32 size = 0;
    std::memcpy(&size, batch.data() + pos, sizeof size);
    pos += sizeof size;
    const std::string_view field(batch.data() + pos, size);
    pos += size;
    return field;
}

} // namespace

TEntryStoreThread::TEntryStoreThread(TStrStrings& table) : FTable(table), FStore(table)
{
    try {
        // The thread starts last, so Run only ever sees members that are already constructed.
        FWorker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // A thread fails to start when the process runs out of memory for its stack.
        throw std::bad_alloc();
    }
}

TEntryStoreThread::~TEntryStoreThread()
{
    Stop(true);
}

void TEntryStoreThread::Add(std::string_view section, std::string_view name, std::string_view value)
{
    PutField(FBatch, section);
    PutField(FBatch, name);
    PutField(FBatch, value);
    if (FBatch.size() >= BatchBytes)
        Send();
}

void TEntryStoreThread::Send()
{
    std::unique_lock lock(FLock);
    // The parser blocks while eight batches wait; an error also wakes it, because a failed worker
    // never takes another batch.
    FChanged.wait(lock, [this] { return FQueue.size() < MaxQueuedBatches || FError; });
    if (!FError) // after a failure nothing more is stored
        FQueue.push_back(std::move(FBatch));
    FChanged.notify_all();
    FBatch.clear();
    // Taking a stored batch's string reuses its capacity instead of growing a new one.
    if (!FSpare.empty()) {
        FBatch.swap(FSpare.back());
        FSpare.pop_back();
    }
}

void TEntryStoreThread::Finish()
{
    if (!FBatch.empty())
        Send();
    // Closing without discarding lets the worker store every queued batch before the join returns.
    Stop(false);
    if (FError)
        std::rethrow_exception(FError);
}

void TEntryStoreThread::Abandon()
{
    Stop(true);
}

void TEntryStoreThread::Stop(bool discard)
{
    {
        std::lock_guard lock(FLock);
        FClosed = true;
        // Discarding is sticky, so a later Stop(false) cannot bring discarded batches back.
        FDiscard = FDiscard || discard;
        FChanged.notify_all();
    }
    if (FWorker.joinable())
        FWorker.join();
}

void TEntryStoreThread::Run()
{
    for (;;) {
        std::string batch;
        {
            std::unique_lock lock(FLock);
            FChanged.wait(lock, [this] { return !FQueue.empty() || FClosed; });
            // Closed with an empty queue means every batch is stored; discarding leaves queued
            // batches unstored.
            if (FDiscard || FQueue.empty())
                return;
            batch = std::move(FQueue.front());
            FQueue.pop_front();
            // Frees room in the queue for a Send that is waiting.
            FChanged.notify_all();
        }
        try {
            // Storing runs outside the lock, so the parser can queue more batches meanwhile.
            StoreBatch(batch);
            batch.clear();
            std::lock_guard lock(FLock);
            FSpare.push_back(std::move(batch));
        } catch (...) {
            std::lock_guard lock(FLock);
            FError = std::current_exception();
            // The remaining batches are dropped, and waiters wake to see FError.
            FQueue.clear();
            FChanged.notify_all();
            return;
        }
    }
}

void TEntryStoreThread::StoreBatch(const std::string& batch)
{
    for (size_t pos = 0; pos < batch.size();) {
        const std::string_view section = TakeField(batch, pos);
        const std::string_view name = TakeField(batch, pos);
        const std::string_view value = TakeField(batch, pos);
        // The section is looked up again only when it differs from the previous record's. The
        // comparison uses a copy because the batch's memory is reused.
        if (section != FSectionBytes) {
            FSectionBytes = section;
            FStore.Section(section);
        }
        FStore.Add(name, value);
    }
}
