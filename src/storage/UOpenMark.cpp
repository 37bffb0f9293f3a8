/*
 * Open marks are QLockFiles named by a hash of the file's resolved path, so paths to one existing
 * file reach the same lock. Take keeps the lock inside a TOpenMark. MarkedElsewhere holds the lock
 * only for the length of its call.
 */
#include "storage/UOpenMark.h"

#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "settings/UUserFolders.h"
#include "storage/UEditorLock.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// One name for every path of the file: links resolved where it exists.
QString LockPath(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    const QByteArray key = (canonical.isEmpty() ? file.absoluteFilePath() : canonical).toUtf8();
    // The first 16 hex digits of the SHA-1 of that path name the lock.
    return OpenMarksFolder()
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16))
        + QStringLiteral(".lock");
}

struct TAttempt {
    std::unique_ptr<QLockFile> Lock;
    bool HeldElsewhere = false;
};

TAttempt TryMark(const QString& lockPath)
{
    try {
        MakePrivateFolder(OpenMarksFolder());
    } catch (const ELingridError&) {
        // With no folder there is no mark: Take returns null and MarkedElsewhere returns false.
        return {};
    }
    QLockFile::LockError error = QLockFile::NoError;
    TAttempt attempt;
    attempt.Lock = TryEditorLock(lockPath, error);
    // Only a lock held by another running editor counts; other errors leave HeldElsewhere false.
    attempt.HeldElsewhere = !attempt.Lock && error == QLockFile::LockFailedError;
    return attempt;
}

}

TOpenMark::TOpenMark(const QString& lockPath, std::unique_ptr<QLockFile> lock)
    : FLockPath(lockPath), FLock(std::move(lock))
{
}

TOpenMark::~TOpenMark() = default;

std::unique_ptr<TOpenMark> TOpenMark::Take(const QString& path)
{
    const QString lockPath = LockPath(path);
    TAttempt attempt = TryMark(lockPath);
    if (!attempt.Lock)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<TOpenMark>(new TOpenMark(lockPath, std::move(attempt.Lock)));
}

bool TOpenMark::MarkedElsewhere(const QString& path)
{
    // Taken for a moment, the mark tells that nobody else holds it.
    return TryMark(LockPath(path)).HeldElsewhere;
}

bool TOpenMark::Marks(const QString& path) const
{
    return LockPath(path) == FLockPath;
}
