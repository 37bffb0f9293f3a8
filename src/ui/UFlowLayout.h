#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows, left to right, and starts a new row where the
// next item would not fit. Items that grow sideways share the room left in
// their row. Its minimum width is that of its widest item, so it never makes
// a window wider: it grows taller instead.
class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items within rect (when apply is set) and returns the height they take.
    int Arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> FItems;
};
