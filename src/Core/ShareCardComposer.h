#pragma once

#include "Core/UsageDashboard.h"
#include "Models/AppLanguage.h"

#include <QByteArray>

// What the share card shows, built from a dashboard summary: the period, the total, the top items
// per kind and uses per kind. Site and command names can be replaced by numbered placeholders.
struct ShareCardEntry {
    QString id;
    QString title;
    qint64 count = 0;
    UsageItemIcon icon;

    bool operator==(const ShareCardEntry&) const = default;
};

struct ShareCardBreakdown {
    QString title;
    qint64 count = 0;

    bool operator==(const ShareCardBreakdown&) const = default;
};

struct ShareCardContent {
    QString periodTitle;
    std::optional<QString> dateRangeText;
    qint64 total = 0;
    QList<ShareCardEntry> applications; // at most 5
    QList<ShareCardEntry> websites;     // at most 3
    QList<ShareCardEntry> commands;     // at most 3
    QList<ShareCardBreakdown> breakdown;
    bool hidesCounts = false;

    bool operator==(const ShareCardContent&) const = default;
};

namespace ShareCardComposer {

ShareCardContent compose(const UsageDashboardSummary& summary, bool hidesSiteNames, bool hidesCounts,
                         bool hidesCommandNames, AppLanguage language, const QByteArray& timeZoneID = {});
// "Mar 5 – Mar 11, 2026" / "2026年3月5日 – 3月11日", in the Gregorian calendar whatever the
// system's; none without a start.
std::optional<QString> dateRangeText(const std::optional<QDateTime>& start, const QDateTime& end,
                                     AppLanguage language, const QByteArray& timeZoneID = {});
// The date for the saved file's name ("2026-03-11"): Gregorian, local time.
QString fileNameDate(const QDateTime& now, const QByteArray& timeZoneID = {});

} // namespace ShareCardComposer
