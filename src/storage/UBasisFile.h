#pragma once

#include <QString>

class TGroupRows;
class TReferenceBasis;
class TStrStrings;

// The record of the reference text each row of a translation was translated
// against, one per translation and reference file of a target (their file
// names identify them, as they do the backups), private to the user:
// $XDG_DATA_HOME/lingrid/basis/<target>/<translation file name>/<reference file name>.
QString BasisFilePath(const QString& iniPath, const QString& translationPath, const QString& referencePath);

// Writes the basis's record to path, replacing the old one atomically; from
// is the reference it was settled against. The basis takes its texts from
// there from now on. Throws ELingridError.
void SaveBasis(TReferenceBasis& basis, const TStrStrings& from, const QString& path);
// Reads the index of the record at path into the basis over the rows (its
// texts are read when first shown); false, no row with a basis, when there is
// none. Throws ELingridError naming the file when it cannot be read or its
// index is damaged; texts that cannot be read are only not shown.
bool LoadBasis(TReferenceBasis& basis, const TGroupRows& rows, const QString& path);
