/*
 * Runs a TLanguageFolder from the object's own thread. Refresh lists the folder, watches the
 * folder and its files, and starts one batch of reads on a single worker thread. The results
 * return to this object's thread to be stored, and files that became pending in the meantime get
 * the next batch. Nothing is listed until Start is called.
 */
#include "languages/ULanguageLoader.h"

TLanguageLoader::TLanguageLoader(QObject* parent) : QObject(parent)
{
    // With one thread the read batches run one after another.
    FReader.setMaxThreadCount(1);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TLanguageLoader::Refresh);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TLanguageLoader::Refresh);
}

TLanguageLoader::~TLanguageLoader()
{
    // A read under way posts its result here: it must end first.
    FReader.waitForDone();
}

void TLanguageLoader::SetFolder(const QString& folder, const QString& extension, const QStringList& skipped)
{
    if (folder == FFolder.Folder() && extension == FFolder.Extension() && skipped == FSkipped)
        return;
    FSkipped = skipped;
    FFolder.SetFolder(folder, extension, skipped);
    // The old folder's watches are removed, so its changes no longer call Refresh.
    if (!FWatcher.files().isEmpty())
        FWatcher.removePaths(FWatcher.files());
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
    if (FStarted)
        Refresh();
}

void TLanguageLoader::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    Refresh();
}

void TLanguageLoader::Refresh()
{
    if (FFolder.Refresh()) {
        // The folder itself is watched once, and each listed file gets a watch if it has none yet.
        if (FWatcher.directories().isEmpty() && !FFolder.Folder().isEmpty())
            FWatcher.addPath(FFolder.Folder());
        for (const TLanguageFile& file : FFolder.Files())
            if (!FWatcher.files().contains(file.Path))
                FWatcher.addPath(file.Path);
        emit Changed();
    }
    StartReading();
}

void TLanguageLoader::StartReading()
{
    // Only one batch runs at a time; when it ends, StartReading runs again for whatever became
    // pending.
    if (FReading)
        return;
    std::vector<TLanguageRead> pending = FFolder.Pending();
    if (pending.empty())
        return;
    FReading = true;
    FReader.start([this, pending = std::move(pending)]() mutable {
        for (TLanguageRead& read : pending)
            read = ReadLanguageFile(read.Path, read.Stamp);
        // The results are posted to this object's thread, so FFolder is only ever touched there.
        QMetaObject::invokeMethod(this, [this, pending = std::move(pending)]() mutable {
            for (TLanguageRead& read : pending)
                FFolder.Store(std::move(read));
            FReading = false;
            emit Changed();
            // Files that changed while these were read are read next.
            if (FFolder.Pending().empty())
                emit FolderRead();
            else
                StartReading();
        });
    });
}
