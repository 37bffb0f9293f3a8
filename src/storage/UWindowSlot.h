#pragma once

#include <memory>

class QLockFile;

// The place of this editor's window among the user's running editors: the
// first free slot, held as a lock file in the user's state folder until the
// editor ends (a slot left by an editor that is gone is free again). A second
// window put where the first one was remembered would hide it, so the window
// moves by its slot.
class TWindowSlot {
public:
    ~TWindowSlot();

    // The first free slot; null when no slot can be held (the window then
    // opens where it was remembered, as the first one does).
    static std::unique_ptr<TWindowSlot> Take();

    // 0 for the first running editor, 1 for the second, ...
    int Index() const { return FIndex; }

private:
    TWindowSlot(int index, std::unique_ptr<QLockFile> lock);

    int FIndex;
    std::unique_ptr<QLockFile> FLock;
};
