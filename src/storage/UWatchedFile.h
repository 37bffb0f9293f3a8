#pragma once

#include "storage/UFileFingerprint.h"

#include <QObject>
#include <optional>

class QFileSystemWatcher;

// The translation's file as it was last read or written, so that a change by
// another program is noticed: Changed is signalled when the file system
// reports one, and ChangedOnDisk compares the file with its fingerprint.
class TWatchedFile : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The file was read or written just now; the bytes read went to read, if given.
    void Watch(const QString& path, const TContentHash* read = nullptr);
    // The file last read or written; empty before.
    QString Path() const { return FPath; }
    bool ChangedOnDisk() const;
    // Whether the file was there when last read or written and is gone now:
    // deleted, or moved away.
    bool Gone() const;
    // Whether a reload is to be offered: the file changed, and not into the
    // version whose reload the user declined. Watches a replaced file again.
    bool OfferReload();
    // The user keeps the translation as it is: no offer for the file as it is now.
    void DeclineReload();

signals:
    void Changed();

private:
    QString FPath;
    std::optional<TFileFingerprint> FFingerprint;
    std::optional<TFileFingerprint> FDeclined;
    QFileSystemWatcher* FWatcher = nullptr;
};
