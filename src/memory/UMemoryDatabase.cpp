/*
 * Opens the memory's SQLite file, creating it and any missing folders readable by the owner alone,
 * then sets write-ahead logging and creates the schema when user_version says it is missing.
 * TSqlStatement wraps one prepared statement of a TMemoryDatabase and sends every SQLite failure
 * code to Fail. Fail turns the primary result code into an ELingridError with a message for the
 * user, or into std::bad_alloc. Write and Read run a callback inside BEGIN IMMEDIATE or BEGIN,
 * commit when it returns and roll back when it throws.
 */
#include "memory/UMemoryDatabase.h"

#include "data/ULingridError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <sqlite3.h>

namespace {

// The layout this code reads and writes, kept in the file's user_version.
constexpr int SchemaVersion = 1;

// Sources are indexed by their words as the memory reads them (see
// IndexedWords): the tokenizer only splits at spaces and keeps the words as
// they come. Only which sources hold a word is kept, not where.
const char* const Schema = R"sql(
CREATE TABLE language(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, key TEXT NOT NULL);
CREATE TABLE origin(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, path TEXT NOT NULL, reference TEXT NOT NULL,
                    stamp TEXT NOT NULL, time INTEGER NOT NULL, first INTEGER, last INTEGER,
                    UNIQUE(path, reference));
CREATE TABLE source(id INTEGER PRIMARY KEY, language INTEGER NOT NULL, hash INTEGER NOT NULL, text TEXT NOT NULL);
CREATE INDEX source_by_hash ON source(hash);
CREATE TABLE unit(id INTEGER PRIMARY KEY, source INTEGER NOT NULL, name TEXT NOT NULL, UNIQUE(source, name));
CREATE TABLE segment(id INTEGER PRIMARY KEY, unit INTEGER NOT NULL, language INTEGER NOT NULL,
                     origin INTEGER NOT NULL, text TEXT NOT NULL, time INTEGER);
CREATE INDEX segment_by_unit ON segment(unit, language);
CREATE VIRTUAL TABLE source_words USING fts5(words, content='', detail=none,
    tokenize="unicode61 remove_diacritics 0 categories 'L* M* N* P* S* Co Cf'");
)sql";

// Makes the folders up to path's folder, new ones readable by the user alone,
// and an empty database file likewise: SQLite gives its log files the mode
// of the database file.
void MakePrivateFile(const QString& path)
{
    // Walks up from the file's folder to the first one that exists. Prepending puts parents first,
    // so each mkdir finds its parent already made.
    const QFileInfo info(path);
    QStringList missing;
    for (QString folder = info.absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& made : missing) {
        if (!QDir().mkdir(made))
            throw ELingridError(QStringLiteral("Cannot make the folder \"%1\" for the translation memory.").arg(made));
        QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (info.exists())
        return;
    QFile file(path);
    // NewOnly opens the file only if it does not exist yet; otherwise open fails and this throws.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ELingridError(
            QStringLiteral("Cannot make the translation memory \"%1\": %2").arg(path, file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TSqlStatement::TSqlStatement(TMemoryDatabase& db, const char* sql) : FDb(db)
{
    // The persistent flag tells SQLite the statement will be kept and reused across Reset calls.
    const int code = sqlite3_prepare_v3(db.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &FStatement, nullptr);
    if (code != SQLITE_OK)
        db.Fail(code);
}

TSqlStatement::~TSqlStatement()
{
    sqlite3_finalize(FStatement);
}

TSqlStatement& TSqlStatement::Bind(int index, qint64 value)
{
    if (const int code = sqlite3_bind_int64(FStatement, index, value); code != SQLITE_OK)
        FDb.Fail(code);
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    if (const int code = sqlite3_bind_text(FStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        code != SQLITE_OK)
        FDb.Fail(code);
    return *this;
}

TSqlStatement& TSqlStatement::BindNull(int index)
{
    if (const int code = sqlite3_bind_null(FStatement, index); code != SQLITE_OK)
        FDb.Fail(code);
    return *this;
}

bool TSqlStatement::Step()
{
    const int code = sqlite3_step(FStatement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Resets first because Fail throws, which would otherwise leave the statement mid-run.
    sqlite3_reset(FStatement);
    FDb.Fail(code);
}

void TSqlStatement::Run()
{
    Step();
    Reset();
}

void TSqlStatement::Reset()
{
    sqlite3_reset(FStatement);
}

qint64 TSqlStatement::Int(int column) const
{
    return sqlite3_column_int64(FStatement, column);
}

QString TSqlStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
    // Takes the text first and then its byte count, the order SQLite documents. Passing the count
    // means no terminator is searched for.
    return QString::fromUtf8(text, sqlite3_column_bytes(FStatement, column));
}

bool TSqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(FStatement, column) == SQLITE_NULL;
}

TMemoryDatabase::TMemoryDatabase(const QString& path, int busyMs) : FPath(path)
{
    MakePrivateFile(path);
    // NOMUTEX leaves the connection without its own lock, which relies on one thread using a
    // connection at a time.
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &FHandle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so its message is read before the
        // handle is closed.
        const QString reason = FHandle ? QString::fromUtf8(sqlite3_errmsg(FHandle)) : QString();
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
        throw ELingridError(QStringLiteral("Cannot open the translation memory \"%1\": %2").arg(path, reason));
    }
    // Gives extended codes, which Fail masks with 0xff back to the primary code.
    sqlite3_extended_result_codes(FHandle, 1);
    sqlite3_busy_timeout(FHandle, busyMs);
    try {
        // The log mode stays with the file; NORMAL sync loses no more than the
        // last commits on a power failure, never the database. Queries read
        // the index in many places: mapped into memory, pages cost no copy.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=1073741824; "
                "PRAGMA cache_size=-16384;");
        MakeSchema();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close_v2(FHandle);
        throw;
    }
}

TMemoryDatabase::~TMemoryDatabase()
{
    sqlite3_close_v2(FHandle);
}

void TMemoryDatabase::MakeSchema()
{
    TSqlStatement version(*this, "PRAGMA user_version");
    // Checks without a transaction first, so an existing memory at this version never waits for
    // the write lock.
    version.Step();
    if (version.Int(0) == SchemaVersion)
        return;
    if (version.Int(0) > SchemaVersion)
        throw ELingridError(QStringLiteral("The translation memory \"%1\" was written by a newer version of "
                                           "Lingrid; this one cannot read it.")
                                .arg(FPath));
    // Ends this statement's read before the write transaction begins.
    version.Reset();
    Write([&] {
        // Another program may have made it while this one waited.
        TSqlStatement again(*this, "PRAGMA user_version");
        again.Step();
        if (again.Int(0) == SchemaVersion)
            return;
        TSqlStatement tables(*this, "SELECT count(*) FROM sqlite_schema");
        tables.Step();
        // Version 0 with tables already present means a file whose layout this code did not make,
        // so it is not overwritten.
        if (tables.Int(0) != 0)
            throw ELingridError(
                QStringLiteral("The translation memory \"%1\" is damaged: it holds tables Lingrid does not know. "
                               "Move it away to start a new memory.")
                    .arg(FPath));
        Execute(Schema);
        Execute(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion).toUtf8().constData());
    });
}

