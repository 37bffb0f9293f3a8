/*
 * Matches keys against the shortcuts of the window's own actions, either for one pressed key or
 * for every binding of a standard key.
 */
#include "ui/UActionKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

bool IsEnabledActionKey(const QWidget* window, const QKeyEvent* event)
{
    const QKeySequence pressed(event->keyCombination());
    for (const QAction* action : window->actions())
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    return false;
}

QAction* StandardKeyAction(const QWidget* window, QKeySequence::StandardKey key)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    for (QAction* action : window->actions())
        for (const QKeySequence& binding : bindings)
            if (action->shortcuts().contains(binding))
                return action;
    return nullptr;
}
