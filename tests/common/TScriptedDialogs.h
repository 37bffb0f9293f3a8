#pragma once

#include "ui/UDialogs.h"

#include <QList>
#include <QStringList>

// Answers message boxes from a script and records every box shown.
// Installed for its lifetime; a box with no scripted answer gets its default
// button, so a test never blocks on a dialog.
class TScriptedDialogs : public TDialogs {
public:
    struct TShown {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Buttons;
        QMessageBox::StandardButton Default;
    };

    TScriptedDialogs() { SetDialogs(this); }
    ~TScriptedDialogs() override { SetDialogs(nullptr); }

    void Answer(QMessageBox::StandardButton button) { FAnswers.append(button); }

    QMessageBox::StandardButton Show(const QString& title, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override
    {
        Shown.append({title, text, icon, buttons, defaultButton});
        return FAnswers.isEmpty() ? defaultButton : FAnswers.takeFirst();
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const TShown& s : Shown)
            texts.append(s.Text);
        return texts;
    }

    QList<TShown> Shown;

private:
    QList<QMessageBox::StandardButton> FAnswers;
};
