#include "session/UTranslationSession.h"

#include "data/ULingridError.h"
#include "data/UOrphans.h"
#include "data/UPrivateFiles.h"
#include "data/UStrStrings.h"
#include "find/USearchTables.h"
#include "settings/UStrings.h"
#include "settings/UUserFolders.h"
#include "storage/UBackups.h"
#include "storage/UFileNames.h"
#include "storage/UOpenMark.h"
#include "storage/URecoveryJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>

namespace {

// How long a journal record may wait before it is flushed to the disk.
constexpr int JournalSyncMs = 1000;

} // namespace

// What changed: one row of the to-table, the sections of the to-table that
// Changes name, or a whole table. Changes of the to-table go into the journal.
struct TTranslationSession::TUpdate {
    enum TScope { Row, Sections, Whole };
    TScope Scope = Whole;
    TSessionTable Table = TSessionTable::To;
    TRowPos At;
    QString Name; // the row's name
    TTableChanges Changes;

    static TUpdate OfTable(TSessionTable table) { return {Whole, table, {}, {}, {}}; }
};

// Typing into one row; later typing into the same row joins the step. A
// command's text for the row (named by the command) is a step of its own:
// neither joins the typing before it nor takes in the typing after it.
class TTranslationSession::TTypingStep : public QUndoCommand {
public:
    TTypingStep(TTranslationSession& session, TRowPos row, const QString& before, const QString& after,
                const QString& command)
        : FSession(session), FRow(row), FBefore(before), FAfter(after),
          FBasisBefore(session.FBasis.BasisAt(row)), FTyping(command.isEmpty())
    {
        const TGroupRows& rows = session.Groups();
        setText(QStringLiteral("%1 in %2/%3")
                    .arg(FTyping ? QStringLiteral("typing") : command, rows.GroupName(row.Group),
                         rows.Names(row.Group).NameAt(row.Index)));
    }

    // -1 never merges.
    int id() const override { return FTyping ? 1 : -1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* typing = static_cast<const TTypingStep*>(other);
        if (typing->FRow != FRow)
            return false;
        FAfter = typing->FAfter;
        return true;
    }

    // Editing a row brings it up to date with its reference text.
    void redo() override
    {
        FSession.FBasis.MarkUpToDate(*FSession.FFrom, *FSession.FTo, FRow);
        FSession.WriteEntry(FRow, FAfter);
    }
    void undo() override
    {
        FSession.FBasis.SetBasis(*FSession.FFrom, *FSession.FTo, FRow, FBasisBefore);
        FSession.WriteEntry(FRow, FBefore);
    }

private:
    TTranslationSession& FSession;
    TRowPos FRow;
    QString FBefore;
    QString FAfter;
    TBasisHash FBasisBefore;
    bool FTyping;
};

// A command's change of the whole table (New, Delete Orphants, a genre
// import, a restored version): redo and undo exchange the table and its
// title with the other ones.
class TTranslationSession::TTableStep : public QUndoCommand {
public:
    TTableStep(TTranslationSession& session, const QString& name, std::unique_ptr<TStrStrings> table,
               const QString& title)
        : FSession(session), FOther(std::move(table)), FOtherTitle(title)
    {
        setText(name);
    }

    void redo() override { FSession.ExchangeTo(FOther, FOtherTitle); }
    void undo() override { FSession.ExchangeTo(FOther, FOtherTitle); }

private:
    TTranslationSession& FSession;
    std::unique_ptr<TStrStrings> FOther;
    QString FOtherTitle;
};

TTranslationSession::TTranslationSession(QObject* parent)
    : QObject(parent), FGlobalized(std::make_unique<TStrStrings>()), FFrom(std::make_unique<TStrStrings>()),
      FTo(std::make_unique<TStrStrings>()), FHistory(new QUndoStack(this)),
      FMayWrite(MayWrite), FJournalSync(new QTimer(this))
{
    FGlobalized->KeepEmpty = true;
    Reindex(TSessionTable::Globalized);
    // Back at the saved state there is nothing to recover.
    connect(FHistory, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            DiscardJournal();
        emit CleanChanged(clean);
    });
    FJournalSync->setSingleShot(true);
    FJournalSync->setInterval(JournalSyncMs);
    connect(FJournalSync, &QTimer::timeout, this, [this] {
        if (FJournal)
            FJournal->Sync();
    });
}

// The history going with the session is no return to the saved state: the journal stays.
TTranslationSession::~TTranslationSession()
{
    QObject::disconnect(FHistory, nullptr, this, nullptr);
}

void TTranslationSession::SetTarget(const QString& iniPath, const QString& folder, const QString& extension)
{
    FIniPath = iniPath;
    FFolder = folder;
    FExtension = extension;
}

