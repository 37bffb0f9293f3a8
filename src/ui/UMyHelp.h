#pragma once

#include <QPointer>
#include <QString>
#include <array>

class TfrmHelp;

// Keeps at most one help window per slot; there is one slot, 0. The manager
// does not own the windows: each frees itself when closed, and those still
// open when the event loop ends are freed with the application.
class THelpWindowsManager {
public:
    static constexpr int SlotCount = 1;

    // Opens a help window for the file in the slot, or, when the slot holds one
    // already, gives that window the focus (it keeps its file).
    void ShowHelp(const QString& fileName, int slot);
    // Queries answer false and ClearWindow does nothing for a slot that does
    // not exist; storing a window there or focusing it raises an index error.
    bool HasWindow(int slot) const;
    void SetWindow(int slot, TfrmHelp* window);
    void ClearWindow(int slot);
    void FocusWindow(int slot);
    TfrmHelp* Window(int slot) const;

private:
    static bool IsSlot(int slot) { return slot >= 0 && slot < SlotCount; }
    static void CheckSlot(int slot);

    // A window freed by other means leaves its slot empty, never dangling.
    std::array<QPointer<TfrmHelp>, SlotCount> FWindows;
};

extern THelpWindowsManager HelpWindowsManager;

// The program's entry to help: HelpWindowsManager.ShowHelp.
void ShowHelpWindow(const QString& fileName, int slot);
