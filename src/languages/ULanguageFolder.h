#pragma once

#include "check/URowContext.h"
#include "data/ULingridError.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TStrStrings;

// One language file of the folder.
struct TLanguageFile {
    QString Path;        // absolute and clean
    QString Language;    // the file's name without its extension ("Deutsch")
    QString DisplayName; // the language's name from QLocale ("German")
    QString Stamp;       // size and time of the file when it was listed
    // As last read, kept while a changed file is read again: none until
    // read, or when unreadable.
    std::shared_ptr<const TStrStrings> Table;
    std::optional<ELingridError> Problem; // why the file could not be read
    bool Read = false;   // the file was read (Table or Problem) at Stamp
};

// What reading a language file gave; made on any thread.
struct TLanguageRead {
    QString Path;
    QString Stamp;
    std::shared_ptr<const TStrStrings> Table;
    std::optional<ELingridError> Problem;
};

// Reads the language file at path as the editor reads translations.
TLanguageRead ReadLanguageFile(const QString& path, const QString& stamp);

// The language files of a target's folder other than some (the translation
// at work, its reference, the globalized file), found as the memory finds
// them. Nothing is read until asked: Refresh lists the folder, Pending names
// the files to read, which the owner reads here (ReadPending) or on a worker
// (ReadLanguageFile, then Store). A file is read again only when its size or
// time changed; until then it keeps what was read of it before.
class TLanguageFolder {
public:
    // Sets the folder; files of the same path keep what was read of them.
    void SetFolder(const QString& folder, const QString& extension, const QStringList& skipped = {});
    const QString& Folder() const { return FFolder; }
    const QString& Extension() const { return FExtension; }

    // Lists the folder again: new files come, gone ones go, and a file whose
    // size or time changed is to be read again. Gives whether anything changed.
    bool Refresh();
    // The files to read, with their stamps.
    std::vector<TLanguageRead> Pending() const;
    // Keeps what a read gave, unless the file changed or went since it was listed.
    bool Store(TLanguageRead read);
    // Reads every pending file.
    void ReadPending();

    // By file name.
    const std::vector<TLanguageFile>& Files() const { return FFiles; }
    // The tables read, in the order of Files, without the unreadable ones.
    TOtherLanguages Tables() const;
    // A row in every file, in the order of Files: empty where the file has
    // no such entry or is not read.
    QStringList Texts(const QString& section, const QString& name) const;

private:
    QString FFolder;
    QString FExtension;
    QStringList FSkipped;
    std::vector<TLanguageFile> FFiles;
};
