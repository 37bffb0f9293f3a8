#include "storage/UBasisFile.h"

#include "basis/UBasisRecord.h"
#include "basis/UReferenceBasis.h"
#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "data/URegularFile.h"
#include "settings/UUserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString FileNameOf(const QString& path)
{
    return QDir::fromNativeSeparators(path).section(u'/', -1);
}

void OpenRecord(QFile& file, const QString& path)
{
    if (const QString reason = OpenForReading(file, path); !reason.isEmpty())
        throw ELingridError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, reason));
}

// The text part of the record at path. The file may have been written anew
// since its index was read; the texts are found by their hashes all the same.
QByteArray ReadTextPart(const QString& path)
{
    QFile file;
    OpenRecord(file, path);
    const qint64 indexEnd = RecordIndexEnd(file.read(RecordHeadSize));
    if (indexEnd < 0 || !file.seek(indexEnd))
        throw ELingridError(QStringLiteral("no texts"));
    return file.readAll();
}

} // namespace

QString BasisFilePath(const QString& iniPath, const QString& translationPath, const QString& referencePath)
{
    return BasisFolder(iniPath) + FileNameOf(translationPath) + u'/' + FileNameOf(referencePath);
}

void SaveBasis(TReferenceBasis& basis, const TStrStrings& from, const QString& path)
{
    MakePrivateFolder(QFileInfo(path).path());
    StorePrivateFile(path, basis.Record(from));
    basis.UseTextsOf([path] { return ReadTextPart(path); });
}

bool LoadBasis(TReferenceBasis& basis, const TGroupRows& rows, const QString& path)
{
    basis.Reset(rows);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return false;
    // The head and the index; the texts only when one is shown.
    QFile file;
    OpenRecord(file, path);
    QByteArray record = file.read(RecordHeadSize);
    const qint64 indexEnd = RecordIndexEnd(record);
    record += indexEnd < 0 ? file.readAll() : file.read(qMin(indexEnd, file.size()) - record.size());
    try {
        basis.ReadRecord(rows, record, [path] { return ReadTextPart(path); });
    } catch (const ELingridError& e) {
        throw ELingridError(QStringLiteral("The record of reference texts \"%1\" is damaged: %2").arg(path, e.Message()));
    }
    return true;
}
