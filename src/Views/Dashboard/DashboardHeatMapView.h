#pragma once

#include "Core/UsageDashboard.h"
#include "Models/AppLanguage.h"

#include <QWidget>

#include <optional>

// The weekday-by-hour heat map, painted in one widget: seven rows (Monday first) of 24 cells whose
// colour deepens with the uses, weekday names on the left and every third hour along the top. Each
// cell's tooltip gives its weekday, hour and count.
class DashboardHeatMapView : public QWidget {
    Q_OBJECT

public:
    DashboardHeatMapView(const UsageHeatMap& heatMap, AppLanguage language, int cellHeight = 16,
                         int spacing = 3, QWidget* parent = nullptr);

    // The cell under a point, as (row, hour); none between or outside the cells.
    std::optional<std::pair<int, int>> cellAt(const QPoint& point) const;
    QRect cellRect(int row, int hour) const;
    QString cellToolTip(int row, int hour) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int labelWidth() const;
    int headerHeight() const;

    UsageHeatMap m_heatMap;
    AppLanguage m_language;
    int m_cellHeight;
    int m_spacing;
};
