// The dock settings page over a hand-made dock of 20 items, 6 of them applications since
// uninstalled, on a desktop of 5,000 and 20,000 entries (the window frozen meanwhile, so these are
// what a user waits for):
//   BM_DockPageOpens   the page made, shown and drawn;
//   BM_DockPageRedraw  the page drawn again after a use is recorded (any store's change does it).
// Each with the applications missing from the launcher's index looked up on disk, one walk of the
// desktop entries per item and lookup (the earlier wiring); named from a table of the index's list
// made by the page; or by the index's own lookup, whose table is made once per scan and shared.
#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MemoryDefaults.h"

#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Dock/DockSettingsPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <chrono>

namespace {

void dockBenchSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// A desktop of `entries` applications and the stores of a user whose dock holds 14 of them and 6
// applications no longer installed, each used in the last month.
struct DockDesktop {
    QTemporaryDir folder;
    DesktopEntryApplications desktop;
    QList<IndexedApplication> index;                      // the launcher's scan
    QHash<QString, IndexedApplication> indexByIdentifier; // the index's own table, made once per scan
    QStringList dockItems;
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Asia/Tokyo"));
    MemoryDefaults defaults;
    AppSettings settings{defaults};
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<UsageActivityStore> activity;
    std::unique_ptr<DockStore> dock;
    std::unique_ptr<WorkflowStore> workflows;

    explicit DockDesktop(int entries)
    {
        GeneratedStores::writeDesktop(folder.path(), entries);
        index = desktop.scan();
        for (const IndexedApplication& application : std::as_const(index)) {
            indexByIdentifier.insert(application.bundleIdentifier, application);
        }
        for (int i = 0; i < 20; ++i) {
            dockItems << (i % 3 == 1 && i < 18 ? QStringLiteral("app:removed%1.desktop").arg(i)
                                               : QStringLiteral("app:tool%1.desktop").arg(i * 11));
        }
        const QString data = folder.filePath("data");
        QDir().mkpath(data);
        const Clock clock = [this] { return now; };
        usage = std::make_unique<UsageStore>(data);
        activity = std::make_unique<UsageActivityStore>(settings, data, clock);
        dock = std::make_unique<DockStore>(data, clock);
        workflows = std::make_unique<WorkflowStore>(data);
        for (int i = 0; i < dockItems.size(); ++i) {
            const QDateTime at = now.addSecs(-3600 * (i + 1));
            usage->record(dockItems[i], QString(), at);
            activity->record(dockItems[i], at);
        }
        dock->apply(DockMode::manual, 5, dockItems);
    }
};

// Argument 2: how an application missing from the index is named.
enum DockLookup { oneWalkPerLookup = 1, indexOnly = 2, indexLookup = 3 };

DockSettingsModel::Inputs dockBenchInputs(DockDesktop& desktop, DockLookup lookup)
{
    DockSettingsModel::Inputs inputs{desktop.settings,
                                     *desktop.dock,
                                     *desktop.usage,
                                     desktop.activity.get(),
                                     nullptr,
                                     desktop.workflows.get(),
                                     [&desktop] { return desktop.now; },
                                     [&desktop] { return desktop.index; },
                                     {}};
    if (lookup == oneWalkPerLookup) {
        inputs.lookupApplication = [&desktop](const QString& id) { return desktop.desktop.find(id); };
    } else if (lookup == indexLookup) {
        inputs.applicationByIdentifier = [&desktop](const QString& id) -> std::optional<IndexedApplication> {
            const auto found = desktop.indexByIdentifier.constFind(id);
            return found == desktop.indexByIdentifier.cend() ? std::nullopt : std::optional(*found);
        };
    }
    return inputs;
}

const char* dockLookupLabel(DockLookup lookup)
{
    switch (lookup) {
    case oneWalkPerLookup:
        return "one walk of the desktop entries per missing item";
    case indexOnly:
        return "a table of the index's list made by the page";
    case indexLookup:
        break;
    }
    return "the index's own lookup";
}

void BM_DockPageOpens(benchmark::State& state)
{
    DockDesktop desktop(int(state.range(0)));
    const auto lookup = DockLookup(state.range(1));
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DockSettingsPage page(dockBenchInputs(desktop, lookup));
        page.resize(900, 760);
        page.show();
        dockBenchSettle();
        samples.push_back(BenchSupport::msSince(start));
    }
    state.counters["entries"] = double(desktop.index.size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.SetLabel(dockLookupLabel(lookup));
}
BENCHMARK(BM_DockPageOpens)
    ->ArgsProduct({{5000, 20000}, {oneWalkPerLookup, indexOnly, indexLookup}})
    ->Unit(benchmark::kMillisecond);

void BM_DockPageRedraw(benchmark::State& state)
{
    DockDesktop desktop(int(state.range(0)));
    const auto lookup = DockLookup(state.range(1));
    DockSettingsPage page(dockBenchInputs(desktop, lookup));
    page.resize(900, 760);
    page.show();
    dockBenchSettle();
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        desktop.usage->record(desktop.dockItems[n++ % 20], QString(), desktop.now);
        dockBenchSettle();
        samples.push_back(BenchSupport::msSince(start));
    }
    state.counters["entries"] = double(desktop.index.size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.SetLabel(dockLookupLabel(lookup));
}
BENCHMARK(BM_DockPageRedraw)
    ->ArgsProduct({{5000, 20000}, {oneWalkPerLookup, indexOnly, indexLookup}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
