#pragma once

#include <QLockFile>
#include <memory>

// Takes the lock file at lockPath for this editor, however long it runs: a
// lock is stale only when the editor that took it is gone, and then it is
// taken over. Null when another running editor holds it; error says why.
std::unique_ptr<QLockFile> TryEditorLock(const QString& lockPath, QLockFile::LockError& error);
