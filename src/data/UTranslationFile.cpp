// Reading and writing language files. Placeholder until the XML reader lands.
#include "data/UStrStrings.h"

#include "data/ULingridError.h"

void TStrStrings::LoadFromFile(const QString&)
{
    Clear();
    throw ELingridError(QStringLiteral("Reading language files is not built yet"));
}

void TStrStrings::SaveToFile(const QString&) const
{
    throw ELingridError(QStringLiteral("Writing language files is not built yet"));
}
