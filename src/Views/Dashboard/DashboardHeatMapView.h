#pragma once

#include "Core/UsageDashboard.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/ColorScheme.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The weekday-by-hour heat map, painted in one widget: every third hour along the top, seven rows
// (Monday first) of 24 cells whose colour deepens with the uses, weekday names on the left, and a
// legend from "less" to "more" under them. Each cell's tooltip gives its weekday, hour and count;
// assistive technologies hear one summary of the busiest weekday and hour instead of 168 cells.
class DashboardHeatMapView : public QWidget {
    Q_OBJECT

public:
    DashboardHeatMapView(const UsageHeatMap& heatMap, AppLanguage language, int cellHeight = 16,
                         int spacing = 3, QWidget* parent = nullptr);

    // The cell under a point, as (row, hour); none between or outside the cells.
    std::optional<std::pair<int, int>> cellAt(const QPoint& point) const;
    QRect cellRect(int row, int hour) const;
    QString cellToolTip(int row, int hour) const;
    // The five legend swatches, lowest level first.
    QRect swatchRect(int level) const;
    QString accessibilitySummary() const;
    static QString accessibilitySummary(const UsageHeatMap& heatMap, AppLanguage language);

    // The opacity of the foreground colour for a share r of the busiest cell (0 < r <= 1); none for
    // an empty cell, which takes the empty colour.
    static std::optional<qreal> fillOpacity(qreal r);
    static std::optional<qreal> cellOpacity(qint64 count, qint64 maximum);
    static QColor emptyColor(ColorScheme scheme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont hourFont() const;
    QFont legendFont() const;
    QFont labelFont() const;
    int labelWidth() const;
    int headerHeight() const;
    int gridBottom() const;
    int legendHeight() const;
    QColor fill(std::optional<qreal> opacity) const;

    UsageHeatMap m_heatMap;
    AppLanguage m_language;
    int m_cellHeight;
    int m_spacing;
};
