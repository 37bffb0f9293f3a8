#pragma once

#include "check/UCheckRules.h"

#include <QString>

// The check rules a user switched off in the editor, remembered per target
// (the ini file's absolute path) in $XDG_CONFIG_HOME/lingrid/editor.conf.
TDisabledRules LoadDisabledChecks(const QString& iniPath);
void SaveDisabledChecks(const QString& iniPath, TDisabledRules disabled);

// Spelling as the editor checks it, per target too: whether it is on (the
// default), and the language a translation file (by its name) is spelt in
// when the user chose one; empty means the language its name gives.
bool LoadCheckSpelling(const QString& iniPath);
void SaveCheckSpelling(const QString& iniPath, bool on);
QString LoadSpellingLanguage(const QString& iniPath, const QString& fileName);
void SaveSpellingLanguage(const QString& iniPath, const QString& fileName, const QString& language);
// Whether Next and Previous Problem stop at rows with notes alone, per target.
bool LoadStopAtNotes(const QString& iniPath);
void SaveStopAtNotes(const QString& iniPath, bool stop);
