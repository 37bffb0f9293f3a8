#pragma once

#include "data/ULeakRegistry.h"
#include "exchange/UExchangeUnits.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

// What an export for translation tools writes: the file, its format and languages.
struct TExportChoice {
    QString Path;
    TExchangeFormat Format = TExchangeFormat::Xliff;
    QString SourceLanguage;
    QString TargetLanguage;
};

// Asks where and how to export the translation for translation tools. Created
// for one use; OK is enabled while every field is filled, and accepting
// refuses what is no language tag (saying which tag is meant) and asks before
// replacing an existing file.
class TfrmExport : public QDialog, private TTracked<TfrmExport> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TfrmExport";

    TfrmExport(const TExportChoice& proposed, QWidget* parent = nullptr);
    TExportChoice Choice() const;

    QLineEdit* edtFileName;
    QPushButton* btnBrowse;
    QComboBox* cbFormat;
    QLineEdit* edtSourceLanguage;
    QLineEdit* edtTargetLanguage;
    QDialogButtonBox* Buttons;

    void accept() override;

private:
    void Browse();
    void FormatChanged();
    void EnableOK();
};
