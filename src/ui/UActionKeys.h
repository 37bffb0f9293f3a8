#pragma once

class QKeyEvent;
class QWidget;

// Whether the key is the shortcut of an enabled action of the window: such a
// key belongs to the action, not to the focused control, which is to answer
// QEvent::ShortcutOverride for it by ignoring the event.
bool IsEnabledActionKey(const QWidget* window, const QKeyEvent* event);
