#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>

// The four kinds of message box, titled "Warning", "Error", "Information" and "Confirm".
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Every message box of the program goes through the installed TDialogs, so that
// tests can answer them. The default shows a real QMessageBox.
class TDialogs {
public:
    virtual ~TDialogs() = default;
    virtual QMessageBox::StandardButton Show(const QString& title, const QString& text, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;
};

// Installs dialogs (not owned); nullptr restores the real message boxes.
void SetDialogs(TDialogs* dialogs);

// A modal message box of the given kind. The default button is the given one,
// else OK when present, else Yes. Closing the box without a button gives
// Cancel when present, else No/OK as Qt's escape rule says.
QMessageBox::StandardButton MessageDlg(const QString& text, TMsgDlgType type, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A question box with its own title and the question icon.
QMessageBox::StandardButton AskTitled(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton);

// The application's title, which titles the standard error box.
QString ApplicationTitle();

// The standard error box: the message (with a full stop appended when its last
// character sorts above '.'), the error icon, OK, titled ApplicationTitle().
void ShowStandardError(const QString& message);
QString WithFullStop(const QString& message);

// The user-facing message of a caught error, with the place in a file it concerns.
QString ErrorMessage(const std::exception& e);

// Shows a caught error's message in the standard error box.
void ShowCaughtError(const std::exception& e);

// Runs fn; any error it raises ends it and is shown in the standard error box.
// No exception may cross Qt's event loop, so every handler runs in here.
template <typename F>
void Guarded(F&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        ShowCaughtError(e);
    }
}

// At program end: when objects of the program's own classes are still alive,
// one box titled "Unexpected Memory Leak" lists them; otherwise nothing.
void ReportLeaks();
