// The dashboard's summary of a year of hourly use: it is computed afresh whenever the page redraws.
#include "Core/UsageDashboardAggregator.h"

#include <benchmark/benchmark.h>

#include <QTimeZone>

namespace {

struct YearOfUse {
    QList<UsageActivityBucket> buckets;
    QHash<QString, qint64> allTimeCounts;
    UsageItemResolver resolver;
    QDateTime now;
};

// 2,000 items (applications, websites, commands) used in every hour of a year, a few per hour,
// in the order the activity log keeps (by hour, then identifier).
const YearOfUse& yearOfUse()
{
    static const YearOfUse year = [] {
        YearOfUse result;
        const QTimeZone tokyo("Asia/Tokyo");
        result.now = QDateTime(QDate(2026, 12, 13), QTime(15, 0), tokyo);
        QList<IndexedApplication> applications;
        QList<WorkflowDefinition> workflows;
        QStringList ids;
        for (int i = 0; i < 2000; ++i) {
            if (i % 2 == 0) {
                const QString id = QStringLiteral("app%1.desktop").arg(i);
                applications.append(IndexedApplication(QStringLiteral("Application %1").arg(i), id,
                                                       QUrl::fromLocalFile("/usr/share/applications/" + id)));
                ids << "app:" + id;
            } else {
                WorkflowDefinition workflow;
                workflow.id = QStringLiteral("w%1").arg(i);
                workflow.name = QStringLiteral("Command %1").arg(i);
                workflow.isEnabled = true;
                workflows.append(workflow);
                ids << "workflow:" + workflow.id;
            }
        }
        result.resolver = UsageItemResolver(applications, {}, {}, workflows);
        const QDateTime first = result.now.addDays(-365);
        for (int hour = 0; hour < 365 * 24; ++hour) {
            const QDateTime at = first.addSecs(qint64(hour) * 3600);
            for (int k = 0; k < 6; ++k) {
                const QString& id = ids[(hour * 7 + k * 331) % ids.size()];
                result.buckets.append({id, at, 1 + (hour + k) % 3});
                result.allTimeCounts[id] += 1;
            }
        }
        return result;
    }();
    return year;
}

void BM_DashboardSummary(benchmark::State& state)
{
    const YearOfUse& year = yearOfUse();
    const auto period = UsageDashboardPeriod(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsageDashboardAggregator::summarize(year.buckets, year.allTimeCounts, period,
                                                                     year.now, std::nullopt, year.resolver,
                                                                     10, "Asia/Tokyo"));
    }
    state.SetLabel(QStringLiteral("%1 buckets").arg(year.buckets.size()).toStdString());
}
BENCHMARK(BM_DashboardSummary)
    ->Arg(int(UsageDashboardPeriod::days30))
    ->Arg(int(UsageDashboardPeriod::days90))
    ->Arg(int(UsageDashboardPeriod::allTime))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
