/*
 * Builds a fixed-size Save As dialog laid out in pixels for an 11-pixel Tahoma font. Typing in the
 * name field enables OK, and OK and Cancel end exec(). ShowNote can add a wrapped note below the
 * buttons, and the dialog grows to fit it. Escape is swallowed.
 */
#include "ui/USave.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Long captions keep their fixed place but may grow when the font is wider than designed.
void PlaceLabel(QLabel* label, int left, int top, int width, int height)
{
    // Keeps the position and height, and widens only when needed: a 192-wide caption whose size
    // hint is 210 gets 210.
    label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
}
}

TfrmSaveAs::TfrmSaveAs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Save As"));
    QFont designFont(QStringLiteral("Tahoma"));
    designFont.setPixelSize(11);
    setFont(designFont);
    setFixedSize(375, 99);

    edtFileName = new QLineEdit(this);
    edtFileName->setGeometry(6, 30, 362, 21);
    Label2 = new QLabel(QStringLiteral("&FileName (Without Path and Extension):"), this);
    Label2->setBuddy(edtFileName);
    PlaceLabel(Label2, 6, 12, 192, 13);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setGeometry(6, 64, 75, 25);
    btnOK->setDefault(true);
    // The name starts empty, so OK starts disabled; edtFileNameChange keeps it in step from then
    // on.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setGeometry(95, 64, 75, 25);

    edtAuthors = new QLineEdit(this);
    edtAuthors->setGeometry(6, 108, 362, 21);
    edtAuthors->hide();
    Label1 = new QLabel(QStringLiteral("&Author(s), optional:"), this);
    Label1->setBuddy(edtAuthors);
    PlaceLabel(Label1, 6, 90, 95, 13);
    Label1->hide();

    setTabOrder(edtFileName, edtAuthors);
    setTabOrder(edtAuthors, btnOK);
    setTabOrder(btnOK, btnCancel);
    edtFileName->setFocus();

    connect(edtFileName, &QLineEdit::textChanged, this, &TfrmSaveAs::edtFileNameChange);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSaveAs::ShowNote(const QString& text)
{
    // The label is made once, so repeated calls replace the text and re-measure it rather than
    // stacking labels.
    if (!lblNote) {
        lblNote = new QLabel(this);
        lblNote->setWordWrap(true);
        lblNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lblNote->setText(text);
    constexpr int Top = 97;
    const int height = lblNote->heightForWidth(362);
    lblNote->setGeometry(6, Top, 362, height);
    lblNote->show();
    // The dialog height follows the wrapped note: a note 26 pixels tall at width 362 gives 97 + 26
    // + 8 = 131.
    setFixedSize(375, Top + height + 8);
}

void TfrmSaveAs::edtFileNameChange()
{
    btnOK->setEnabled(!edtFileName->text().isEmpty());
}

void TfrmSaveAs::keyPressEvent(QKeyEvent* event)
{
    // Cancel is no cancel button: Esc leaves the dialog open. The close box still cancels.
    if (event->key() == Qt::Key_Escape) {
        // Handled here, so QDialog::keyPressEvent never sees Escape and never calls reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
