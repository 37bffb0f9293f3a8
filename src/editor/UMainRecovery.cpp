// The main window's safety nets: the recovery journal of unsaved changes,
// previous versions kept before Save, and translation files changed on disk.
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UBackups.h"
#include "storage/UFileFingerprint.h"
#include "storage/UFileNames.h"
#include "editor/UMain.h"
#include "storage/URecoveryJournal.h"
#include "editor/UStringGridEx.h"
#include "settings/UTargetMemory.h"
#include "settings/UStrings.h"
#include "settings/UTargetIni.h"
#include "ui/UDialogs.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// How long a journal record may wait before it is flushed to the disk.
constexpr int JournalSyncMs = 1000;

}

QString TfrmMain::IniPath() const
{
    return TargetIniPath();
}

// ---- Recovery journal

// A journal that cannot be written costs the crash protection, never the
// edit: the user is told once, and the next saved state tries again.
void TfrmMain::JournalChanges(const std::vector<TTableChange>& Changes)
{
    if (Changes.empty() || FJournalFailed)
        return;
    try {
        WriteJournal(Changes);
    } catch (const ELingridError& e) {
        FJournalFailed = true;
        MessageDlg(e.Message() + QStringLiteral("\r\n\r\nYour changes are not protected against a crash until you "
                                                "save them."),
                   TMsgDlgType::mtWarning, QMessageBox::Ok);
    }
}

void TfrmMain::WriteJournal(const std::vector<TTableChange>& Changes)
{
    if (!FJournal) {
        TJournalHeader header;
        header.FileName = FToFileName;
        header.FilePath = FToFileName.isEmpty() ? QString() : TranslationFilePath(FFolder, FToFileName, FExtension);
        header.FromFile = FTableFromFile;
        header.FromPath = FFromPath;
        FJournal = TRecoveryJournal::Start(IniPath(), header);
    }
    FJournal->AppendAll(Changes);
    if (!FJournalSync) {
        FJournalSync = new QTimer(this);
        FJournalSync->setSingleShot(true);
        FJournalSync->setInterval(JournalSyncMs);
        connect(FJournalSync, &QTimer::timeout, this, [this] {
            if (FJournal)
                FJournal->Sync();
        });
    }
    if (!FJournalSync->isActive())
        FJournalSync->start();
}

void TfrmMain::JournalTranslateFrom(const QString& Path)
{
    FFromPath = Path;
    if (FJournal && !FJournalFailed)
        Guarded([&] { FJournal->AppendFrom(Path); });
}

void TfrmMain::DiscardJournal()
{
    FJournalFailed = false;
    if (FJournal)
        FJournal->Discard();
    FJournal.reset();
}

void TfrmMain::OfferRecovery()
{
    for (auto& journal : TRecoveryJournal::LeftBehind(IniPath())) {
        TJournalContents contents;
        try {
            contents = journal->Read();
        } catch (const ELingridError&) {
            // Not written by this program's journal writer: left alone.
            continue;
        }
        if (contents.Changes.empty()) {
            journal->Discard();
            continue;
        }
        const TJournalHeader& header = contents.Header;
        const QString file = header.FilePath.isEmpty() ? QStringLiteral("a new translation") : header.FilePath;
        const QString question = QStringLiteral("Lingrid did not close normally. Recover the unsaved changes to %1 from %2?")
                                     .arg(file, QLocale().toString(contents.Written, QLocale::ShortFormat));
        if (AskTitled(QStringLiteral("Recover Translation"), question, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Yes)
            != QMessageBox::Yes) {
            journal->Discard();
            continue;
        }
        // The base the journal was written over: the file, or an empty table.
        auto table = std::make_unique<TStrStrings>();
        const bool fileGone = header.FromFile && !FileExists(header.FilePath);
        if (header.FromFile && !fileGone)
            table->LoadFromFile(header.FilePath);
        ApplyTableChanges(*table, contents.Changes);
        if (!header.FromPath.isEmpty() && FileExists(header.FromPath)) {
            ReadTranslation(header.FromPath, 1);
            FFromPath = header.FromPath;
            SetTranslateFromHeader(FileNamePart(header.FromPath));
        }
        FTo = std::move(table);
        ToTableReplaced();
        FToFileName = header.FileName;
        FTableFromFile = header.FromFile;
        SetTranslateToHeader(FToFileName.isEmpty() ? QStringLiteral("?") : FToFileName);
        ResetHistory();
        // The recovered changes are unsaved, and this journal goes on recording them.
        History->resetClean();
        acSave->setEnabled(true);
        FJournal = std::move(journal);
        if (!header.FilePath.isEmpty())
            RememberFile(header.FilePath);
        const auto first = std::find_if(contents.Changes.begin(), contents.Changes.end(),
                                        [](const TTableChange& c) { return c.Kind == TTableChange::SetEntry; });
        if (first != contents.Changes.end())
            ShowChangedEntry(first->Section, first->Name);
        else
            SelectGroup(FCurrentGroup);
        if (fileGone)
            MessageDlg(header.FilePath + QStringLiteral(" no longer exists. The recovered texts are in a new "
                                                        "translation; Save writes it again."),
                       TMsgDlgType::mtInformation, QMessageBox::Ok);
        return;
    }
}

