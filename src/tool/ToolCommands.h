#pragma once

#include <QStringList>

class ELingridError;

// Each command gets its arguments after the command name and returns the exit
// code: 0 success, 1 failure (message on stderr), 2 bad usage.
int RunDump(const QStringList& args);
int RunWrite(const QStringList& args);
int RunCopy(const QStringList& args);
int RunSettings(const QStringList& args);
int RunExpand(const QStringList& args);
int RunFolders(const QStringList& args);
// These four exit 3 when an input file cannot be read (see tool/ToolOptions.h).
int RunCheck(const QStringList& args);
int RunChanged(const QStringList& args);
int RunOrphans(const QStringList& args);
int RunExport(const QStringList& args);
int RunImport(const QStringList& args);
int RunStats(const QStringList& args);
// Exits 3 when an input file cannot be read, after listing the others.
int RunOverview(const QStringList& args);
// These two exit 3 when an input file cannot be read, 1 when the memory fails.
int RunPretranslate(const QStringList& args);
int RunMemory(const QStringList& args);

// Writes text and a newline to stderr / stdout as UTF-8.
void PrintError(const QString& text);
// An error on stderr; one that lies in a file as "FILE:LINE:COLUMN: reason",
// the way compilers and editors point at a place.
void PrintError(const ELingridError& error);
void PrintOut(const QByteArray& bytes);
