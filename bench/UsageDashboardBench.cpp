// The dashboard's summary of a year of hourly use: it is computed afresh whenever the page redraws.
// And what a redraw costs when many used applications are no longer installed: each has to be
// looked up among the desktop entries before it can be left out.
#include "Core/UsageDashboardAggregator.h"
#include "Platform/Linux/DesktopEntryApplications.h"

#include <benchmark/benchmark.h>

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

// A desktop with 200 installed applications, and a month of use of 20 of them and of `uninstalled`
// applications that have since been removed.
struct Uninstalled {
    QTemporaryDir folder;
    DesktopEntryApplications desktop;
    QList<IndexedApplication> index; // the launcher's scan
    QList<UsageActivityBucket> buckets;
    QHash<QString, qint64> allTimeCounts;
    QDateTime now;

    explicit Uninstalled(int uninstalled)
    {
        const QString applications = folder.path() + "/applications";
        QDir().mkpath(applications);
        for (int i = 0; i < 200; ++i) {
            QFile entry(applications + QStringLiteral("/tool%1.desktop").arg(i));
            entry.open(QIODevice::WriteOnly);
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Tool %1\nName[ja]=ツール %1\n"
                                       "Comment=A tool\nExec=/bin/true %u\nIcon=utilities-terminal\n"
                                       "Categories=Utility;\n")
                            .arg(i)
                            .toUtf8());
        }
        // Only this desktop's folders, whatever the machine has installed.
        qputenv("XDG_DATA_HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_DIRS", (folder.path() + "/none").toUtf8());
        index = desktop.scan();
        now = QDateTime(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Asia/Tokyo"));
        QStringList ids;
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

// One redraw's resolving: the page's resolver over the launcher's scan and the summary of 30 days, in
// which every item was used. Argument 1 picks the lookup for items missing from the
// scan: 0 one lookup per item, each a full walk of the desktop entries (the earlier wiring); 1 one
// walk per redraw, shared by every item.
void BM_DashboardWithUninstalledItems(benchmark::State& state)
{
    Uninstalled desktop(int(state.range(0)));
    const bool oneScan = state.range(1) == 1;
    for (auto _ : state) {
        UsageItemResolver::ApplicationLookup lookup =
            oneScan ? UsageItemResolver::lookupFromOneScan([&desktop] { return desktop.desktop.scan(); })
                    : UsageItemResolver::ApplicationLookup(
                          [&desktop](const QString& id) { return desktop.desktop.find(id); });
        const UsageItemResolver resolver(desktop.index, {}, {}, {}, std::move(lookup));
        benchmark::DoNotOptimize(UsageDashboardAggregator::summarize(
            desktop.buckets, desktop.allTimeCounts, UsageDashboardPeriod::days30, desktop.now, std::nullopt,
            resolver, 10, "Asia/Tokyo"));
    }
    state.SetLabel(oneScan ? "one scan per redraw" : "one scan per item");
}
BENCHMARK(BM_DashboardWithUninstalledItems)
    ->ArgsProduct({{50, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