void TMemoryDatabase::Execute(const char* sql)
{
    char* error = nullptr;
    const int code = sqlite3_exec(FHandle, sql, nullptr, nullptr, &error);
    // The error text is dropped; Fail builds its message from the connection instead.
    sqlite3_free(error);
    if (code != SQLITE_OK)
        Fail(code);
}

qint64 TMemoryDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(FHandle);
}

void TMemoryDatabase::Transaction(const char* begin, const std::function<void()>& fn)
{
    Execute(begin);
    try {
        fn();
        // COMMIT runs inside the try, so a failing commit also triggers the rollback below.
        Execute("COMMIT");
    } catch (...) {
        // The rollback's own result is ignored so that the first exception propagates.
        sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void TMemoryDatabase::Write(const std::function<void()>& fn)
{
    // IMMEDIATE takes the write lock at the start, so the busy wait happens before fn runs rather
    // than at its first write.
    Transaction("BEGIN IMMEDIATE", fn);
}

void TMemoryDatabase::Read(const std::function<void()>& fn)
{
    // A deferred BEGIN: the snapshot starts at the first read inside fn and lasts until COMMIT.
    Transaction("BEGIN", fn);
}

void TMemoryDatabase::Fail(int code) const
{
    const QString reason = QString::fromUtf8(sqlite3_errstr(code));
    // Masks away the extended part, so for example every kind of SQLITE_BUSY lands in the same
    // case.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw ELingridError(QStringLiteral("The translation memory \"%1\" is damaged (%2). Move it away to start a "
                                           "new memory.")
                                .arg(FPath, reason));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw ELingridError(
            QStringLiteral("The translation memory \"%1\" is in use by another program (%2).").arg(FPath, reason));
    case SQLITE_FULL:
        throw ELingridError(QStringLiteral("The translation memory \"%1\" cannot grow: the disk is full.").arg(FPath));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        throw ELingridError(QStringLiteral("Cannot write the translation memory \"%1\" (%2).").arg(FPath, reason));
    case SQLITE_NOMEM:
        throw std::bad_alloc();
    default: {
        // The connection's last message usually says more than the generic text for the code.
        const QString detail = FHandle ? QString::fromUtf8(sqlite3_errmsg(FHandle)) : reason;
        throw ELingridError(QStringLiteral("Translation memory \"%1\": %2").arg(FPath, detail));
    }
    }
}
