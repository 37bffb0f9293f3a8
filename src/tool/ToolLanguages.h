#pragma once

#include "check/ULanguageVote.h"

#include <QCommandLineParser>
#include <optional>

class TLanguageFolder;

// What the commands that read a folder of language files share.

// The rules --skip names; none after printing the unknown id.
std::optional<TDisabledRules> SkippedChecks(const QCommandLineParser& parser);
// The option --wide-factor F, and the vote's options it gives; none after
// printing why F is no factor.
QCommandLineOption WideFactorOption();
std::optional<TVoteOptions> VoteOptionsOf(const QCommandLineParser& parser);

// The extension of the language file at path, its dot included.
QString LanguageExtension(const QString& path);

// Lists folder's language files of extension except skipped and reads them,
// printing the problem of each file that cannot be read; unreadable counts
// those. False, after saying so, when folder is no folder.
bool ReadLanguageFolder(TLanguageFolder& folder, const QString& path, const QString& extension,
                        const QStringList& skipped, int& unreadable);
