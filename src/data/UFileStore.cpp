// Storing a file's new contents without losing the old ones on failure.
#include "data/UFileStore.h"

#include "data/ULingridError.h"
#include "data/URegularFile.h"
#include "data/UUnfinishedSaves.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file older than this, which no save holds, was left by a crash.
constexpr time_t StaleSeconds = 60;

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason)
{
    throw ELingridError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(QLatin1String(what), path, reason));
}

// The file that path names after following symbolic links; it need not exist
// yet, so that saving through a link to a new file creates that file.
QByteArray FinalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.filePath());
}

// The start of the names of target's temporary files: hidden, recognisably
// this program's, and short whatever the length of target's own name, so
// that a name the file system just takes leaves room for it.
QByteArray TemporaryPrefix(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray name = target.mid(slash + 1);
    return folder + ".lingrid-" + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(8) + '-';
}

// Removes the temporary files of target's earlier saves that a crash left:
// a running save holds a lock on its own.
void RemoveStaleTemporaries(const QByteArray& prefix)
{
    const qsizetype slash = prefix.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray("./") : prefix.left(slash + 1);
    const QByteArray start = prefix.mid(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) != 0)
            continue;
        const QByteArray path = folder + entry->d_name;
        const TFileHandle file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info;
        if (file.IsOpen() && ::fstat(file.Fd(), &info) == 0 && S_ISREG(info.st_mode)
            && info.st_mtime < now - StaleSeconds && ::flock(file.Fd(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// The mode bits the umask takes from new files, read without changing it.
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// What a new file takes over from the one it replaces.
struct TReplaced {
    const struct stat* Old = nullptr; // the file replaced, if any
    bool Private = false;             // without one: 0600 rather than what the umask gives
};

// Writes what produce makes into a new file beside target and renames it over
// target. Returns false with errno set, and nothing changed, when the new
// file cannot be created; throws on any later failure, also produce's own,
// after removing the new file. The new file is the user's alone until it is
// whole, and locked for as long as it exists under its temporary name.
bool ReplaceAtomically(const QString& path, const QByteArray& target, TReplaced replaced,
                       const std::function<void(const TByteSink&)>& produce)
{
    const QByteArray prefix = TemporaryPrefix(target);
    RemoveStaleTemporaries(prefix);
    QByteArray temp;
    TFileHandle file;
    for (int attempt = 0; !file.IsOpen() && attempt < 100; ++attempt) {
        temp = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file = TFileHandle(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.IsOpen() && errno != EEXIST)
            return false;
    }
    if (!file.IsOpen())
        return false;
    ::flock(file.Fd(), LOCK_EX);
    try {
        produce([&](QByteArrayView bytes) {
            if (!WriteAll(file.Fd(), bytes))
                Fail("write", path, SystemReason(errno));
        });
        if (!SyncFile(file.Fd()))
            Fail("write", path, SystemReason(errno));
        mode_t mode = 0600;
        if (const struct stat* old = replaced.Old) {
            // Owner and group as far as the system lets this user hand them on;
            // only then the mode, which a change of owner would clear in part.
            [[maybe_unused]] const int group = ::fchown(file.Fd(), uid_t(-1), old->st_gid);
            [[maybe_unused]] const int owner = ::fchown(file.Fd(), old->st_uid, gid_t(-1));
            mode = old->st_mode & 07777;
        } else if (!replaced.Private) {
            mode = 0666 & ~CurrentUmask();
        }
        if (::fchmod(file.Fd(), mode) != 0 || !file.Close())
            Fail("write", path, SystemReason(errno));
        if (::rename(temp.constData(), target.constData()) != 0)
            Fail("write", path, SystemReason(errno));
    } catch (...) {
        ::unlink(temp.constData());
        throw;
    }
    return true;
}

// The whole contents are made before the file is touched, so that a failure of
// produce leaves the old ones.
void WriteInPlace(const QString& path, const QByteArray& target,
                  const std::function<void(const TByteSink&)>& produce)
{
    QByteArray bytes;
    produce([&bytes](QByteArrayView piece) { bytes += piece; });
    // Read as well: the old contents are kept until the new ones are whole.
    QString reason;
    const TFileHandle file = OpenRegular(target, O_RDWR, reason);
    if (!file.IsOpen())
        Fail("write", path, reason);
    // One in-place save of a file at a time.
    if (::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0)
        Fail("write", path, errno == EWOULDBLOCK ? QStringLiteral("another program is writing it") : SystemReason(errno));
    struct stat info;
    if (::fstat(file.Fd(), &info) != 0)
        Fail("write", path, SystemReason(errno));
    TInPlaceSave save(path, file.Fd(), info, bytes);
    // Room first, so that a full disk leaves the old contents whole.
    if (!bytes.isEmpty()) {
        const int error = ::posix_fallocate(file.Fd(), 0, off_t(bytes.size()));
        if (error != 0 && error != EINVAL && error != EOPNOTSUPP)
            Fail("write", path, SystemReason(error));
    }
    if (::lseek(file.Fd(), 0, SEEK_SET) != 0 || !WriteAll(file.Fd(), bytes)
        || ::ftruncate(file.Fd(), off_t(bytes.size())) != 0 || !SyncFile(file.Fd()))
        Fail("write", path, SystemReason(errno));
    save.Done();
}

} // namespace

void StoreFile(const QString& path, QByteArrayView bytes)
{
    StoreFile(path, [bytes](const TByteSink& sink) { sink(bytes); });
}

void StoreFile(const QString& path, const std::function<void(const TByteSink&)>& produce)
{
    const QByteArray target = FinalTarget(path);
    RestoreUnfinishedSave(path);
    struct stat old;
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            Fail("write", path, SystemReason(errno));
        if (!ReplaceAtomically(path, target, {}, produce))
            Fail("create", path, SystemReason(errno));
        return;
    }
    if (!S_ISREG(old.st_mode))
        Fail("write", path, NotRegularFileReason(old.st_mode));
    if (::access(target.constData(), W_OK) != 0)
        Fail("write", path, SystemReason(errno));
    // A new inode would leave the file's other names with the old text.
    if (old.st_nlink > 1)
        WriteInPlace(path, target, produce);
    else if (!ReplaceAtomically(path, target, {&old}, produce)) {
        // No file can be made beside it (the folder is not writable): in place.
        if (errno != EACCES && errno != EPERM)
            Fail("create", path, SystemReason(errno));
        WriteInPlace(path, target, produce);
    }
}

void StorePrivateFile(const QString& path, QByteArrayView bytes)
{
    if (!ReplaceAtomically(path, QFile::encodeName(path), {nullptr, true},
                           [bytes](const TByteSink& sink) { sink(bytes); }))
        Fail("create", path, SystemReason(errno));
}
