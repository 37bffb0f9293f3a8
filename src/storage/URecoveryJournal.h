#pragma once

#include "storage/UTableChanges.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <memory>
#include <vector>

// What a journal replays onto: the translation being edited when it started.
struct TJournalHeader {
    QString FileName;     // the translation's name as Save uses it; empty for one never saved
    QString FilePath;     // where Save writes it
    bool FromFile = false; // the table started as that file's contents, else empty
    QString FromPath;     // the Translate From file, empty for none
};

// A journal's contents: the header and the changes since, in order.
struct TJournalContents {
    TJournalHeader Header;
    TTableChanges Changes;
    QDateTime Written; // the last write
};

// The append-only recovery journal of one editor's unsaved changes to one
// translation of one target. Every record is written at once (it survives the
// process being killed) and flushed to the disk by Sync; a record cut short by
// a crash is dropped when reading, the records before it are kept. The
// journal file is locked while an editor owns it, so that two editors on one
// target never write into each other's journal.
class TRecoveryJournal {
public:
    ~TRecoveryJournal();

    // A new journal for the translation; throws ELingridError when it cannot be written.
    static std::unique_ptr<TRecoveryJournal> Start(const QString& iniPath, const TJournalHeader& header);
    // The journals of the target left behind by editors that are not running
    // any more, newest first, each locked for the caller.
    static std::vector<std::unique_ptr<TRecoveryJournal>> LeftBehind(const QString& iniPath);

    QString Path() const { return FFile.fileName(); }
    // Reads the records written so far; throws ELingridError when the file is no journal.
    TJournalContents Read() const;
    void Append(const TTableChange& change);
    // The changes of one step with a single write: many records cost about one.
    void AppendAll(const TTableChanges& changes);
    void AppendFrom(const QString& fromPath);
    // Makes what was appended survive a power cut.
    void Sync();
    // Deletes the journal.
    void Discard();

private:
    TRecoveryJournal(const QString& path, std::unique_ptr<QLockFile> lock);
    void Write(const QByteArray& frames);

    QFile FFile;
    std::unique_ptr<QLockFile> FLock;
    bool FUnsynced = false;
};
