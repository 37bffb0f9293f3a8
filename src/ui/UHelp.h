#pragma once

#include "data/ULeakRegistry.h"
#include "ui/UHelpTextEdit.h"

#include <QBasicTimer>
#include <QWidget>
#include <memory>

class QFrame;
class QPushButton;
class THelpLoader;
class TSizeGripPanel;

// A modeless, resizable window showing a help file read-only, with OK and Copy.
// It occupies a slot of the help windows manager from its showing to its
// closing; closing it empties the slot and frees it.
class TfrmHelp : public QWidget, public TTracked<TfrmHelp> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TfrmHelp";

    explicit TfrmHelp(QWidget* parent = nullptr);
    ~TfrmHelp() override;

    // Caption := the path's file-name part; the file is read when the window is shown.
    void SetHelpFile(const QString& fileName, int slot);
    const QString& FileName() const { return FFileName; }
    // Whether a large file is still going into reHelp.
    bool Loading() const { return FLoadTimer.isActive(); }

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
    void timerEvent(QTimerEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormResize();
    void PreviewKeys(QWidget* widget);
    void LoadStep();

    QString FFileName;
    int FSlot = 0;
    // A large file goes on loading between events once the window shows its beginning.
    std::unique_ptr<THelpLoader> FLoader;
    QBasicTimer FLoadTimer;
};
