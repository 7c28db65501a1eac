// The dashboard's summary of a year of hourly use: it is computed afresh whenever the page redraws.
// And what a redraw costs on a desktop of 5,000 and 20,000 entries when many used applications are
// no longer installed:
//   BM_DashboardWithUninstalledItems  the resolving of one redraw (the resolver and the summary);
//   BM_DashboardPeriodSwitch          the page shown again for another period, as the user waits.
// Each with the missing applications looked up in one walk of the desktop entries per redraw (the
// earlier wiring), or named from the launcher's index alone.
#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MemoryDefaults.h"

#include "Core/UsageDashboardAggregator.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Dashboard/DashboardPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// A desktop with `entries` installed applications, and a month of use of 20 of them and of
// `uninstalled` applications that have since been removed.
struct Uninstalled {
    QTemporaryDir folder;
    DesktopEntryApplications desktop;
    QList<IndexedApplication> index; // the launcher's scan
    QStringList ids;
    QList<UsageActivityBucket> buckets;
    QHash<QString, qint64> allTimeCounts;
    QDateTime now;

    Uninstalled(int entries, int uninstalled)
    {
        GeneratedStores::writeDesktop(folder.path(), entries);
        index = desktop.scan();
        now = QDateTime(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Asia/Tokyo"));
        for (int i = 0; i < 20; ++i) {
            ids << QStringLiteral("app:tool%1.desktop").arg(i * 7);
        }
        for (int i = 0; i < uninstalled; ++i) {
            ids << QStringLiteral("app:removed%1.desktop").arg(i);
        }
        for (int hour = 0; hour < 30 * 24; hour += 5) {
            for (int k = 0; k < 3; ++k) {
                const QString& id = ids[(hour + k * 17) % ids.size()];
                buckets.append({id, now.addSecs(-qint64(hour) * 3600), 1});
                allTimeCounts[id] += 1;
            }
        }
        // Every item at least once in the period.
        for (int i = 0; i < ids.size(); ++i) {
            buckets.append({ids[i], now.addSecs(-qint64(i % 600) * 3600 - 1800), 1});
            allTimeCounts[ids[i]] += 1;
        }
    }
};

// Argument 2 of the dashboard benchmarks: how an application missing from the index is named.
enum DashboardLookup { oneWalkPerRedraw = 1, indexOnly = 2 };

const char* dashboardLookupLabel(DashboardLookup lookup)
{
    return lookup == oneWalkPerRedraw ? "one walk of the desktop entries per redraw"
                                      : "the launcher's index alone";
}

// One redraw's resolving: the page's resolver over the launcher's scan and the summary of 30 days, in
// which every item was used.
void BM_DashboardWithUninstalledItems(benchmark::State& state)
{
    Uninstalled desktop(int(state.range(0)), 50);
    const auto lookup = DashboardLookup(state.range(1));
    for (auto _ : state) {
        const UsageItemResolver resolver(
            desktop.index, {}, {}, {},
            lookup == oneWalkPerRedraw
                ? UsageItemResolver::lookupFromOneScan([&desktop] { return desktop.desktop.scan(); })
                : UsageItemResolver::ApplicationLookup());
        benchmark::DoNotOptimize(UsageDashboardAggregator::summarize(
            desktop.buckets, desktop.allTimeCounts, UsageDashboardPeriod::days30, desktop.now, std::nullopt,
            resolver, 10, "Asia/Tokyo"));
    }
    state.counters["entries"] = double(desktop.index.size());
    state.SetLabel(dashboardLookupLabel(lookup));
}
BENCHMARK(BM_DashboardWithUninstalledItems)
    ->ArgsProduct({{5000, 20000}, {oneWalkPerRedraw, indexOnly}})
    ->Unit(benchmark::kMillisecond);

// The dashboard page shown and laid out, then switched between two periods: each switch draws the
// page again (the summary, its resolving and the cards) before the user sees it.
void BM_DashboardPeriodSwitch(benchmark::State& state)
{
    Uninstalled desktop(int(state.range(0)), 50);
    const auto lookup = DashboardLookup(state.range(1));
    MemoryDefaults defaults;
    AppSettings settings(defaults);
    const QString data = desktop.folder.filePath("data");
    QDir().mkpath(data);
    const Clock clock = [&desktop] { return desktop.now; };
    UsageStore usage(data);
    UsageActivityStore activity(settings, data, clock);
    for (const UsageActivityBucket& bucket : desktop.buckets) {
        for (int n = 0; n < bucket.count; ++n) {
            activity.record(bucket.id, bucket.hour);
        }
        usage.record(bucket.id, QString(), bucket.hour);
    }
    DockStore dock(data, clock);
    WorkflowStore workflows(data);
    DashboardPage::Inputs inputs{settings, usage,      &activity, &dock,
                                 nullptr,  &workflows, clock,     [&desktop] { return desktop.index; },
                                 {},       {},         {},        "Asia/Tokyo"};
    if (lookup == oneWalkPerRedraw) {
        inputs.installedApplications = [&desktop] { return desktop.desktop.scan(); };
    }
    DashboardPage page(std::move(inputs));
    page.resize(900, 1100);
    page.show();
    QCoreApplication::processEvents();
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        page.setPeriod(n++ % 2 == 0 ? UsageDashboardPeriod::days7 : UsageDashboardPeriod::days30);
        QCoreApplication::processEvents();
        samples.push_back(BenchSupport::msSince(start));
    }
    state.counters["entries"] = double(desktop.index.size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.SetLabel(dashboardLookupLabel(lookup));
}
BENCHMARK(BM_DashboardPeriodSwitch)
    ->ArgsProduct({{5000, 20000}, {oneWalkPerRedraw, indexOnly}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
