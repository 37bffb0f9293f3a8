#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/stat.h>

// A save that overwrites a file in place (see UFileStore.h) cannot replace it
// atomically. So before its first byte, the old contents go to a copy in the
// user's state folder, and the save removes the copy once the new contents
// are on the disk. A copy still there when the file is next loaded or saved
// marks a save that was cut short (the process killed, the power lost): the
// copy is put back, unless the file holds the whole new contents already.
// Copies are found by the file's identity, whichever of its names is used.

// The copy of one in-place save.
class TInPlaceSave {
public:
    // Takes the copy of the file open at fd, whose status is info, before
    // newBytes go over it. The caller holds an exclusive flock on fd for the
    // whole save. Throws ELingridError when no copy can be taken.
    TInPlaceSave(const QString& path, int fd, const struct stat& info, QByteArrayView newBytes);
    // Without Done, puts the old contents back (a failed write must not leave
    // the file torn); the copy stays when that fails too.
    ~TInPlaceSave();
    TInPlaceSave(const TInPlaceSave&) = delete;
    TInPlaceSave& operator=(const TInPlaceSave&) = delete;

    // The new contents are whole on the disk: the copy goes.
    void Done();

private:
    int FFd;
    QByteArray FOld;
    QString FCopyPath;
    bool FDone = false;
};

// Puts back the contents from before a save of path that was cut short;
// true when it did. A save still running is left alone.
bool RestoreUnfinishedSave(const QString& path);
