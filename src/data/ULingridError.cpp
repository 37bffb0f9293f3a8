#include "data/ULingridError.h"

QString MessageWithPlace(const ELingridError& error)
{
    const std::optional<TFilePlace>& place = error.Place();
    // A file that cannot be had at all is named by the message itself.
    if (!place || place->Line == 0)
        return error.Message();
    // Below the message, which stays as it is: a file written in one line
    // needs the column to find anything in it.
    QString text = error.Message() + QStringLiteral("\r\n\r\nFile: ") + place->FileName;
    if (!place->LineInMessage)
        text += QStringLiteral("\r\nLine: ") + QString::number(place->Line);
    if (place->Column > 0)
        text += QStringLiteral("\r\nColumn: ") + QString::number(place->Column);
    return text;
}
