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
#include <QFileInfo>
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

// Shows the shared open dialog filtered on the language files' extension,
// in the first of `folders`, with all of them at hand; the chosen path, or
// empty when the user cancelled.
QString ChooseTranslation(TOpenDialog& dialog, const QStringList& folders, const QString& extension)
{
    return dialog.Execute(folders.first(), TranslationFilter(extension), folders) ? dialog.FileName() : QString();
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
    const QString path = ChooseTranslation(*dlgOpen, TranslationFolders(true), FExtension);
    if (!path.isEmpty())
        OpenTranslation(path);
}

QStringList TfrmMain::TranslationFolders(bool OwnFirst) const
{
    QStringList folders{ToFileSystemPath(ExpandPath(FFolder))};
    const QString own = FSession->OwnFolder();
    if (!QFileInfo(own).isDir())
        return folders;
    // The user's work is there while the language folder takes none.
    if (OwnFirst && !FSession->MayWriteLanguageFolder())
        folders.prepend(own);
    else
        folders.append(own);
    return folders;
}

void TfrmMain::OpenTranslation(const QString& path)
{
    if (FSession->OpenElsewhere(path)
        && !AnsweredYes(path + QStringLiteral(" is open in another Lingrid window. Whichever window saves it last "
                                              "overwrites what the other saved.\r\n\r\nOpen it here anyway?")))
        return;
    ReadTranslation(path, ToTable);
    Memory().AddRecent(TRecentKind::Translations, path);
    SelectGroup(FCurrentGroup);
}

void TfrmMain::acTranslateFromExecute()
{
    const QString path = ChooseTranslation(*dlgOpen, TranslationFolders(false), FExtension);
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
    if (FSession->InOwnFolder() || FSession->MayWriteFile()) {
        WriteTranslation(false);
        return;
    }
    // Writing would be refused: the user's own folder instead, once asked.
    const QString path = FSession->FilePath();
    if (MessageDlg(QStringLiteral("You have no permission to write %1.\r\n\r\nSave the translation in your own "
                                  "folder instead?\r\n%2")
                       .arg(path, FSession->OwnFolder()),
                   TMsgDlgType::mtConfirmation, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes
        && WriteToOwnFolder())
        SetTranslateToHeader(FSession->FileName());
}

void TfrmMain::acSaveAsExecute()
{
    TfrmSaveAs dialog;
    dialog.edtFileName->setEnabled(true);
    // Where this user cannot write the language folder, the name goes to the user's own folder.
    const bool own = FSession->InOwnFolder() || !FSession->MayWriteLanguageFolder();
    if (own)
        dialog.ShowNote(QStringLiteral("You have no permission to write to %1. The translation is saved in your own "
                                       "folder:\n%2")
                            .arg(FSession->LanguageFolder(), FSession->OwnFolder()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept whatever the writing does: a following Save goes to this name.
    FSession->SetFileName(ReplaceExtension(dialog.edtFileName->text(), FExtension));
    if (own ? WriteToOwnFolder() : WriteTranslation(true))
        SetTranslateToHeader(FSession->FileName());
}

// The translation stays in the user's own folder once it is written there;
// a file of its name there is asked about first.
bool TfrmMain::WriteToOwnFolder()
{
    const bool wasOwn = FSession->InOwnFolder();
    FSession->SetInOwnFolder(true);
    if (WriteTranslation(true))
        return true;
    FSession->SetInOwnFolder(wasOwn);
    return false;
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
        MemorizeTranslation();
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
    // A file gone since the window last looked: the translation is nowhere but here.
    if (FSession->File().Gone())
        FSession->FileGone();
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

void TfrmMain::ReportFileGone()
{
    const QString path = FSession->File().Path();
    // Before the box, so that no second report comes while it shows.
    FSession->FileGone();
    if (MessageDlg(path + QStringLiteral(" was deleted or moved away by another program. The translation is still "
                                         "open here and is now unsaved.\r\n\r\nSave it now?"),
                   TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        acSaveExecute();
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
