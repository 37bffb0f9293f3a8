#pragma once

#include <QString>

// Where the editor keeps its own files for one target, which the ini file's
// absolute path identifies. Under the XDG folders, never in the language folder.

// A short stable name for the target: a hash of the ini file's absolute path.
QString TargetKey(const QString& iniPath);
// $XDG_STATE_HOME/lingrid/recovery/ (created on demand by the writers).
QString RecoveryFolder();
// $XDG_DATA_HOME/lingrid/backups/<target>/.
QString BackupFolder(const QString& iniPath);
// $XDG_DATA_HOME/lingrid/translations/<target>/: where the translations of a
// target go that its language folder cannot take (this user may not write there).
QString OwnTranslationFolder(const QString& iniPath);
// $XDG_STATE_HOME/lingrid/open/: the marks of the translations open in an editor.
QString OpenMarksFolder();
// $XDG_STATE_HOME/lingrid/windows/: which places the running editors' windows hold.
QString WindowSlotsFolder();
// $XDG_DATA_HOME/lingrid/basis/<target>/.
QString BasisFolder(const QString& iniPath);
// $XDG_DATA_HOME/lingrid/memory.sqlite: the translation memory, one for all targets.
QString MemoryFile();
