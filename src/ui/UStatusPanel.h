#pragma once

#include <QLabel>

// A framed status bar panel. Its text is elided inside its own frame when the
// panel is narrower than the text, so that a panel never draws over its
// neighbour, and the whole text then shows as its tool tip.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    // A panel as wide as designed (or as its text, when wider) while the bar
    // has room, and narrower when the bar is narrower.
    TStatusPanel(const QString& text, int designedWidth, QWidget* parent = nullptr);
    // A panel that takes the width its layout gives it and asks for none, so
    // that a long text never widens its window.
    explicit TStatusPanel(QWidget* parent = nullptr);

    // The text as drawn: as much as the width allows, cut short with "…".
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextArea() const;

    int FWidth = 0; // 0: as the layout gives
};
