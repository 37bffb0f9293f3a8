#pragma once

#include <QProxyStyle>

// The application's style, except that tree branches are drawn with dotted
// lines to each item and boxed expand signs, as the Windows style draws them;
// Fusion draws no lines at all. Set it on a tree; it may be its child.
class TTreeLineStyle : public QProxyStyle {
public:
    TTreeLineStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    QStyle* FLines; // a child of this style
};
