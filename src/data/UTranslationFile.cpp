// The section table's own file operations; the format lives in the reader and writer.
#include "data/UStrStrings.h"

#include "data/ULanguageFileReader.h"
#include "data/ULanguageFileWriter.h"
#include "data/ULingridError.h"

void TStrStrings::LoadFromFile(const QString& fileName, TReadable readable, TContentHash* hash)
{
    Clear();
    if (fileName.isEmpty())
        throw ELingridError(QStringLiteral("FileName cannot be blank"));
    ReadLanguageFile(fileName, *this, readable, TLanguageReader::Fastest, hash);
}

void TStrStrings::SaveToFile(const QString& fileName) const
{
    WriteLanguageFile(fileName, *this);
}
