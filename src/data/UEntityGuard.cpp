/*
 * Watches the markup expat reports so that references to undeclared entities stop the parse with
 * expat's undefined-entity message.
 */
#include "data/UEntityGuard.h"

bool TEntityGuard::StartTagIsClean(const XML_Char** atts)
{
    // A tag without attributes, or any tag before a DOCTYPE, has nothing to check.
    if (!FCheckTags || !*atts)
        return true;
    FRawTag.clear();
    FCapturing = true;
    // This hands the current start tag's markup to the default handler, which reaches Take while
    // FCapturing is set and collects the raw tag.
    XML_DefaultCurrent(FParser);
    FCapturing = false;
    if (!FEntities.ReachUndeclared(FRawTag))
        return true;
    Refuse();
    return false;
}

bool TEntityGuard::Take(std::string_view piece)
{
    if (FCapturing) {
        FRawTag += piece;
        return true;
    }
    if (!FAttlist.Takes(piece))
        return false;
    FStop.Guarded([&] {
        if (FAttlist.AddReachesUndeclared(piece, FEntities))
            Refuse();
    });
    return true;
}

void TEntityGuard::Declare(const char* name, bool isParameter, const char* value, int length)
{
    FStop.Guarded([&] { FEntities.Declare(name, isParameter, value, length); });
}

void TEntityGuard::Refuse()
{
    FStop.Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY)));
}
