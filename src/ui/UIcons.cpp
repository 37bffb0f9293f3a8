#include "ui/UIcons.h"

// Q_INIT_RESOURCE must be used outside any namespace.
void InitIconResource()
{
    Q_INIT_RESOURCE(icons);
}

QIcon ApplicationIcon()
{
    InitIconResource();
    return QIcon(QStringLiteral(":/icons/lingrid.svg"));
}
