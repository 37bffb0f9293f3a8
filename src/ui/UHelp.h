#pragma once

#include "data/ULeakRegistry.h"
#include "ui/UHelpTextEdit.h"

#include <QWidget>

class QFrame;
class QPushButton;
class TSizeGripPanel;

// A modeless, resizable window showing a help file read-only, with OK and Copy.
// It occupies a slot of the help windows manager from its showing to its
// closing; closing it empties the slot and frees it.
class TfrmHelp : public QWidget, public TTracked<TfrmHelp> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TfrmHelp";

    explicit TfrmHelp(QWidget* parent = nullptr);

    // Caption := the path's file-name part; the file is read when the window is shown.
    void SetHelpFile(const QString& fileName, int slot);
    const QString& FileName() const { return FFileName; }

    TSizeGripPanel* SizeGripPanel1;
    QPushButton* btnOK;
    QPushButton* btnCopy;
    QFrame* Panel1;
    THelpTextEdit* reHelp;

public slots:
    void btnOKClick();
    void btnCopyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormResize();
    void PreviewKeys(QWidget* widget);

    QString FFileName;
    int FSlot = 0;
};
