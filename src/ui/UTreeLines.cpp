/*
 * Proxies the application's current style but passes branch indicators to a separately created
 * Windows style, and falls back to the proxied style when that style could not be created.
 */
#include "ui/UTreeLines.h"

#include <QApplication>
#include <QStyleFactory>

TTreeLineStyle::TTreeLineStyle()
    : QProxyStyle(QApplication::style()->name()), FLines(QStyleFactory::create(QStringLiteral("Windows")))
{
    if (FLines)
        FLines->setParent(this);
}

void TTreeLineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == PE_IndicatorBranch && FLines)
        FLines->drawPrimitive(element, option, painter, widget);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}
