#pragma once

#include <QLabel>

// A label that shows as much of its text as its width allows, cut short with
// "…", and the whole text as its tool tip. It takes the width its layout
// gives it and asks for none, so a long text never widens its window.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    QString FullText() const { return FFullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString FFullText;
};
