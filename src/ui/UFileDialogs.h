#pragma once

#include "data/ULeakRegistry.h"

#include <QFileDialog>

class QLineEdit;
class TOpenDialog;

// Every open dialog is shown through the installed TFileDialogs, so that tests
// can choose a file or cancel. The default shows the real dialog.
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // Shows the prepared dialog modally; the chosen path, or empty when cancelled.
    virtual QString Execute(TOpenDialog& dialog) = 0;
};

// Installs dialogs (not owned); nullptr restores the real dialog.
void SetFileDialogs(TFileDialogs* dialogs);

// An open-file dialog that is kept and reused: it remembers the file chosen
// last and offers it again next time. The user may also type the name of a
// file that does not exist.
class TOpenDialog : public QFileDialog, private TTracked<TOpenDialog> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TOpenDialog";

    explicit TOpenDialog(QWidget* parent = nullptr);

    // Shows the dialog with one name filter (Qt syntax), starting at the file
    // chosen last or, before any, in initialDir, with `places` added to the
    // folders at hand in its side bar. True when a file was chosen;
    // FileName() is then its path. Cancelling keeps the last file.
    bool Execute(const QString& initialDir, const QString& filter, const QStringList& places = {});

    QString FileName() const { return FFileName; }
    QString InitialDir() const { return FInitialDir; }
    QString Filter() const { return FFilter; }
    QStringList Places() const { return FPlaces; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The file name field of Qt's own dialog; none in a native one.
    QLineEdit* NameEdit() const;

    QString FFileName;
    QString FInitialDir;
    QString FFilter;
    QStringList FPlaces;
    QList<QUrl> FStandardPlaces;
};
