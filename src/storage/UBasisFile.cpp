#include "storage/UBasisFile.h"

#include "basis/UReferenceBasis.h"
#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "data/URegularFile.h"
#include "settings/UUserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString FileNameOf(const QString& path)
{
    return QDir::fromNativeSeparators(path).section(u'/', -1);
}

} // namespace

QString BasisFilePath(const QString& iniPath, const QString& translationPath, const QString& referencePath)
{
    return BasisFolder(iniPath) + FileNameOf(translationPath) + u'/' + FileNameOf(referencePath);
}

void SaveBasis(const TReferenceBasis& basis, const QString& path)
{
    MakePrivateFolder(QFileInfo(path).path());
    StorePrivateFile(path, basis.Record());
}

bool LoadBasis(TReferenceBasis& basis, const TGroupRows& rows, const QString& path)
{
    basis.Reset(rows);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return false;
    QByteArray record = ReadRegularFile(path);
    try {
        basis.ReadRecord(rows, std::move(record));
    } catch (const ELingridError& e) {
        throw ELingridError(QStringLiteral("The record of reference texts \"%1\" is damaged: %2").arg(path, e.Message()));
    }
    return true;
}