TSearchTables TTranslationSession::SearchTables() const
{
    return TSearchTables(*FGlobalized, *FFrom, *FTo, FRows.GroupNames(), &FProgress);
}

bool TTranslationSession::IsModified() const
{
    return !FHistory->isClean();
}

QString TTranslationSession::FilePath() const
{
    return FFileName.isEmpty() ? QString()
                               : TranslationFilePath(FInOwnFolder ? OwnFolder() : FFolder, FFileName, FExtension);
}

// The setting need not end in a separator: the name is joined to its last part.
QString TTranslationSession::LanguageFolder() const
{
    const QString folder = ToFileSystemPath(ExpandPath(FFolder));
    return folder.left(folder.lastIndexOf(u'/') + 1);
}

QString TTranslationSession::OwnFolder() const
{
    return OwnTranslationFolder(FIniPath);
}

bool TTranslationSession::OpenElsewhere(const QString& path) const
{
    return !(FOpenMark && FOpenMark->Marks(path)) && TOpenMark::MarkedElsewhere(path);
}

void TTranslationSession::WatchFile(const QString& path, const TContentHash* read)
{
    FFile.Watch(path, read);
    if (!FOpenMark || !FOpenMark->Marks(path)) {
        FOpenMark.reset();
        FOpenMark = TOpenMark::Take(path);
    }
}

void TTranslationSession::FollowFolderOf(const QString& path)
{
    FInOwnFolder = QFileInfo(path).absolutePath() == QDir::cleanPath(OwnFolder());
}

// ---- Verbs

void TTranslationSession::LoadGlobalized(const QString& path)
{
    auto table = std::make_unique<TStrStrings>();
    table->KeepEmpty = true;
    table->LoadFromFile(path);
    FGlobalized = std::move(table);
    Update(TUpdate::OfTable(TSessionTable::Globalized));
}

void TTranslationSession::ReadAhead(const QString& toPath, const QString& fromPath)
{
    if (!toPath.isEmpty())
        FReadsAhead.Start(toPath, FTo->KeepEmpty);
    if (!fromPath.isEmpty())
        FReadsAhead.Start(fromPath, FFrom->KeepEmpty);
}

void TTranslationSession::LoadFrom(const QString& path)
{
    FFrom = FReadsAhead.Take(path, FFrom->KeepEmpty).Table;
    FFromPath = path;
    ReadBasisRecord();
    Update(TUpdate::OfTable(TSessionTable::From));
}

void TTranslationSession::LoadTo(const QString& path)
{
    ReadTo(path);
    FollowFolderOf(path);
    FFileName = FileNamePart(path);
    FToTitle = FFileName;
    ReadBasisRecord();
    Update(TUpdate::OfTable(TSessionTable::To));
}

void TTranslationSession::Reload()
{
    ReadTo(FFile.Path());
    ReadBasisRecord();
    Update(TUpdate::OfTable(TSessionTable::To));
}

// The translation as the file holds it, saved, with a history of its own.
void TTranslationSession::ReadTo(const QString& path)
{
    TTableRead read = FReadsAhead.Take(path, FTo->KeepEmpty);
    FTo = std::move(read.Table);
    FHistory->clear();
    // Clearing an empty history leaves it unsaved, as after a recovery.
    MarkSaved();
    WatchFile(path, &read.Hash);
}

void TTranslationSession::New()
{
    PushTableStep(std::make_unique<TStrStrings>(), QStringLiteral("New"), QString());
    // Nothing to save after New, though Undo brings the translation back.
    MarkSaved();
    FTableFromFile = false;
}

void TTranslationSession::SetEntry(TRowPos row, const QString& text)
{
    PushEntry(row, text, QString());
}

void TTranslationSession::InsertEntry(TRowPos row, const QString& text, const QString& command)
{
    PushEntry(row, text, command);
}

void TTranslationSession::PushEntry(TRowPos row, const QString& text, const QString& command)
{
    const QString before = FTo->GetValue(FRows.GroupName(row.Group), FRows.Names(row.Group).NameAt(row.Index));
    if (before != text)
        FHistory->push(new TTypingStep(*this, row, before, text, command));
}

void TTranslationSession::ReplaceTo(std::unique_ptr<TStrStrings> table, const QString& stepName)
{
    PushTableStep(std::move(table), stepName, FToTitle);
}

int TTranslationSession::DeleteOrphants()
{
    auto table = FTo->Clone();
    const int count = ::DeleteOrphants(*table, *FGlobalized);
    if (count > 0)
        ReplaceTo(std::move(table), QStringLiteral("Delete Orphants"));
    else
        // Only sections without entries went: no row, index or step sees them.
        FTo = std::move(table);
    return count;
}

void TTranslationSession::SetFileName(const QString& fileName)
{
    FFileName = fileName;
}

