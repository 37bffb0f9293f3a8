#pragma once

#include <QString>
#include <QStringView>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

class TMemoryDatabase;

// One prepared statement of a connection. Texts are bound and read as UTF-8.
class TSqlStatement {
public:
    TSqlStatement(TMemoryDatabase& db, const char* sql);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    // Parameters count from 1, as in the SQL text.
    TSqlStatement& Bind(int index, qint64 value);
    TSqlStatement& Bind(int index, QStringView text);
    TSqlStatement& BindNull(int index);
    // The next row: true while there is one. Throws ELingridError on failure.
    bool Step();
    // Runs a statement that gives no rows, then makes it ready to run again.
    void Run();
    // Ready to run again, parameters kept.
    void Reset();

    // Columns count from 0.
    qint64 Int(int column) const;
    QString Text(int column) const;
    bool IsNull(int column) const;

private:
    TMemoryDatabase& FDb;
    sqlite3_stmt* FStatement = nullptr;
};

// A connection to the memory's database file: SQLite in write-ahead-log mode,
// so that readers never wait for the one writer and the writer never waits
// for readers. One thread uses a connection at a time; every thread that
// reads or writes the memory opens its own.
//
// Every failure throws ELingridError with a message for the user that says
// whether the file is damaged, in use by another program or unwritable;
// callers then carry on without the memory.
class TMemoryDatabase {
public:
    // Opens the database at path, making it (and its folder, readable by the
    // user alone) when missing. busyMs: how long to wait for another
    // program's lock before giving up.
    explicit TMemoryDatabase(const QString& path, int busyMs = 3000);
    ~TMemoryDatabase();
    TMemoryDatabase(const TMemoryDatabase&) = delete;
    TMemoryDatabase& operator=(const TMemoryDatabase&) = delete;

    const QString& Path() const { return FPath; }
    sqlite3* Handle() const { return FHandle; }

    // Runs SQL text of one or more statements that give no rows.
    void Execute(const char* sql);
    qint64 LastInsertId() const;

    // Runs fn in one write transaction, which waits for another writer to
    // finish; commits when fn returns and rolls back when it throws.
    void Write(const std::function<void()>& fn);
    // Runs fn on one snapshot of the database.
    void Read(const std::function<void()>& fn);

    // Throws the ELingridError for SQLite result code `code`.
    [[noreturn]] void Fail(int code) const;

private:
    void MakeSchema();
    void Transaction(const char* begin, const std::function<void()>& fn);

    QString FPath;
    sqlite3* FHandle = nullptr;
};
