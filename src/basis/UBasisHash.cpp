#include "basis/UBasisHash.h"

// Inlined: most texts are short, where a call through the library costs as
// much as the hashing.
#define XXH_INLINE_ALL
#include <xxhash.h>

TBasisHash HashOfBasis(QStringView text)
{
    const TBasisHash hash = XXH3_64bits(text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return hash == NoBasis ? 1 : hash;
}
