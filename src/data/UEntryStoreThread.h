#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/UEntryStore.h"

class TStrStrings;

// Stores entries read from a file into a table on a second thread, so that
// decoding the texts and building the table overlap with parsing. Entries are
// stored in the order they were added, exactly as SetValue would store them.
// The table must not be touched by anyone else until Finish or Abandon.
class TEntryStoreThread {
public:
    explicit TEntryStoreThread(TStrStrings& table);
    ~TEntryStoreThread();
    TEntryStoreThread(const TEntryStoreThread&) = delete;
    TEntryStoreThread& operator=(const TEntryStoreThread&) = delete;

    // Texts in UTF-8.
    void Add(std::string_view section, std::string_view name, std::string_view value);
    // Waits until every added entry is stored; rethrows what storing threw.
    void Finish();
    // Stops storing; what was stored stays in the table.
    void Abandon();

private:
    void Run();
    void StoreBatch(const std::string& batch);
    void Send();
    void Stop(bool discard);

    TStrStrings& FTable;
    std::string FBatch; // records being filled: length-prefixed section, name, value

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::string> FQueue;
    std::vector<std::string> FSpare; // stored batches, kept for their memory
    bool FClosed = false;
    bool FDiscard = false;
    std::exception_ptr FError;

    // Worker side.
    TEntryStore FStore;
    std::string FSectionBytes; // of the previous record

    std::thread FWorker; // started once everything above exists
};
