#pragma once

#include "languages/ULanguageFolder.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QThreadPool>

// The other languages of a target's folder, read on a worker thread and kept
// in step with the disk: nothing is read until Start, then the folder is
// listed and its files read, and a file is read again when it changes. The
// window's panel shows them and the problem index checks with them.
class TLanguageLoader : public QObject {
    Q_OBJECT

public:
    explicit TLanguageLoader(QObject* parent = nullptr);
    ~TLanguageLoader() override;

    // The folder and the files that are no other languages (the translation,
    // the reference, the globalized file). Once started, it is listed at once.
    void SetFolder(const QString& folder, const QString& extension, const QStringList& skipped);
    // Lists the folder and reads what it holds; later changes follow by themselves.
    void Start();
    bool IsStarted() const { return FStarted; }
    const TLanguageFolder& Folder() const { return FFolder; }
    // Whether files are being read.
    bool IsReading() const { return FReading; }

signals:
    // Files came or went, or were read.
    void Changed();
    // Every file listed has been read.
    void FolderRead();

private:
    void Refresh();
    void StartReading();

    TLanguageFolder FFolder;
    QStringList FSkipped;
    QThreadPool FReader;
    QFileSystemWatcher FWatcher;
    bool FStarted = false;
    bool FReading = false;
};