// ---- Previous versions and files changed on disk

bool TfrmMain::BeforeWrite(const QString& Path)
{
    if (FToFingerprint && FWatchedPath == Path && FToFingerprint->ChangedOnDisk(Path)
        && MessageDlg(Path + QStringLiteral(" was changed by another program since it was opened. Overwrite it?"),
                      TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    KeepBackup(IniPath(), Path);
    return true;
}

void TfrmMain::RememberFile(const QString& Path)
{
    FToFingerprint = std::make_unique<TFileFingerprint>(TFileFingerprint::Of(Path));
    FDeclinedReload.reset();
    Memory().AddRecent(TRecentKind::Translations, Path);
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this, [this] {
            if (isActiveWindow())
                Guarded([&] { CheckFileOnDisk(); });
        });
    }
    if (!FWatchedPath.isEmpty())
        FWatcher->removePath(FWatchedPath);
    FWatchedPath = Path;
    if (FileExists(Path))
        FWatcher->addPath(Path);
}

void TfrmMain::CheckFileOnDisk()
{
    if (!FToFingerprint || FAskingReload || !FToFingerprint->ChangedOnDisk(FWatchedPath))
        return;
    // A replaced file drops out of the watcher.
    if (FileExists(FWatchedPath) && !FWatcher->files().contains(FWatchedPath))
        FWatcher->addPath(FWatchedPath);
    if (FDeclinedReload && !FDeclinedReload->ChangedOnDisk(FWatchedPath))
        return;
    FAskingReload = true;
    const QString path = FWatchedPath;
    QString question = path + QStringLiteral(" was changed by another program.");
    if (acSave->isEnabled())
        question += QStringLiteral(" Reloading it loses your unsaved changes to it.");
    question += QStringLiteral(" Reload it?");
    const bool reload = MessageDlg(question, TMsgDlgType::mtWarning, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::No)
        == QMessageBox::Yes;
    FAskingReload = false;
    if (!reload) {
        FDeclinedReload = std::make_unique<TFileFingerprint>(TFileFingerprint::Of(path));
        return;
    }
    ReadTranslation(path, 2);
    FTableFromFile = true;
    ResetHistory();
    RememberFile(path);
    SelectGroup(FCurrentGroup);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        // After the activation is through, so that a question box does not interrupt it.
        QTimer::singleShot(0, this, [this] { Guarded([&] { CheckFileOnDisk(); }); });
}

void TfrmMain::acRestorePreviousVersionExecute()
{
    const QList<TBackup> backups = ListBackups(IniPath(), QFileInfo(TranslationFilePath(FFolder, FToFileName, FExtension)).fileName());
    if (FToFileName.isEmpty() || backups.isEmpty()) {
        MessageDlg(QStringLiteral("No previous versions of this translation are kept."), TMsgDlgType::mtInformation,
                   QMessageBox::Ok);
        return;
    }
    QStringList items;
    for (const TBackup& backup : backups)
        items.append(QStringLiteral("%1  (%2)").arg(QLocale().toString(backup.Time, QLocale::ShortFormat),
                                                    QLocale().formattedDataSize(backup.Size)));
    bool chosen = false;
    const QString item = QInputDialog::getItem(this, QStringLiteral("Restore Previous Version"),
                                               QStringLiteral("Previous versions of ") + FToFileName + u':', items, 0,
                                               false, &chosen);
    if (chosen)
        RestoreBackup(backups[items.indexOf(item)].Path);
}

void TfrmMain::RestoreBackup(const QString& BackupPath)
{
    auto loaded = std::make_unique<TStrStrings>();
    loaded->LoadFromFile(BackupPath);
    std::swap(FTo, loaded);
    ToTableReplaced();
    RecordTableStep(QStringLiteral("Restore Previous Version"), std::move(loaded));
    SelectGroup(FCurrentGroup);
}
