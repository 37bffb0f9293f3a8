#pragma once

#include "basis/UReferenceBasis.h"
#include "check/UProblemIndex.h"
#include "find/UMatchCache.h"
#include "rows/UGroupRows.h"
#include "rows/UProgressIndex.h"
#include "session/UTableReads.h"
#include "storage/UTableChanges.h"
#include "storage/UWatchedFile.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QUndoStack;
class TOpenMark;
class TRecoveryJournal;
class TSearchTables;
class TStrStrings;
struct TJournalContents;

// The tables of a session.
enum class TSessionTable { Globalized, From, To };

// One translation at work, below any window: the globalized table, the
// reference (from-) table and the translation (to-) table, the rows of the
// tree order with the progress and problem indexes over them, the rows a
// search matched, the undo history, the recovery journal and the
// translation's file.
//
// The tables change only through the verbs below, undo steps included (each
// step's redo and undo call the session's own writers). Every change then
// goes through one routine that brings the indexes, the match cache and the
// journal up to date, in that order, before a signal tells the window.
// Verbs that read files throw ELingridError and leave the tables as they were.
class TTranslationSession : public QObject {
    Q_OBJECT
    // Tests fill the tables directly, then call FilledBehind.
    friend class TMainWindowFixture;

public:
    explicit TTranslationSession(QObject* parent = nullptr);
    ~TTranslationSession() override;

    // The target whose translation this is: its ini names the journals and
    // backups, its (unexpanded) folder and extension the translation's path.
    void SetTarget(const QString& iniPath, const QString& folder, const QString& extension);

    const TStrStrings& Globalized() const { return *FGlobalized; }
    const TStrStrings& From() const { return *FFrom; }
    const TStrStrings& To() const { return *FTo; }
    // The groups in tree order: the globalized table's sections.
    const TGroupRows& Groups() const { return FRows; }
    const TProgressIndex& Progress() const { return FProgress; }
    const TProblemIndex& Problems() const { return FProblems; }
    // The reference text each translated row was translated against, and
    // with it the rows whose reference text changed since (UTranslationSessionBasis.cpp).
    // It comes from the record kept per translation and reference file,
    // written at each Save; typing in a row brings it up to date.
    const TReferenceBasis& Basis() const { return FBasis; }
    // Kept by group as long as the group's rows do not change.
    TMatchCache& Matches() { return FMatches; }
    TSearchTables SearchTables() const;
    const QUndoStack* History() const { return FHistory; }
    // Whether the translation differs from its saved state.
    bool IsModified() const;

    // The translation's file name as Save uses it: the file opened, or the
    // name Save As was given; empty until then.
    QString FileName() const { return FFileName; }
    // Where Save writes: FileName in the language folder, or in the user's
    // own folder while the translation is kept there.
    QString FilePath() const;
    // The expanded language folder, and the user's own folder for the target
    // (see OwnTranslationFolder), both ending in '/'.
    QString LanguageFolder() const;
    QString OwnFolder() const;
    // Whether the translation is kept in the user's own folder: it was opened
    // from there, or saved there since this user cannot write the language folder.
    bool InOwnFolder() const { return FInOwnFolder; }
    void SetInOwnFolder(bool own) { FInOwnFolder = own; }
    // Whether this user may write FilePath, and create files in the language folder.
    bool MayWriteFile() const { return FMayWrite(FilePath()); }
    bool MayWriteLanguageFolder() const { return FMayWrite(LanguageFolder()); }
    // What the Translate To column names: the file the table was opened from
    // or saved as; empty for a new translation. Undo and redo of a step bring
    // back the title shown with the table.
    QString ToTitle() const { return FToTitle; }
    // The reference file; empty for none.
    QString FromPath() const { return FFromPath; }
    TWatchedFile& File() { return FFile; }
    // Whether the translation at path is open in another running editor;
    // this session's own file is not.
    bool OpenElsewhere(const QString& path) const;

    // Starts reading the files that LoadTo and LoadFrom will be given on
    // worker threads, so that they are read while the globalized file is;
    // either path may be empty.
    void ReadAhead(const QString& toPath, const QString& fromPath);

