// File commands, the close question and orphan removal of the main window.
#include "editor/UMain.h"

#include "data/ULingridError.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "settings/UTargetMemory.h"
#include "storage/UFileNames.h"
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
    if (!MaybeDiscard(TDiscardQuestion::New))
        return;
    FSession->New();
    SelectGroup(FCurrentGroup);
}

void TfrmMain::acOpenExecute()
{
    if (!MaybeDiscard(TDiscardQuestion::Open))
        return;
    const QString path = ChooseTranslation(*dlgOpen, ExpandPath(FFolder), FExtension);
    if (!path.isEmpty())
        OpenTranslation(path);
}

void TfrmMain::OpenTranslation(const QString& path)
{
    ReadTranslation(path, ToTable);
    Memory().AddRecent(TRecentKind::Translations, path);
    SelectGroup(FCurrentGroup);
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
    Memory().AddRecent(TRecentKind::References, path);
    SelectGroup(FCurrentGroup);
}

void TfrmMain::OpenAtStart(const QString& Translation, const QString& Reference)
{
    Guarded([&] {
        if (!Reference.isEmpty())
            OpenReference(Reference);
    });
    Guarded([&] {
        if (!Translation.isEmpty() && !KeepRecovered(Translation))
            OpenTranslation(Translation);
    });
}

void TfrmMain::ReadTranslation(const QString& FileName, int Table)
{
    if (Table == FromTable)
        FSession->LoadFrom(FileName);
    else
        FSession->LoadTo(FileName);
}

void TfrmMain::acSaveExecute()
{
    if (FSession->FileName().isEmpty()) {
        acSaveAsExecute();
        return;
    }
    WriteTranslation(false);
}

void TfrmMain::acSaveAsExecute()
{
    TfrmSaveAs dialog;
    dialog.edtFileName->setEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept whatever the writing does: a following Save goes to this name.
    FSession->SetFileName(ReplaceExtension(dialog.edtFileName->text(), FExtension));
    if (WriteTranslation(true))
        SetTranslateToHeader(FSession->FileName());
}

bool TfrmMain::WriteTranslation(bool AskOverwrite)
{
    const QString path = FSession->FilePath();
    if (AskOverwrite && FileExists(path)
        && MessageDlg(path + QStringLiteral("\n\rFile Exists, Overwrite?"), TMsgDlgType::mtConfirmation,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    try {
        TWatchedFile& file = FSession->File();
        if (file.Path() == path && file.ChangedOnDisk()
            && MessageDlg(path + QStringLiteral(" was changed by another program since it was opened. Overwrite it?"),
                          TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return false;
        // Only Save As asks before overwriting; the file it writes names the translation from then on.
        if (const QString problem = FSession->KeepPreviousVersion(); !problem.isEmpty())
            MessageDlg(problem + QStringLiteral("\r\n\r\nSaving goes on without keeping the previous version."),
                       TMsgDlgType::mtWarning, QMessageBox::Ok);
        FSession->Save(AskOverwrite);
        Memory().AddRecent(TRecentKind::Translations, path);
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
    CanClose = MaybeDiscard(TDiscardQuestion::Close);
    // Once the window is going, no further cell edit may reach the tables.
    if (CanClose)
        DisconnectEditText();
}

bool TfrmMain::MaybeDiscard(TDiscardQuestion Question)
{
    if (!FSession->IsModified())
        return true;
    switch (Question) {
    case TDiscardQuestion::New:
        return AnsweredYes(QStringLiteral("Translation not Saved! Clear translation anyway?"));
    case TDiscardQuestion::Open:
        return AnsweredYes(QStringLiteral("Translation not saved! Open new translation anyway?"));
    case TDiscardQuestion::Close:
        break;
    }
    switch (MessageDlg(QStringLiteral("Translation not saved! Save?"), TMsgDlgType::mtConfirmation,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        acSaveExecute();
        // Still modified: Save As was cancelled, overwriting declined, or the writing failed.
        return !FSession->IsModified();
    case QMessageBox::No:
        FSession->DiscardJournal();
        return true;
    default:
        return false;
    }
}

void TfrmMain::acDeleteOrphantsExecute()
{
    const int count = FSession->DeleteOrphants();
    if (count > 0)
        MessageDlg(QString::number(count) + QStringLiteral(" Orphant(s) deleted."), TMsgDlgType::mtInformation,
                   QMessageBox::Ok);
    else
        MessageDlg(QStringLiteral("No Orphants found."), TMsgDlgType::mtInformation, QMessageBox::Ok);
}
