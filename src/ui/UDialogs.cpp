/*
 * Sends every message box through one Show call on TDialogSeam::Current(), either TRealDialogs'
 * modal QMessageBox or the TDialogs that SetDialogs installed. MessageDlg, AskTitled,
 * ShowStandardError and ReportLeaks only choose the title, icon, buttons and default button for
 * that call, and ErrorMessage turns a caught exception into the text for the error box.
 */
#include "ui/UDialogs.h"

#include "ui/USeam.h"

#include "data/ULeakRegistry.h"
#include "data/ULingridError.h"

namespace {

class TRealDialogs : public TDialogs {
public:
    QMessageBox::StandardButton Show(const QString& title, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, title, text, buttons);
        box.setDefaultButton(defaultButton);
        // QMessageBox::exec returns the pressed standard button's value as an int when standard
        // buttons are used, so the cast recovers it.
        return QMessageBox::StandardButton(box.exec());
    }
};

using TDialogSeam = TSeam<TDialogs, TRealDialogs>;

}

void SetDialogs(TDialogs* dialogs)
{
    TDialogSeam::Installed() = dialogs;
}

QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case TMsgDlgType::mtWarning: title = QStringLiteral("Warning"); icon = QMessageBox::Warning; break;
    case TMsgDlgType::mtError: title = QStringLiteral("Error"); icon = QMessageBox::Critical; break;
    case TMsgDlgType::mtInformation: title = QStringLiteral("Information"); icon = QMessageBox::Information; break;
    case TMsgDlgType::mtConfirmation: title = QStringLiteral("Confirm"); icon = QMessageBox::Question; break;
    }
    // Used only when the caller names no default: Ok|Cancel gives Ok, and Yes|No|Cancel gives Yes.
    if (defaultButton == QMessageBox::NoButton)
        defaultButton = buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    return TDialogSeam::Current().Show(title, text, icon, buttons, defaultButton);
}

QMessageBox::StandardButton AskTitled(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    return TDialogSeam::Current().Show(title, text, QMessageBox::Question, buttons, defaultButton);
}

QString ApplicationTitle()
{
    return QStringLiteral("Lingrid");
}

QString WithFullStop(const QString& message)
{
    // Compared by code point: a message ending in a letter or digit gains a full stop, while one
    // ending in '.', '!' or ')' (all at or below '.') is kept as it is, as is an empty one.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowStandardError(const QString& message)
{
    TDialogSeam::Current().Show(ApplicationTitle(), WithFullStop(message), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

QString ErrorMessage(const std::exception& e)
{
    // An ELingridError contributes its file place through MessageWithPlace; any other exception
    // gives its what() text, read as UTF-8.
    if (const auto* error = dynamic_cast<const ELingridError*>(&e))
        return MessageWithPlace(*error);
    return QString::fromUtf8(e.what());
}

void ShowCaughtError(const std::exception& e)
{
    ShowStandardError(ErrorMessage(e));
}

void ReportLeaks()
{
    // An empty report means nothing is left to list, and no box appears.
    const QString leaks = LeakRegistry::Report();
    if (!leaks.isEmpty())
        TDialogSeam::Current().Show(QStringLiteral("Unexpected Memory Leak"), leaks, QMessageBox::Warning, QMessageBox::Ok,
                       QMessageBox::Ok);
}
