#pragma once

#include <QKeySequence>

class QAction;
class QKeyEvent;
class QWidget;

// Whether the key is the shortcut of an enabled action of the window: such a
// key belongs to the action, not to the focused control, which is to answer
// QEvent::ShortcutOverride for it by ignoring the event.
bool IsEnabledActionKey(const QWidget* window, const QKeyEvent* event);

// The window's action that one of the standard key's bindings belongs to, or nullptr.
QAction* StandardKeyAction(const QWidget* window, QKeySequence::StandardKey key);
