#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class TMemoryDatabase;
class TStrStrings;

// Filling the memory from language files. Each file goes in as one
// transaction, so readers see the memory grow file by file and a fill can run
// on a worker thread (with its own TMemoryDatabase) while the editor reads.

// Whether target is a translation of source: not empty, not white space
// alone, not the source itself.
bool IsTranslation(QStringView source, QStringView target);

// Files done of all, after each file; false stops the fill there.
using TFillProgress = std::function<bool(int done, int total)>;

struct TFillReport {
    int Read = 0;         // files whose segments were (re)read
    int Unchanged = 0;    // files the memory holds as they are
    int Removed = 0;      // files gone from the folder, whose segments went too
    qint64 Segments = 0;  // segments of the files read
    QStringList Problems; // one message for each file that could not be read
    bool Stopped = false; // progress asked to stop
};

// Pairs the reference file with every other file of its folder that has
// extension (except those in skipped), by section and entry name: each entry
// with a reference text and a finished translation (a translation whose
// placeholders agree with the reference) becomes a segment from the reference
// file's language into the other file's, the languages named after the files.
// Only pairs whose files changed in size or time since the last fill are read
// again. Throws ELingridError when the memory fails; a language file that
// cannot be read is reported and skipped.
TFillReport FillFromLanguageFolder(TMemoryDatabase& db, const QString& referencePath, const QString& extension,
                                   const QStringList& skipped = {}, const TFillProgress& progress = {});

// The finished entries of a translation just saved at translationPath, read
// against reference (loaded from referencePath), as FillFromLanguageFolder
// would read the pair. Gives the number of segments; a translation saved
// over its own reference gives none.
qint64 FillFromTranslation(TMemoryDatabase& db, const TStrStrings& reference, const QString& referencePath,
                           const TStrStrings& translation, const QString& translationPath, const QString& extension);
