#pragma once

#include <QDateTime>
#include <QString>

class TContentHash;

// What tells whether a file changed behind the editor's back: its size and
// modification time, confirmed by a hash of its contents when the time moved
// (a touch or a copy of the same contents is no change).
struct TFileFingerprint {
    bool Exists = false;
    qint64 Size = 0;
    QDateTime Modified;
    size_t Hash = 0;

    static TFileFingerprint Of(const QString& path);
    // Of the file at path just read, whose bytes went to read.
    static TFileFingerprint Of(const QString& path, const TContentHash& read);
    // Whether the file at path now differs from this fingerprint.
    bool ChangedOnDisk(const QString& path) const;
};
