/*
 * Builds a form whose fields start from a proposed TExportChoice and are read back, trimmed, by
 * Choice(), which every check uses. Editing any field re-runs EnableOK, and changing the format
 * swaps the file name's suffix. Browse offers a save dialog for the current format. accept()
 * checks both language tags and asks before replacing a file, and only then closes the dialog.
 */
#include "ui/UExportDialog.h"

#include "exchange/ULanguageTag.h"
#include "storage/UFileNames.h"
#include "ui/UDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TFormatInfo {
    TExchangeFormat Format;
    const char* Name;
    const char* Suffix;
};

// Both XLIFF versions share the "xlf" suffix; the order here is the order of the combo box.
constexpr TFormatInfo Formats[] = {{TExchangeFormat::Xliff, "XLIFF 1.2", "xlf"},
                                   {TExchangeFormat::Xliff2, "XLIFF 2.0", "xlf"},
                                   {TExchangeFormat::Po, "PO (gettext)", "po"}};

// A format missing from the table falls back to the first entry, XLIFF 1.2.
const TFormatInfo& InfoOf(TExchangeFormat format)
{
    for (const TFormatInfo& info : Formats)
        if (info.Format == format)
            return info;
    return Formats[0];
}

} // namespace

TfrmExport::TfrmExport(const TExportChoice& proposed, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export for Translation Tools"));
    edtFileName = new QLineEdit(proposed.Path, this);
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    cbFormat = new QComboBox(this);
    for (const TFormatInfo& info : Formats)
        cbFormat->addItem(QLatin1String(info.Name), int(info.Format));
    cbFormat->setCurrentIndex(cbFormat->findData(int(proposed.Format)));
    edtSourceLanguage = new QLineEdit(proposed.SourceLanguage, this);
    edtTargetLanguage = new QLineEdit(proposed.TargetLanguage, this);
    for (QLineEdit* edit : {edtSourceLanguage, edtTargetLanguage})
        edit->setPlaceholderText(QStringLiteral("a language tag, e.g. en or de-DE"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFileName, 1);
    fileRow->addWidget(btnBrowse);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&File:"), fileRow);
    form->addRow(QStringLiteral("F&ormat:"), cbFormat);
    form->addRow(QStringLiteral("&Source language:"), edtSourceLanguage);
    form->addRow(QStringLiteral("&Target language:"), edtTargetLanguage);
    form->addRow(Buttons);
    resize(480, sizeHint().height());

    connect(btnBrowse, &QPushButton::clicked, this, &TfrmExport::Browse);
    connect(cbFormat, &QComboBox::currentIndexChanged, this, &TfrmExport::FormatChanged);
    for (QLineEdit* edit : {edtFileName, edtSourceLanguage, edtTargetLanguage})
        connect(edit, &QLineEdit::textChanged, this, &TfrmExport::EnableOK);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TfrmExport::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Run once so that OK starts disabled when the proposed choice leaves a field empty.
    EnableOK();
}

TExportChoice TfrmExport::Choice() const
{
    // Trimmed, so a field holding only spaces counts as empty for OK and is not passed on.
    return {edtFileName->text().trimmed(), TExchangeFormat(cbFormat->currentData().toInt()),
            edtSourceLanguage->text().trimmed(), edtTargetLanguage->text().trimmed()};
}

void TfrmExport::Browse()
{
    // The filter and default suffix follow the format chosen at this moment; PO, for example,
    // gives "PO (gettext) files (*.po)".
    const TFormatInfo& info = InfoOf(Choice().Format);
    QFileDialog dialog(this, QStringLiteral("Export for Translation Tools"), edtFileName->text(),
                       QStringLiteral("%1 files (*.%2)").arg(QLatin1String(info.Name), QLatin1String(info.Suffix)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QLatin1String(info.Suffix));
    // Replacing is asked once, on OK.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtFileName->setText(dialog.selectedFiles().first());
}

// A name that ends in one format's suffix follows the format chosen.
void TfrmExport::FormatChanged()
{
    const QString path = edtFileName->text();
    const QString suffix = QFileInfo(path).suffix();
    // Empty names, and names without one of the known suffixes, are left untouched.
    if (path.isEmpty() || (suffix != QLatin1String("xlf") && suffix != QLatin1String("po")))
        return;
    // The dot stays: "out.xlf" with PO chosen becomes "out." plus "po", giving "out.po"; switching
    // between the two XLIFF formats leaves the name unchanged.
    edtFileName->setText(path.left(path.size() - suffix.size()) + QLatin1String(InfoOf(Choice().Format).Suffix));
}

void TfrmExport::EnableOK()
{
    const TExportChoice choice = Choice();
    // OK needs the path, source language and target language all non-empty after trimming.
    Buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!choice.Path.isEmpty() && !choice.SourceLanguage.isEmpty() && !choice.TargetLanguage.isEmpty());
}

void TfrmExport::accept()
{
    const TExportChoice choice = Choice();
    // The source tag is checked before the target tag; the first tag with a problem is reported
    // with its label, and the dialog stays open.
    for (const auto& [label, tag] : {std::pair{"Source language", choice.SourceLanguage},
                                     std::pair{"Target language", choice.TargetLanguage}}) {
        const QString problem = LanguageTagProblem(tag);
        if (!problem.isEmpty()) {
            MessageDlg(QStringLiteral("%1: %2").arg(QLatin1String(label), problem), TMsgDlgType::mtError,
                       QMessageBox::Ok);
            return;
        }
    }
    // Overwriting is asked only here, since the file dialog does not ask; Yes is the default, and
    // any other answer keeps the dialog open.
    if (FileExists(choice.Path)
        && MessageDlg(choice.Path + QStringLiteral("\n\rFile Exists, Overwrite?"), TMsgDlgType::mtConfirmation,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    QDialog::accept();
}
