/*
 * Take makes the slots folder, then tries the lock files window-0 to window-15 in order. The first
 * one it can lock gives the index, and that lock is held as long as the TWindowSlot lives.
 */
#include "storage/UWindowSlot.h"

#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "settings/UUserFolders.h"
#include "storage/UEditorLock.h"

namespace {

// More editors than this at once share the last place.
constexpr int SlotCount = 16;

}

TWindowSlot::TWindowSlot(int index, std::unique_ptr<QLockFile> lock) : FIndex(index), FLock(std::move(lock)) {}

TWindowSlot::~TWindowSlot() = default;

std::unique_ptr<TWindowSlot> TWindowSlot::Take()
{
    try {
        MakePrivateFolder(WindowSlotsFolder());
    } catch (const ELingridError&) {
        return nullptr;
    }
    for (int index = 0; index < SlotCount; ++index) {
        QLockFile::LockError error = QLockFile::NoError;
        auto lock = TryEditorLock(WindowSlotsFolder() + QStringLiteral("window-%1.lock").arg(index), error);
        if (lock)
            return std::unique_ptr<TWindowSlot>(new TWindowSlot(index, std::move(lock)));
        // A slot held by another editor moves on to the next one; any other lock error gives null,
        // as does every slot being held.
        if (error != QLockFile::LockFailedError)
            return nullptr;
    }
    return nullptr;
}
