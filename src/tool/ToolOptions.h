#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class TStrStrings;

// Exit codes of the commands that check and exchange translations.
enum TToolExit { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2, ExitUnreadable = 3 };

// Reads a command's arguments with parser, which knows the command's options:
// each of required must be given with a value, and exactly positionals
// further arguments. On bad usage prints the reason and usage on stderr and
// gives false.
bool ParseCommandLine(QCommandLineParser& parser, const QStringList& args, const QStringList& required,
                      int positionals, const char* usage);

// Loads the language file at path into table as the editor does; on failure
// prints the message and gives false.
bool LoadLanguageFile(TStrStrings& table, const QString& path);
