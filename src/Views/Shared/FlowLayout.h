#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>

// A wrapping row of small controls: left to right, a new row when the next one does not fit, the
// same spacing between neighbours and between rows. Every item keeps its ideal size; one wider
// than the whole width gets a row of its own and is not shrunk.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The arithmetic, apart from widgets. `widthLimit` absent means unlimited.
    static QSize sizeThatFits(const QList<QSize>& sizes, std::optional<int> widthLimit, int spacing);
    // Top-left corners inside a rectangle of `width` starting at (0, 0); each row starts at the left
    // edge, or with `alignRight` ends at the right one.
    static QList<QPoint> placements(const QList<QSize>& sizes, int width, int spacing,
                                    bool alignRight = false);

    // Rows end at the right edge: for buttons that sit at the end of a row and wrap there.
    void setRowsAlignedRight(bool on) { m_alignRight = on; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSize> itemSizes() const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    bool m_alignRight = false;
};
