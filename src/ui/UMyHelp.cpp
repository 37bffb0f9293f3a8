#include "ui/UMyHelp.h"

#include "data/ULingridError.h"
#include "ui/UDialogs.h"
#include "ui/UHelp.h"

#include <QCoreApplication>

THelpWindowsManager HelpWindowsManager;

namespace {
// The application owns the help windows: those still open when its event
// loop ends are freed then. An open help window does not keep the program
// running: it ends when the main window closes.
TfrmHelp* NewApplicationOwnedHelpWindow()
{
    auto* window = new TfrmHelp();
    window->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}
}

void THelpWindowsManager::ShowHelp(const QString& fileName, int slot)
{
    if (HasWindow(slot)) {
        FocusWindow(slot);
        return;
    }
    TfrmHelp* window = NewApplicationOwnedHelpWindow(); // an error here goes to the caller
    try {
        SetWindow(slot, window);
        window->SetHelpFile(fileName, slot);
        window->show();
        window->raise();
        window->activateWindow();
    } catch (...) {
        delete window; // its slot empties itself
        MessageDlg(QStringLiteral("Could not create/show window"), TMsgDlgType::mtError, QMessageBox::Ok);
    }
}

bool THelpWindowsManager::HasWindow(int slot) const
{
    return Window(slot) != nullptr;
}

TfrmHelp* THelpWindowsManager::Window(int slot) const
{
    return IsSlot(slot) ? FWindows[slot].data() : nullptr;
}

void THelpWindowsManager::SetWindow(int slot, TfrmHelp* window)
{
    CheckSlot(slot);
    FWindows[slot] = window;
}

void THelpWindowsManager::ClearWindow(int slot)
{
    if (IsSlot(slot))
        FWindows[slot] = nullptr;
}

void THelpWindowsManager::FocusWindow(int slot)
{
    CheckSlot(slot);
    TfrmHelp* window = FWindows[slot];
    if (!window || window->isActiveWindow())
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWidget* control = window->focusWidget())
        control->setFocus();
    else
        window->setFocus();
}

void THelpWindowsManager::CheckSlot(int slot)
{
    if (!IsSlot(slot))
        ThrowListIndexError(slot);
}

void ShowHelpWindow(const QString& fileName, int slot)
{
    HelpWindowsManager.ShowHelp(fileName, slot);
}
