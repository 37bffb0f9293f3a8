/*
 * Works out the program's per-user state folder and makes folders and files there that only the
 * effective user can reach. MakePrivateFolder creates missing parents through a recursive helper,
 * then checks that the folder itself is a directory owned by the effective user and strips any
 * group or other bits. CreatePrivateFile creates exclusively and never follows a link.
 * OpenPrivateFile opens through OpenRegular and checks the owner. Every failure leaves through
 * Fail as an ELingridError reading "Cannot <what> "<path>": <reason>".
 */
#include "data/UPrivateFiles.h"

#include "data/ULingridError.h"
#include "data/URegularFile.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason)
{
    throw ELingridError(QStringLiteral("Cannot %1 \"%2\": %3").arg(what, path, reason));
}

}

QString UserStateFolder()
{
    // Qt has no location for the state folder; it follows the XDG rule itself.
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty or relative XDG_STATE_HOME is ignored, so the folder always has an absolute base.
    const QString base = QDir::isAbsolutePath(set) ? set : QDir::homePath() + QStringLiteral("/.local/state");
    // The trailing slash lets callers append a name directly.
    return base + QStringLiteral("/lingrid/");
}

// Makes folder and its missing parents, 0700 each.
static void MakeMissingFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    // Anything already at the path ends the climb, a non-folder too; MakePrivateFolder checks the
    // type afterwards.
    if (::stat(path.constData(), &info) == 0)
        return;
    // Only a missing path leads to creating it; any other error, such as EACCES, is thrown.
    if (errno != ENOENT)
        Fail(QStringLiteral("use the folder"), folder, SystemReason(errno));
    // Drops the last component: "/a/b/c" gives "/a/b". "/a" gives "", which stops the recursion at
    // the root.
    const QString parent = folder.section(u'/', 0, -2);
    if (!parent.isEmpty())
        MakeMissingFolders(parent);
    // EEXIST is accepted because another process may make the folder between the stat above and
    // this mkdir.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        Fail(QStringLiteral("create the folder"), folder, SystemReason(errno));
}

void MakePrivateFolder(const QString& folder)
{
    // cleanPath removes a trailing slash. Without that, the last section of "/x/y/" would be empty
    // and the parent computed would be the folder itself.
    const QString clean = QDir::cleanPath(folder);
    MakeMissingFolders(clean);
    const QByteArray path = QFile::encodeName(clean);
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        Fail(QStringLiteral("use the folder"), clean, SystemReason(errno));
    if (!S_ISDIR(info.st_mode))
        Fail(QStringLiteral("use the folder"), clean, QStringLiteral("it is not a folder"));
    // Ownership is compared with the effective user, the one the process creates files as.
    if (info.st_uid != ::geteuid())
        Fail(QStringLiteral("use the folder"), clean, QStringLiteral("it belongs to another user"));
    // Mode 077 covers the group and other bits; chmod runs only when any of them is set.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        Fail(QStringLiteral("make private the folder"), clean, SystemReason(errno));
}

TFileHandle CreatePrivateFile(const QString& path)
{
    // O_EXCL with O_CREAT fails on anything already at the name, including a symbolic link, which
    // is never followed.
    TFileHandle file(::open(QFile::encodeName(path).constData(),
                            O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        // An existing file is not an error here; the caller gets the unopened handle and decides.
        if (errno == EEXIST)
            return file;
        Fail(QStringLiteral("create the file"), path, SystemReason(errno));
    }
    // The umask may have taken the owner's own bits.
    if (::fchmod(file.Fd(), 0600) != 0)
        Fail(QStringLiteral("create the file"), path, SystemReason(errno));
    return file;
}

TFileHandle OpenPrivateFile(const QString& path)
{
    QString reason;
    TFileHandle file = OpenRegular(QFile::encodeName(path), O_RDWR | O_APPEND | O_NOFOLLOW, reason);
    if (!file.IsOpen())
        Fail(QStringLiteral("open the file"), path, errno == ELOOP ? QStringLiteral("it is a symbolic link") : reason);
    struct stat info;
    if (::fstat(file.Fd(), &info) != 0 || info.st_uid != ::geteuid())
        Fail(QStringLiteral("open the file"), path, QStringLiteral("it belongs to another user"));
    return file;
}