    // The verbs.
    void LoadGlobalized(const QString& path);
    void LoadFrom(const QString& path);
    // Open: the file becomes the translation, saved, with a new history.
    void LoadTo(const QString& path);
    // The translation's file again, as Open would read it, the name kept.
    void Reload();
    // An empty translation as a step of the history, saved (nothing to save).
    void New();
    // Typing: the text of a row, as a step (later typing into the same row
    // joins it, also when it types the text before back: still a change).
    void SetEntry(TRowPos row, const QString& text);
    // A command's text for a row (a copy, a suggestion, a correction) as a
    // step of its own, named "command in Group/Name": the row's typing before
    // it stays a step apart, so undo takes back the command alone.
    void InsertEntry(TRowPos row, const QString& text, const QString& command);
    // A command's change of the whole translation as one step named stepName.
    void ReplaceTo(std::unique_ptr<TStrStrings> table, const QString& stepName);
    // Deletes the entries the globalized table does not know as one step, and
    // sections the globalized table lacks that hold none without one; gives
    // how many entries went.
    int DeleteOrphants();
    void SetFileName(const QString& fileName);
    // Writes the translation to FilePath, keeping the file's previous version
    // first; then it is saved. With `titled` (Save As) the title becomes the
    // file name. Throws ELingridError when it cannot.
    void Save(bool titled);
    // Keeps the file's current contents as a previous version before a Save.
    // Returns why it could not, else empty: that must not stop the save.
    [[nodiscard]] QString KeepPreviousVersion() const;
    void SetDisabledChecks(TDisabledRules disabled);
    // The speller of the spelling rule, none to spell nothing; the caller
    // keeps it alive while the session uses it. Checks every row again, so
    // also after the speller learnt words.
    void SetSpelling(const TSpeller* spelling);
    // The speller now accepts a word: the rows it made notes on are checked again.
    void SpellingLearnt(const QString& word);
    // The other languages of the folder as far as they are read: the rows
    // whose texts changed in them are checked again.
    void SetOtherLanguages(TOtherLanguages languages);
    // How the other languages' vote measures texts: checks every row again.
    void SetVoteOptions(TVoteOptions options);
    // Mark as Up to Date: the rows' reference texts become their bases, as one step.
    void MarkUpToDate(const std::vector<TRowPos>& rows);
    // Compare Reference With: the older reference file's texts become the
    // bases of the translated rows, in place of the record's (no step: it
    // changes what the rows are compared with, not the translation).
    void CompareReferenceWith(const QString& path);
    // Undo and redo a step; give the row it changed first (Index -1 for a
    // group it changed in no row), none when it changed no group.
    std::optional<TRowPos> Undo();
    std::optional<TRowPos> Redo();
    // What Recover brought back.
    struct TRecovered {
        std::optional<TRowPos> FirstChange;
        bool FileGone = false; // the journal's translation file no longer exists
    };
    // Takes over a journal left by an editor that did not close: the
    // translation it was written over (the file, or empty) with its changes,
    // unsaved, and its reference file; the journal goes on recording.
    TRecovered Recover(std::unique_ptr<TRecoveryJournal> journal, const TJournalContents& contents);
    // The translation's file was deleted or moved away by another program:
    // the translation stays, unsaved, and the journal now holds all of it,
    // since no file does. Its absence is no news any more.
    void FileGone();
    // The unsaved changes are given up: nothing is left to recover.
    void DiscardJournal();

signals:
    // One row's text changed (typing, its undo or redo), and with it every
    // row of its name in the groups of its group's name.
    void EntryChanged(TRowPos row);
    // A table was replaced or changed by a command: any row may have changed.
    void TableReplaced(TSessionTable table);
    // The rules of the checks changed: every row's problems were found again.
    void ChecksChanged();
    // The history reached or left the saved state.
    void CleanChanged(bool clean);
    // The journal cannot be written: the changes are not protected until saved.
    void JournalFailed(const QString& message);
    // Bases changed without a change of the tables (marking, its undo, a
    // comparison): any row may have become changed or up to date.
    void BasisChanged();
    // The record of reference texts cannot be read (no row shows as changed)
    // or written (the next Save tries again).
    void BasisFailed(const QString& message);

private:
    class TTypingStep;
    class TTableStep;
    class TBasisStep;
    struct TUpdate;

    // The writers the steps call.
    void WriteEntry(TRowPos row, const QString& value);
    // Typing when command is empty.
    void PushEntry(TRowPos row, const QString& text, const QString& command);
    void ExchangeTo(std::unique_ptr<TStrStrings>& other, QString& otherTitle);
    void PushTableStep(std::unique_ptr<TStrStrings> table, const QString& stepName, const QString& title);

    // Tests: the tables were filled directly; the window refreshes as after an Open.
    void FilledBehind();

    void Update(const TUpdate& update);
    void Recheck();
    void Reindex(TSessionTable table);
    void ReindexSections(const TTableChanges& changes);
    void Journal(const TUpdate& update);
    void MarkSaved();
    // Where the record of the translation's file against the reference file lies; empty without either.
    QString BasisPath() const;
    void ReadBasisRecord();
    void WriteBasisRecord();
    // A basis step was done or undone: its first row is the step's change.
    void BasesChanged(TRowPos row);
    void ReadTo(const QString& path);
    void FollowFolderOf(const QString& path);
    void WatchFile(const QString& path, const TContentHash* read = nullptr);
    std::optional<TRowPos> RowOf(const TTableChanges& changes) const;

    QString FIniPath;
    QString FFolder;
    QString FExtension;
    std::unique_ptr<TStrStrings> FGlobalized;
    std::unique_ptr<TStrStrings> FFrom;
    std::unique_ptr<TStrStrings> FTo;
    TGroupRows FRows;
    TProgressIndex FProgress;
    TProblemIndex FProblems;
    TReferenceBasis FBasis;
    TDisabledRules FDisabled;
    const TSpeller* FSpelling = nullptr;
    TRowContext FRowContext;
    TMatchCache FMatches;
    QUndoStack* FHistory;
    std::optional<TRowPos> FLastChange;

    QString FFileName;
    QString FToTitle;
    QString FFromPath;
    TWatchedFile FFile;
    TReadsAhead FReadsAhead;
    // Held while the translation's file is open here (null when another editor had it first).
    std::unique_ptr<TOpenMark> FOpenMark;
    // Whether the to-table started from the file's contents (else from empty).
    bool FTableFromFile = false;
    bool FInOwnFolder = false;
    // MayWrite; tests answer for folders they cannot make read-only.
    std::function<bool(const QString&)> FMayWrite;

    std::unique_ptr<TRecoveryJournal> FJournal;
    bool FJournalFailed = false;
    QTimer* FJournalSync;
};
