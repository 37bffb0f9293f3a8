#pragma once

#include "data/USystemFile.h"

#include <QString>

// The files the program keeps for the user alone (journals, previous
// versions, copies taken before a save): folders 0700 and files 0600 whatever
// the umask, never reached through a symbolic link planted at a file's name.

// $XDG_STATE_HOME/lingrid/ (default ~/.local/state/lingrid/).
QString UserStateFolder();

// Makes folder and its missing parents, those it makes 0700, and makes folder
// itself 0700 if it was more open. Throws ELingridError when it cannot, or
// when folder is not a folder of this user's.
void MakePrivateFolder(const QString& folder);

// Creates path, open for reading and appending, mode 0600. Gives a handle
// that is not open when anything is there already, a symbolic link too;
// throws ELingridError on any other failure.
TFileHandle CreatePrivateFile(const QString& path);

// Opens the existing file at path for reading and appending when it is a
// regular file of this user's and no symbolic link. Throws ELingridError.
TFileHandle OpenPrivateFile(const QString& path);
