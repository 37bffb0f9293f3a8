#pragma once

#include "data/ULeakRegistry.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the bare name (no folder, no extension) to save the translation
// under. Created for one use; exec() gives Accepted when the user confirmed,
// and then edtFileName holds the name exactly as typed, never empty.
class TfrmSaveAs : public QDialog, private TTracked<TfrmSaveAs> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TfrmSaveAs";

    explicit TfrmSaveAs(QWidget* parent = nullptr);

    QLabel* Label2;
    QLineEdit* edtFileName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Never shown, filled or read.
    QLabel* Label1;
    QLineEdit* edtAuthors;

    // A line under the buttons that tells where the name will be saved; the
    // dialog grows to hold it. None unless shown.
    QLabel* lblNote = nullptr;
    void ShowNote(const QString& text);

public slots:
    void edtFileNameChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
