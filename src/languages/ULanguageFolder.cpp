/*
 * Keeps a folder's language files in a list, together with what was read of each, so that the
 * reads can run elsewhere and their results come back later. Refresh rebuilds the list against the
 * disk and marks new or changed files unread. Pending hands out path and stamp pairs, and
 * ReadLanguageFile turns one pair into a table or a problem. Store keeps that result only while
 * the file still has the same stamp. Tables and Texts read the kept results in list order.
 */
#include "languages/ULanguageFolder.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "languages/ULanguageNames.h"
#include "memory/UMemoryLanguages.h"
#include "memory/UMemoryStore.h"

#include <algorithm>

TLanguageRead ReadLanguageFile(const QString& path, const QString& stamp)
{
    TLanguageRead read{path, stamp, nullptr, std::nullopt};
    auto table = std::make_shared<TStrStrings>();
    try {
        table->LoadFromFile(path);
        read.Table = std::move(table);
    } catch (const ELingridError& e) {
        read.Problem = e;
    } catch (const std::bad_alloc&) {
        read.Problem = ELingridError(NotEnoughMemoryMessage(path));
    }
    return read;
}

void TLanguageFolder::SetFolder(const QString& folder, const QString& extension, const QStringList& skipped)
{
    FFolder = folder;
    FExtension = extension;
    FSkipped.clear();
    // Empty entries are dropped, and the rest go through OriginPath so they compare equal to the
    // paths the listing gives.
    for (const QString& path : skipped)
        if (!path.isEmpty())
            FSkipped << OriginPath(path);
}

bool TLanguageFolder::Refresh()
{
    std::vector<TLanguageFile> files;
    bool changed = false;
    // With no folder set nothing is listed, so every known file drops out of the list.
    for (const QString& path : FFolder.isEmpty() ? QStringList() : LanguageFilesIn(FFolder, FExtension)) {
        if (FSkipped.contains(path))
            continue;
        const QString stamp = FileStamp(path);
        const auto known = std::find_if(FFiles.begin(), FFiles.end(), [&](const TLanguageFile& f) { return f.Path == path; });
        if (known == FFiles.end()) {
            const QString language = LanguageOfFile(path, FExtension);
            files.push_back({path, language, LanguageDisplayName(language), stamp, nullptr, std::nullopt, false});
            changed = true;
            continue;
        }
        if (known->Stamp != stamp) {
            known->Stamp = stamp;
            // The old table stays until the new read is stored, so Texts and Tables still answer
            // from it in the meantime.
            known->Read = false;
            changed = true;
        }
        // A known file keeps its Table and Problem and is moved into the new list.
        files.push_back(std::move(*known));
    }
    // A file that is gone shows only as a shorter list: 5 files known, 4 listed and none new still
    // counts as changed.
    changed = changed || files.size() != FFiles.size();
    FFiles = std::move(files);
    return changed;
}

std::vector<TLanguageRead> TLanguageFolder::Pending() const
{
    std::vector<TLanguageRead> pending;
    for (const TLanguageFile& file : FFiles)
        if (!file.Read)
            pending.push_back({file.Path, file.Stamp, nullptr, std::nullopt});
    return pending;
}

bool TLanguageFolder::Store(TLanguageRead read)
{
    const auto file = std::find_if(FFiles.begin(), FFiles.end(), [&](const TLanguageFile& f) {
        // Requiring the same stamp drops a read of a file that changed after Pending named it;
        // Store then gives false.
        return f.Path == read.Path && f.Stamp == read.Stamp;
    });
    if (file == FFiles.end())
        return false;
    file->Table = std::move(read.Table);
    file->Problem = std::move(read.Problem);
    file->Read = true;
    return true;
}

void TLanguageFolder::ReadPending()
{
    for (const TLanguageRead& pending : Pending())
        Store(ReadLanguageFile(pending.Path, pending.Stamp));
}

TOtherLanguages TLanguageFolder::Tables() const
{
    TOtherLanguages tables;
    for (const TLanguageFile& file : FFiles)
        if (file.Table)
            tables.push_back(file.Table);
    return tables;
}

QStringList TLanguageFolder::Texts(const QString& section, const QString& name) const
{
    QStringList texts;
    texts.reserve(qsizetype(FFiles.size()));
    for (const TLanguageFile& file : FFiles)
        texts << (file.Table ? file.Table->GetValue(section, name) : QString());
    return texts;
}