QString TTranslationSession::KeepPreviousVersion() const
{
    return KeepBackup(FIniPath, FilePath());
}

void TTranslationSession::Save(bool titled)
{
    const QString path = FilePath();
    if (FInOwnFolder)
        MakePrivateFolder(OwnFolder());
    FTo->SaveToFile(path);
    TRecoveryJournal::DiscardDeclined(FIniPath, path);
    if (titled)
        FToTitle = FFileName;
    WatchFile(path);
    MarkSaved();
    WriteBasisRecord();
}

void TTranslationSession::SetDisabledChecks(TDisabledRules disabled)
{
    FDisabled = disabled;
    Recheck();
}

void TTranslationSession::SetSpelling(const TSpeller* spelling)
{
    FSpelling = spelling;
    Recheck();
}

void TTranslationSession::SpellingLearnt(const QString& word)
{
    // A listed word may open a sentence, so its capitalised form counts too.
    const QString quoted = u'"' + word + u'"';
    FProblems.RecheckRows(*FFrom, *FTo, [&](const std::vector<TCheckProblem>& problems) {
        return std::any_of(problems.begin(), problems.end(), [&](const TCheckProblem& problem) {
            return problem.Rule == TCheckRule::Spelling && problem.Message.contains(quoted, Qt::CaseInsensitive);
        });
    });
    emit ChecksChanged();
}

void TTranslationSession::SetOtherLanguages(TOtherLanguages languages)
{
    FRowContext.Languages = languages;
    if (!FProblems.LanguagesChanged(*FFrom, *FTo, std::move(languages)).empty())
        emit ChecksChanged();
}

void TTranslationSession::SetVoteOptions(TVoteOptions options)
{
    FRowContext.Vote = std::move(options);
    Recheck();
}

void TTranslationSession::Recheck()
{
    FProblems.Build(FRows, *FFrom, *FTo, FDisabled, FSpelling, FRowContext);
    emit ChecksChanged();
}

std::optional<TRowPos> TTranslationSession::Undo()
{
    FLastChange.reset();
    FHistory->undo();
    return FLastChange;
}

std::optional<TRowPos> TTranslationSession::Redo()
{
    FLastChange.reset();
    FHistory->redo();
    return FLastChange;
}

TTranslationSession::TRecovered TTranslationSession::Recover(std::unique_ptr<TRecoveryJournal> journal,
                                                             const TJournalContents& contents)
{
    const TJournalHeader& header = contents.Header;
    const QString opened = header.Opened();
    // The base the journal was written over: the file, or an empty table.
    auto table = std::make_unique<TStrStrings>();
    const bool fileGone = header.FromFile && !FileExists(opened);
    if (header.FromFile && !fileGone)
        table->LoadFromFile(opened);
    ApplyTableChanges(*table, contents.Changes);
    DiscardJournal();
    if (!header.FromPath.isEmpty() && FileExists(header.FromPath))
        LoadFrom(header.FromPath);
    FTo = std::move(table);
    // The file opened again, saved where the editor that wrote the journal would have saved it.
    FFileName = header.FileName;
    FToTitle = FileNamePart(opened);
    FTableFromFile = header.FromFile;
    FHistory->clear();
    // The recovered changes are unsaved, and this journal goes on recording them.
    FHistory->resetClean();
    if (!header.FilePath.isEmpty())
        FollowFolderOf(header.FilePath);
    if (!opened.isEmpty())
        WatchFile(opened);
    ReadBasisRecord();
    Update(TUpdate::OfTable(TSessionTable::To));
    FJournal = std::move(journal);
    return {RowOf(contents.Changes), fileGone};
}

void TTranslationSession::FileGone()
{
    WatchFile(FFile.Path());
    FHistory->resetClean();
    // A journal written over the file would replay onto nothing.
    DiscardJournal();
    FTableFromFile = false;
    Journal({TUpdate::Sections, TSessionTable::To, {}, {}, DiffTables(TStrStrings(), *FTo)});
}

void TTranslationSession::DiscardJournal()
{
    FJournalFailed = false;
    if (FJournal)
        FJournal->Discard();
    FJournal.reset();
}

void TTranslationSession::FilledBehind()
{
    Reindex(TSessionTable::Globalized);
    emit TableReplaced(TSessionTable::To);
}

// ---- The writers of the steps

void TTranslationSession::WriteEntry(TRowPos row, const QString& value)
{
    const QString& section = FRows.GroupName(row.Group);
    const QString name = FRows.Names(row.Group).NameAt(row.Index);
    FTo->SetValue(section, name, value);
    FLastChange = row;
    Update({TUpdate::Row, TSessionTable::To, row, name, {{TTableChange::SetEntry, section, name, value}}});
}

