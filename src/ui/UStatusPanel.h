#pragma once

#include <QLabel>
#include <QStringList>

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

    // Shorter forms of the text, longest first, for a panel that shares the bar:
    // it asks for room for the last and shows the first of the text and these
    // that fits.
    void SetShorterTexts(const QStringList& texts);
    // Shows or hides the panel, the bar giving its room to the others at
    // once: a shown status bar lays itself out again only when its height
    // changes.
    void SetShown(bool shown);

    // The text as drawn: the longest form the width allows, else the shortest
    // cut short with "…".
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextArea() const;
    int ShortestWidth() const;

    int FWidth = 0; // 0: as the layout gives
    QStringList FShorter;
};
