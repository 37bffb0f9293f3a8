/*
 * Reads and writes word lists as UTF-8 lines. Reading goes through Lines, which trims each line
 * and skips blank ones, so "\r\n" endings and indented words read the same.
 */
#include "spell/UWordList.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/URegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QStringList Lines(const QByteArray& bytes)
{
    QStringList words;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QByteArray ReadIfThere(const QString& path)
{
    // A missing file reads as no bytes, so an absent list is empty rather than an error.
    return QFileInfo::exists(path) ? ReadRegularFile(path) : QByteArray();
}

QSet<QString> WordSet(const QByteArray& bytes)
{
    const QStringList words = Lines(bytes);
    return {words.begin(), words.end()};
}

} // namespace

QString PersonalWordListPath(const QString& language)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lingrid/words/")
        + language + QStringLiteral(".txt");
}

QSet<QString> ReadWordList(const QString& path)
{
    return WordSet(ReadRegularFile(path));
}

QSet<QString> ReadPersonalWordList(const QString& language)
{
    return WordSet(ReadIfThere(PersonalWordListPath(language)));
}

void AddToWordList(const QString& path, const QString& word)
{
    QStringList words = Lines(ReadIfThere(path));
    // The match is exact and case-sensitive; a word already listed leaves the file untouched.
    if (words.contains(word))
        return;
    words.append(word);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw ELingridError(QStringLiteral("Cannot create the folder \"%1\" for the word list.").arg(folder));
    // The whole list is written back with a final newline, so the file ends in one.
    StoreFile(path, (words.join(u'\n') + u'\n').toUtf8());
}
