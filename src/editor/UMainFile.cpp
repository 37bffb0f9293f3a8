// File commands, the close question and orphan removal of the main window.
#include "editor/UMain.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UFileNames.h"
#include "data/UOrphans.h"
#include "settings/UTargetMemory.h"
#include "settings/UStrings.h"
#include "ui/UDialogs.h"
#include "ui/UFileDialogs.h"
#include "ui/USave.h"

#include <QAction>
#include <QLineEdit>

namespace {

constexpr int FromTable = 1;
constexpr int ToTable = 2;

// A two-button warning whose every answer but Yes counts as No.
bool AnsweredYes(const QString& question)
{
    return MessageDlg(question, TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// Shows the shared open dialog in the language files' folder, filtered on
// their extension; the chosen path, or empty when the user cancelled.
QString ChooseTranslation(TOpenDialog& dialog, const QString& expandedFolder, const QString& extension)
{
    return dialog.Execute(ToFileSystemPath(expandedFolder), TranslationFilter(extension)) ? dialog.FileName()
                                                                                        : QString();
}

}

void TfrmMain::acNewExecute()
{
    if (acSave->isEnabled() && !AnsweredYes(QStringLiteral("Translation not Saved! Clear translation anyway?")))
        return;
    auto before = FTo->Clone();
    FTo->Clear();
    RecordTableStep(QStringLiteral("New"), std::move(before));
    ToTableReplaced();
    SetTranslateToHeader(QStringLiteral("?"));
    SelectGroup(FCurrentGroup);
    acSave->setEnabled(false);
    // Nothing to save after New, though Undo brings the translation back.
    MarkSaved();
    FTableFromFile = false;
}

void TfrmMain::acOpenExecute()
{
    if (acSave->isEnabled() && !AnsweredYes(QStringLiteral("Translation not saved! Open new translation anyway?")))
        return;
    const QString path = ChooseTranslation(*dlgOpen, ExpandPath(FFolder), FExtension);
    if (!path.isEmpty())
        OpenTranslation(path);
}

void TfrmMain::OpenTranslation(const QString& path)
{
    ReadTranslation(path, ToTable);
    FToFileName = FileNamePart(path);
    SetTranslateToHeader(FToFileName);
    SelectGroup(FCurrentGroup);
    acSave->setEnabled(false);
    ResetHistory();
    FTableFromFile = true;
    RememberFile(path);
}

void TfrmMain::acTranslateFromExecute()
{
    const QString path = ChooseTranslation(*dlgOpen, ExpandPath(FFolder), FExtension);
    if (!path.isEmpty())
        OpenReference(path);
}

void TfrmMain::OpenReference(const QString& path)
{
    ReadTranslation(path, FromTable);
    JournalTranslateFrom(path);
    Memory().AddRecent(TRecentKind::References, path);
    SelectGroup(FCurrentGroup);
    SetTranslateFromHeader(FileNamePart(path));
}

void TfrmMain::OpenAtStart(const QString& Translation, const QString& Reference)
{
    Guarded([&] {
        if (!Reference.isEmpty())
            OpenReference(Reference);
    });
    Guarded([&] {
        if (!Translation.isEmpty())
            OpenTranslation(Translation);
    });
}

// The file is read into a fresh table that replaces the target only once the
// whole file has loaded: a broken file leaves the table as it was, so that a
// following Save cannot write its remains over the old translation.
void TfrmMain::ReadTranslation(const QString& FileName, int Table)
{
    if (!FileExists(FileName))
        throw ELingridError(QStringLiteral("File does not exist: ") + FileName);
    std::unique_ptr<TStrStrings>& target = Table == FromTable ? FFrom : FTo;
    auto loaded = std::make_unique<TStrStrings>();
    loaded->KeepEmpty = target->KeepEmpty;
    loaded->LoadFromFile(FileName);
    target = std::move(loaded);
    if (Table == ToTable)
        ToTableReplaced();
    else
        FromTableReplaced();
}

void TfrmMain::acSaveExecute()
{
    if (FToFileName.isEmpty()) {
        acSaveAsExecute();
        return;
    }
    if (WriteTranslation(false)) {
        acSave->setEnabled(false);
        MarkSaved();
    }
}

void TfrmMain::acSaveAsExecute()
{
    TfrmSaveAs dialog;
    dialog.edtFileName->setEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept whatever the writing does: a following Save goes to this name.
    FToFileName = ReplaceExtension(dialog.edtFileName->text(), FExtension);
    if (WriteTranslation(true)) {
        SetTranslateToHeader(FToFileName);
        acSave->setEnabled(false);
        MarkSaved();
    }
}

bool TfrmMain::WriteTranslation(bool AskOverwrite)
{
    const QString path = TranslationFilePath(FFolder, FToFileName, FExtension);
    if (AskOverwrite && FileExists(path)
        && MessageDlg(path + QStringLiteral("\n\rFile Exists, Overwrite?"), TMsgDlgType::mtConfirmation,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    try {
        if (!BeforeWrite(path))
            return false;
        FTo->SaveToFile(path);
        RememberFile(path);
        return true;
    } catch (const std::exception& e) {
        // The reason follows the path: without it a translator cannot tell a
        // missing folder from a text that a language file cannot hold.
        MessageDlg(QStringLiteral("Could not write file:\r\n") + path + QStringLiteral("\r\n\r\n") + ErrorMessage(e),
                   TMsgDlgType::mtError, QMessageBox::Ok);
        return false;
    }
}

void TfrmMain::acExitExecute()
{
    close();
}

void TfrmMain::FormCloseQuery(bool& CanClose)
{
    CanClose = true;
    if (acSave->isEnabled()) {
        switch (MessageDlg(QStringLiteral("Translation not saved! Save?"), TMsgDlgType::mtConfirmation,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            acSaveExecute();
            // Still enabled: Save As was cancelled, overwriting declined, or the writing failed.
            CanClose = !acSave->isEnabled();
            break;
        case QMessageBox::No:
            DiscardJournal();
            break;
        default:
            CanClose = false;
            break;
        }
    }
    // Once the window is going, no further cell edit may reach the tables.
    if (CanClose)
        DisconnectEditText();
}

void TfrmMain::acDeleteOrphantsExecute()
{
    auto before = FTo->Clone();
    const int count = DeleteOrphants(*FTo, *FGlobalized);
    if (count > 0) {
        RecordTableStep(QStringLiteral("Delete Orphants"), std::move(before));
        ToTableReplaced();
        acSave->setEnabled(true);
        MessageDlg(QString::number(count) + QStringLiteral(" Orphant(s) deleted."), TMsgDlgType::mtInformation,
                   QMessageBox::Ok);
    } else {
        MessageDlg(QStringLiteral("No Orphants found."), TMsgDlgType::mtInformation, QMessageBox::Ok);
    }
}
