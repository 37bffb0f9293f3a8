#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// Makes bytes the contents of the file at path, following symbolic links.
//
// An existing file is replaced atomically through a new file beside it, which
// takes over the old file's owner, group and permission bits; a new file gets
// the mode the umask gives. The new file is the user's alone until it is
// whole; its name (".lingrid-" and a few letters) is short and hidden, and
// one that a crash left behind is removed by the next save of the file. Where
// the old contents must stay in their inode (a file with more than one name)
// or no file can be created beside it (a folder without write permission), the
// file is overwritten in place after its room is reserved and a copy of its
// old contents is kept (see UUnfinishedSaves.h). A path that names something
// other than a regular file is refused. Throws ELingridError naming the path
// and the system's reason; on failure the old contents are left as they were.
void StoreFile(const QString& path, QByteArrayView bytes);

// StoreFile with the contents made piece by piece: produce hands every piece,
// in order, to the sink it is given. Where the file is replaced through a new
// one the pieces go there as they come, so the whole contents are never held;
// when produce throws, the old contents stay and the exception passes on.
using TByteSink = std::function<void(QByteArrayView)>;
void StoreFile(const QString& path, const std::function<void(const TByteSink&)>& produce);

// Makes bytes the contents of the file at path in one of the user's private
// folders: a new file of mode 0600 renamed over path, so that nothing at path,
// a symbolic link included, is ever followed or written through. Throws
// ELingridError.
void StorePrivateFile(const QString& path, QByteArrayView bytes);
