#pragma once

#include <QString>

// The name with its extension replaced: everything from a dot after the last
// folder separator or colon is dropped, then extension is appended
// (fr, fr.txt -> fr.xml; my.lang -> my.xml).
QString ReplaceExtension(const QString& name, const QString& extension);

// Where the translation named fileName is written: the expanded folder joined
// directly (no separator inserted) with fileName under the extension, each
// '\' read as '/'.
QString TranslationFilePath(const QString& folder, const QString& fileName, const QString& extension);

// The open dialog's one name filter, "Translation files (*.xml)" for ".xml".
QString TranslationFilter(const QString& extension);

// True when path names an existing file; a folder is no file.
bool FileExists(const QString& path);

// Whether two paths name one file: through links and relative parts while it
// exists, else by their absolute paths.
bool SameFile(const QString& a, const QString& b);

// Whether this user may write at path: overwrite or replace the file there, or
// create it in its folder; for a folder, whether files can be created in it.
// A missing folder counts as writable: writing there fails with its own reason.
bool MayWrite(const QString& path);
