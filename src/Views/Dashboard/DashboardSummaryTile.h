#pragma once

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/DrawnLayout.h"

#include <QLabel>
#include <QWidget>

class QPainter;

// The surface every dashboard card sits on: a rounded rectangle (radius 16), faintly filled and
// outlined in the appearance's colours.
void paintDashboardCardSurface(QPainter& painter, const QRectF& rect, ColorScheme scheme);

// A symbol drawn at paint time in a colour role of its own palette, so it follows the appearance.
class DashboardSymbol : public QWidget {
    Q_OBJECT

public:
    DashboardSymbol(const QString& symbol, int side, QPalette::ColorRole role, QWidget* parent = nullptr);
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QPalette::ColorRole m_role;
};

// The large figure of a summary tile: one line that shrinks down to 70 % of its size to fit its
// width, and only then is cut at its end with "…", the whole figure then its tooltip. What it draws
// is what is judged as drawn.
class DashboardTileValue : public QLabel, public DrawnLayout::DrawnText {
    Q_OBJECT

public:
    explicit DashboardTileValue(const QString& text, QWidget* parent = nullptr);

    // The full size of the figure's font, in points.
    qreal fullPointSize() const;
    // The font size and the text as they fit `width` now.
    qreal shownPointSize() const;
    QString shownText() const;
    QString drawnText() const override { return shownText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont fontOfSize(qreal points) const;
};

// One headline figure of the dashboard's period on the dashboard's card surface: the title after
// its symbol, the figure, and a caption under it, on two lines at most.
class DashboardSummaryTile : public QWidget {
    Q_OBJECT

public:
    DashboardSummaryTile(const QString& title, const QString& value, const QString& caption,
                         const QString& symbol, QWidget* parent = nullptr);

    DashboardTileValue* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashboardTileValue* m_value;
};
