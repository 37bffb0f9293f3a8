#pragma once

#include "ui/UFileDialogs.h"

#include <QList>
#include <QStringList>

// Answers open dialogs from a script: each answer is a path to choose, or an
// empty text to cancel; with no answer left the dialog is cancelled. Records
// what every dialog showed. Installed for its lifetime.
class TScriptedFileDialogs : public TFileDialogs {
public:
    struct TShown {
        QString InitialDir;
        QString Filter;
        QString Offered;
        QStringList Places;
    };

    TScriptedFileDialogs() { SetFileDialogs(this); }
    ~TScriptedFileDialogs() override { SetFileDialogs(nullptr); }

    void Choose(const QString& path) { FAnswers.append(path); }
    void Cancel() { FAnswers.append(QString()); }

    QString Execute(TOpenDialog& dialog) override
    {
        Shown.append({dialog.InitialDir(), dialog.Filter(), dialog.FileName(), dialog.Places()});
        return FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
    }

    QList<TShown> Shown;

private:
    QStringList FAnswers;
};
