#pragma once

#include "Models/RawEnum.h"
#include "Models/UsageItemInfo.h"

#include <QDateTime>
#include <QList>
#include <QMap>

#include <array>
#include <optional>

// The spans of time the usage dashboard can show.
enum class UsageDashboardPeriod { days7, days30, days90, allTime };

inline constexpr RawTable<UsageDashboardPeriod, 4> kUsageDashboardPeriodRaw{{
    {UsageDashboardPeriod::days7, "days7"},
    {UsageDashboardPeriod::days30, "days30"},
    {UsageDashboardPeriod::days90, "days90"},
    {UsageDashboardPeriod::allTime, "allTime"},
}};

inline QString toRaw(UsageDashboardPeriod period)
{
    return rawValueIn(kUsageDashboardPeriodRaw, period);
}
template <> inline std::optional<UsageDashboardPeriod> fromRaw<UsageDashboardPeriod>(const QString& raw)
{
    return caseForRaw(kUsageDashboardPeriodRaw, raw);
}

// Uses per weekday (row 0 Monday … row 6 Sunday) and hour of the day (column 0 … 23).
struct UsageHeatMap {
    std::array<std::array<qint64, 24>, 7> cells{};

    qint64 maximum() const;
    std::optional<int> busiestWeekday() const; // first row on ties; none when all rows are 0
    std::optional<int> busiestHour() const;    // first hour on ties; none when all columns are 0

    bool operator==(const UsageHeatMap&) const = default;
};

struct UsageRankingEntry {
    UsageItemInfo item;
    qint64 count = 0;
    double share = 0; // of the summary's total over all kinds

    bool operator==(const UsageRankingEntry&) const = default;
};

// The dashboard's figures for one period.
struct UsageDashboardSummary {
    UsageDashboardPeriod period = UsageDashboardPeriod::days7;
    qint64 total = 0;
    QMap<UsageItemKind, qint64> countsByKind; // only kinds with uses
    qint64 distinctItems = 0;
    // application, website and command, always present; never scheduling.
    QMap<UsageItemKind, QList<UsageRankingEntry>> rankings;
    // Items used in the period that the resolver could not name, so ranked nowhere (scheduling
    // aside), sorted: a site of a list kept aside is one of them, not an unused site.
    QStringList unnamedItems;
    std::optional<UsageHeatMap> heatMap; // absent for all time
    std::optional<QDateTime> start;      // the window's start, not moved by retention
    QDateTime end;

    QList<UsageRankingEntry> ranking(UsageItemKind kind) const { return rankings.value(kind); }
    // The three rankings joined and sorted again in the ranking order.
    QList<UsageRankingEntry> combinedRanking() const;

    bool operator==(const UsageDashboardSummary&) const = default;
};