void TTranslationSession::ExchangeTo(std::unique_ptr<TStrStrings>& other, QString& otherTitle)
{
    std::swap(FTo, other);
    std::swap(FToTitle, otherTitle);
    TTableChanges changes = DiffTables(*other, *FTo);
    FLastChange = RowOf(changes);
    Update({TUpdate::Sections, TSessionTable::To, {}, {}, std::move(changes)});
}

void TTranslationSession::PushTableStep(std::unique_ptr<TStrStrings> table, const QString& stepName,
                                        const QString& title)
{
    FHistory->push(new TTableStep(*this, stepName, std::move(table), title));
}

// The row of the first entry the changes set, in the first group of its section's name.
std::optional<TRowPos> TTranslationSession::RowOf(const TTableChanges& changes) const
{
    const auto entry = std::find_if(changes.begin(), changes.end(),
                                    [](const TTableChange& c) { return c.Kind == TTableChange::SetEntry; });
    if (entry == changes.end())
        return std::nullopt;
    const int group = FRows.GroupNamed(entry->Section);
    if (group < 0)
        return std::nullopt;
    return TRowPos{group, FRows.FirstRowNamed(group, entry->Name)};
}

// ---- The one routine every change goes through

void TTranslationSession::Update(const TUpdate& update)
{
    switch (update.Scope) {
    case TUpdate::Row:
        FProgress.EntryChanged(*FTo, update.At.Group, update.Name);
        FProblems.EntryChanged(*FFrom, *FTo, update.At.Group, update.Name);
        FBasis.RefreshRow(*FFrom, *FTo, update.At);
        for (const int g : FRows.GroupsLike(update.At.Group))
            FMatches.InvalidateGroup(g);
        break;
    case TUpdate::Sections:
        ReindexSections(update.Changes);
        break;
    case TUpdate::Whole:
        Reindex(update.Table);
        break;
    }
    Journal(update);
    if (update.Scope == TUpdate::Row)
        emit EntryChanged(update.At);
    else
        emit TableReplaced(update.Table);
}

// Every index over the table anew, in the order they build on each other.
void TTranslationSession::Reindex(TSessionTable table)
{
    if (table == TSessionTable::Globalized)
        FRows.Build(*FGlobalized);
    if (table != TSessionTable::From)
        FProgress.Build(FRows, *FTo);
    FProblems.Build(FRows, *FFrom, *FTo, FDisabled, FSpelling, FRowContext);
    if (table == TSessionTable::Globalized)
        FBasis.Reset(FRows);
    FBasis.Refresh(*FFrom, *FTo);
    FMatches.Invalidate();
}

// The groups of the sections the changes touch, unless they cleared the
// whole table: a command that changed a few groups costs only those.
void TTranslationSession::ReindexSections(const TTableChanges& changes)
{
    if (std::any_of(changes.begin(), changes.end(), [](const TTableChange& c) { return c.Kind == TTableChange::ClearAll; })) {
        Reindex(TSessionTable::To);
        return;
    }
    std::vector<bool> done(size_t(FRows.GroupCount()), false);
    const QString* previous = nullptr; // the changes of a section come together
    for (const TTableChange& change : changes) {
        if (previous && *previous == change.Section)
            continue;
        previous = &change.Section;
        const int group = FRows.GroupNamed(change.Section);
        if (group < 0 || done[size_t(group)])
            continue;
        const std::vector<int> groups = FProgress.RebuildGroup(*FTo, change.Section);
        FProblems.RebuildGroup(*FFrom, *FTo, change.Section);
        for (const int g : groups) {
            FMatches.InvalidateGroup(g);
            done[size_t(g)] = true;
        }
    }
    FBasis.Refresh(*FFrom, *FTo);
}

// A journal that cannot be written costs the crash protection, never the
// edit: the window is told once, and the next saved state tries again.
void TTranslationSession::Journal(const TUpdate& update)
{
    const bool from = update.Table == TSessionTable::From;
    if (FJournalFailed || (from ? !FJournal : update.Changes.empty()))
        return;
    try {
        if (from) {
            FJournal->AppendFrom(FFromPath);
            return;
        }
        if (!FJournal) {
            TJournalHeader header;
            header.FileName = FFileName;
            header.FilePath = FilePath();
            header.FromFile = FTableFromFile;
            header.FromPath = FFromPath;
            header.OpenedPath = FFile.Path();
            FJournal = TRecoveryJournal::Start(FIniPath, header);
        }
        FJournal->AppendAll(update.Changes);
        if (!FJournalSync->isActive())
            FJournalSync->start();
    } catch (const ELingridError& e) {
        FJournalFailed = true;
        emit JournalFailed(e.Message());
    }
}

void TTranslationSession::MarkSaved()
{
    FHistory->setClean();
    DiscardJournal();
    FTableFromFile = true;
}
