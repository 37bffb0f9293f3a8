/*
 * Tries once, without waiting, for a lock that no age makes stale, and reports QLockFile's error
 * on failure.
 */
#include "storage/UEditorLock.h"

std::unique_ptr<QLockFile> TryEditorLock(const QString& lockPath, QLockFile::LockError& error)
{
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    error = lock->error();
    return nullptr;
}
