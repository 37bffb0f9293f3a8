#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Marks a translation file as open in this editor for as long as it stays
// open here, so that an editor about to open it too can warn. A mark is a
// lock file in the user's state folder (OpenMarksFolder) named after the
// file's path; one left by an editor that is gone counts for nothing. Marks
// are the user's own: other users' editors are not seen.
class TOpenMark {
public:
    ~TOpenMark();

    // Marks the file at path as open here; null when another running editor
    // has it marked, or when no mark can be made (which must never stop the
    // opening).
    static std::unique_ptr<TOpenMark> Take(const QString& path);
    // Whether another running editor has the file at path marked.
    static bool MarkedElsewhere(const QString& path);

    // Whether this mark is that of the file at path.
    bool Marks(const QString& path) const;

private:
    TOpenMark(const QString& lockPath, std::unique_ptr<QLockFile> lock);

    QString FLockPath;
    std::unique_ptr<QLockFile> FLock;
};
