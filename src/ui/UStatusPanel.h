#pragma once

#include <QLabel>

// A status bar panel with a fixed text, framed. It is as wide as designed (or
// as its text, when wider) while the bar has room, and narrower when the bar
// is narrower; its text is then elided inside its own frame, so that a panel
// never draws over its neighbour.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    TStatusPanel(const QString& text, int designedWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FWidth;
};
