/*
 * Watch records the file's fingerprint and points a QFileSystemWatcher, made on first use, at the
 * file; the watcher's fileChanged reaches the Changed signal. ChangedOnDisk and Gone compare the
 * file with that fingerprint. DeclineReload keeps a second fingerprint so that OfferReload stays
 * quiet until the file changes again, and every Watch forgets it.
 */
#include "storage/UWatchedFile.h"

#include "storage/UFileNames.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

void TWatchedFile::Watch(const QString& path, const TContentHash* read)
{
    FFingerprint = read ? TFileFingerprint::Of(path, *read) : TFileFingerprint::Of(path);
    FDeclined.reset();
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this, &TWatchedFile::Changed);
    }
    if (!FPath.isEmpty())
        FWatcher->removePath(FPath);
    FPath = path;
    // A missing file is not added to the watcher.
    if (FileExists(path))
        FWatcher->addPath(path);
}

bool TWatchedFile::ChangedOnDisk() const
{
    return FFingerprint && FFingerprint->ChangedOnDisk(FPath);
}

bool TWatchedFile::Gone() const
{
    return FFingerprint && FFingerprint->Exists && !QFileInfo::exists(FPath);
}

bool TWatchedFile::OfferReload()
{
    // Before any Watch there is no fingerprint, so this returns here before FWatcher, still null
    // then, is used.
    if (!ChangedOnDisk())
        return false;
    // A replaced file drops out of the watcher.
    if (FileExists(FPath) && !FWatcher->files().contains(FPath))
        FWatcher->addPath(FPath);
    return !FDeclined || FDeclined->ChangedOnDisk(FPath);
}

void TWatchedFile::DeclineReload()
{
    FDeclined = TFileFingerprint::Of(FPath);
}
