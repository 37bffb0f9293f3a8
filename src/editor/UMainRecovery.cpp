// The main window's safety nets: the recovery question at start, previous
// versions kept before Save, and translation files changed on disk.
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "session/UTranslationSession.h"
#include "settings/UTargetIni.h"
#include "settings/UTargetMemory.h"
#include "storage/UBackups.h"
#include "storage/UFileNames.h"
#include "storage/URecoveryJournal.h"
#include "ui/UDialogs.h"
#include "ui/URestoreVersion.h"

#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

QString TfrmMain::IniPath() const
{
    // The recovery journals, the kept backups and the target memory are all located from this one
    // path.
    return TargetIniPath();
}

void TfrmMain::OfferRecovery()
{
    // The loop returns after the first journal the user accepts, so any further journals are not
    // offered during this start.
    for (auto& journal : TRecoveryJournal::LeftBehind(IniPath())) {
        TJournalContents contents;
        try {
            // A journal that cannot be read is skipped without being discarded or declined.
            contents = journal->Read();
        } catch (const ELingridError&) {
            // Not written by this program's journal writer: left alone.
            continue;
        }
        // A journal with no changes in it is removed without asking.
        if (contents.Changes.empty()) {
            journal->Discard();
            continue;
        }
        const QString path = contents.Header.Opened();
        const QString file = path.isEmpty() ? QStringLiteral("a new translation") : path;
        QString question = QStringLiteral("Lingrid did not close normally. Recover the unsaved changes to %1 from %2?")
                               .arg(file, QLocale().toString(contents.Written, QLocale::ShortFormat));
        // Declining works in two steps: the first decline only marks the journal, and a second
        // decline of a marked journal discards it.
        const bool declined = journal->Declined();
        question += declined ? QStringLiteral("\n\nYou declined these changes before; if you decline them again, "
                                              "they are deleted.")
                             : QStringLiteral("\n\nIf you decline, they are kept until the translation is saved "
                                              "and offered once more at the next start.");
        // Lost counts the changes that could not be read back from the journal, so the user knows
        // the recovery will be partial. For example, a Lost of 3 yields "3 of them cannot be
        // recovered."
        if (contents.Lost > 0)
            question += QStringLiteral("\n\nThe journal of these changes is damaged: %1 of them cannot be recovered.")
                            .arg(contents.Lost);
        // Yes is the default button, so Enter recovers the changes.
        if (AskTitled(QStringLiteral("Recover Translation"), question, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Yes)
            != QMessageBox::Yes) {
            if (declined)
                journal->Discard();
            else
                journal->Decline();
            continue;
        }
        // The journal is moved into the session and is not used by the loop after this point.
        const TTranslationSession::TRecovered recovered = FSession->Recover(std::move(journal), contents);
        if (!path.isEmpty())
            Memory().AddRecent(TRecentKind::Translations, path);
        ShowStep(recovered.FirstChange);
        if (recovered.FileGone) {
            const QString saveTo = FSession->FilePath();
            // The message names the save target only when it differs from the path that has
            // disappeared.
            MessageDlg(path + QStringLiteral(" no longer exists. The recovered texts are in a new translation; Save ")
                           + (saveTo == path ? QStringLiteral("writes it again.")
                                             : QStringLiteral("writes them to %1.").arg(saveTo)),
                       TMsgDlgType::mtInformation, QMessageBox::Ok);
        }
        return;
    }
}

bool TfrmMain::KeepRecovered(const QString& Translation)
{
    // An unmodified session holds no recovered changes to lose, so the requested file may open.
    if (!FSession->IsModified())
        return false;
    const QString recovered = FSession->File().Path();
    // A true result keeps the current session. When the requested file is the one the changes were
    // recovered into, it is already open with them, so nothing is asked.
    if (SameFile(recovered, Translation))
        return true;
    const QString question = QStringLiteral("The recovered changes to %1 are not saved. Open %2 instead and lose them?")
                                 .arg(recovered.isEmpty() ? QStringLiteral("a new translation") : recovered,
                                      Translation);
    // No is the default, and any answer other than Yes keeps the recovered changes.
    return AskTitled(QStringLiteral("Recover Translation"), question, QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::No)
        != QMessageBox::Yes;
}

// ---- Previous versions and files changed on disk

void TfrmMain::CheckFileOnDisk()
{
    // The question box below is modal, and reactivating the window after it closes calls this
    // again; the flag stops a second question from being asked on top of the first.
    if (FAskingReload)
        return;
    if (FSession->File().Gone()) {
        ReportFileGone();
        return;
    }
    // A false result from OfferReload means there is nothing new to ask about, whether because the
    // file is unchanged or because a reload was already declined.
    if (!FSession->File().OfferReload())
        return;
    FAskingReload = true;
    const QString path = FSession->File().Path();
    QString question = path + QStringLiteral(" was changed by another program.");
    if (FSession->IsModified())
        question += QStringLiteral(" Reloading it loses your unsaved changes to it.");
    question += QStringLiteral(" Reload it?");
    const bool reload = MessageDlg(question, TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::No)
        == QMessageBox::Yes;
    FAskingReload = false;
    if (!reload) {
        // The refusal is recorded in the watched file, which then decides whether a later change
        // is offered again.
        FSession->File().DeclineReload();
        return;
    }
    FSession->Reload();
    Memory().AddRecent(TRecentKind::Translations, path);
    // The current group is selected again so the grid shows the reloaded texts.
    SelectGroup(FCurrentGroup);
}

void TfrmMain::changeEvent(QEvent* event)
{
    // The base class handles the event first, so isActiveWindow() already reflects the new state.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        // After the activation is through, so that a question box does not interrupt it.
        QTimer::singleShot(0, this, [this] { Guarded([&] { CheckFileOnDisk(); }); });
}

void TfrmMain::acRestorePreviousVersionExecute()
{
    const QString fileName = FSession->FileName();
    // Backups are matched on the bare file name of the translation's path. A translation that has
    // never been saved has no file name and so gets the same message as one with no backups.
    const QList<TBackup> backups = ListBackups(IniPath(), QFileInfo(FSession->FilePath()).fileName());
    if (fileName.isEmpty() || backups.isEmpty()) {
        MessageDlg(QStringLiteral("No previous versions of this translation are kept."), TMsgDlgType::mtInformation,
                   QMessageBox::Ok);
        return;
    }
    TfrmRestoreVersion dialog(fileName, backups, FSession->To(), this);
    if (dialog.exec() == QDialog::Accepted)
        RestoreBackup(backups[dialog.Chosen()].Path);
}

void TfrmMain::RestoreBackup(const QString& BackupPath)
{
    auto loaded = std::make_unique<TStrStrings>();
    // The backup is loaded fully before the session is touched, so a load that throws leaves the
    // current translation as it was.
    loaded->LoadFromFile(BackupPath);
    FSession->ReplaceTo(std::move(loaded), QStringLiteral("Restore Previous Version"));
    SelectGroup(FCurrentGroup);
}
