#pragma once

#include "data/USystemFile.h"
#include "storage/UTableChanges.h"

#include <QDateTime>
#include <QLockFile>
#include <memory>
#include <vector>

// What a journal replays onto: the translation being edited when it started.
// Save need not write the file it was opened from: one opened from another
// folder is saved into the language folder, and a Save As that failed leaves
// the new name for the next Save.
struct TJournalHeader {
    QString FileName;     // the translation's name as Save uses it; empty for one never saved
    QString FilePath;     // where Save writes it
    bool FromFile = false; // the table started as the opened file's contents, else empty
    QString FromPath;     // the Translate From file, empty for none
    QString OpenedPath;   // the file open in the editor; empty in journals written before it was kept

    // The file open in the editor: OpenedPath, else FilePath.
    QString Opened() const { return OpenedPath.isEmpty() ? FilePath : OpenedPath; }
};

// A journal's contents: the header and the changes since, in order.
struct TJournalContents {
    TJournalHeader Header;
    TTableChanges Changes;
    QDateTime Written; // the last write
    int Lost = 0;      // changes a damaged stretch in the middle of the journal took
};

// The append-only recovery journal of one editor's unsaved changes to one
// translation of one target. Every record is written at once (it survives the
// process being killed) and flushed to the disk by Sync; a record cut short by
// a crash is dropped when reading, the records before it are kept, and a
// damaged stretch further in costs only the records in it, which their
// numbers count. The journal file is locked while an editor owns it, however
// long it runs, so that two editors on one target never write into each
// other's journal. Journals are private files (see data/UPrivateFiles.h).
class TRecoveryJournal {
public:
    ~TRecoveryJournal();

    // A new journal for the translation; throws ELingridError when it cannot be
    // written, the recovery folder cannot take a lock file included.
    static std::unique_ptr<TRecoveryJournal> Start(const QString& iniPath, const TJournalHeader& header);
    // The journals of the target left behind by editors that are not running
    // any more, declined ones included, newest first, each locked for the caller.
    static std::vector<std::unique_ptr<TRecoveryJournal>> LeftBehind(const QString& iniPath);
    // Deletes the declined journals of the translation at filePath: its save
    // has made them out of date.
    static void DiscardDeclined(const QString& iniPath, const QString& filePath);

    QString Path() const { return FPath; }
    // Reads the records written so far, after which appending continues their
    // numbering; throws ELingridError when the file is no journal.
    TJournalContents Read();
    void Append(const TTableChange& change);
    // The changes of one step with a single write: many records cost about one.
    void AppendAll(const TTableChanges& changes);
    void AppendFrom(const QString& fromPath);
    // Makes what was appended survive a power cut.
    void Sync();
    // Deletes the journal.
    void Discard();
    // Keeps the journal, marked as declined, for one more look: it is offered
    // once more, until a save of its translation deletes it.
    void Decline();
    bool Declined() const;

private:
    TRecoveryJournal(const QString& path, TFileHandle file, std::unique_ptr<QLockFile> lock);
    void Write(const QByteArray& frames);
    QByteArray Frame(quint8 kind, const auto&... fields);

    QString FPath;
    TFileHandle FFile;
    std::unique_ptr<QLockFile> FLock;
    bool FNumbered = true; // false for a version 1 journal, continued as such
    quint32 FNext = 0;     // the number of the next record
    bool FUnsynced = false;
};
