#pragma once

#include "check/UCheckRules.h"

#include <QString>

// The check rules a user switched off in the editor, remembered per target
// (the ini file's absolute path) in $XDG_CONFIG_HOME/lingrid/editor.conf.
TDisabledRules LoadDisabledChecks(const QString& iniPath);
void SaveDisabledChecks(const QString& iniPath, TDisabledRules disabled);

// Whether Next and Previous Problem stop at rows with notes alone, per target.
bool LoadStopAtNotes(const QString& iniPath);
void SaveStopAtNotes(const QString& iniPath, bool stop);
