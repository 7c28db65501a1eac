// The general settings page on a desktop of 5,000 and 20,000 entries, one in 500 a browser (the
// window frozen meanwhile, so this is what a user waits for):
//   BM_GeneralPageOpens  the page made, shown and drawn.
// With the browser choice made by a walk of the desktop entries reading each one's MimeType again
// (the earlier wiring), or taken from the launcher's index, whose browsers are made with each scan.
#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MemoryDefaults.h"

#include "Core/BrowserApplicationCatalog.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/ApplicationIndex.h"
#include "Platform/Linux/DesktopEntry.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Views/Settings/GeneralSettingsPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

void generalBenchSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

class GeneralBenchHost : public SettingsPageHost {
public:
    void selectPage(std::optional<SettingsPage>) override {}
    void selectCategory(SettingsCategory) override {}
    void showLifecycleError(const QString&, const QString&) override {}
};

// A desktop of `entries` applications, every 500th a browser, and the launcher's index of it.
struct GeneralDesktop {
    QTemporaryDir folder;
    MemoryDefaults defaults;
    AppSettings settings{defaults};
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<SearchCoordinator> index;

    explicit GeneralDesktop(int entries)
    {
        GeneratedStores::writeDesktop(folder.path(), entries, 500);
        const QString data = folder.filePath("data");
        QDir().mkpath(data);
        usage = std::make_unique<UsageStore>(data);
        index = std::make_unique<SearchCoordinator>(settings, *usage, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, ApplicationIndex::scan());
    }
};

// Argument 2: where the browser choice comes from.
enum GeneralBrowsers { walkOfTheEntries = 1, indexBrowsers = 2 };

QList<IndexedApplication> generalBenchWalk()
{
    QList<IndexedApplication> browsers;
    for (const IndexedApplication& application : ApplicationIndex::scan()) {
        const auto entry = DesktopEntry::read(application.url.toLocalFile());
        if (entry &&
            entry->list(QStringLiteral("MimeType")).contains(QStringLiteral("x-scheme-handler/https"))) {
            browsers.append(application);
        }
    }
    return BrowserApplicationCatalog::catalog(browsers);
}

void BM_GeneralPageOpens(benchmark::State& state)
{
    GeneralDesktop desktop(int(state.range(0)));
    const auto source = GeneralBrowsers(state.range(1));
    SettingsContext context(desktop.settings);
    context.usage = desktop.usage.get();
    SearchCoordinator* index = desktop.index.get();
    context.actions.browserApplications = source == walkOfTheEntries
                                              ? std::function<QList<IndexedApplication>()>(generalBenchWalk)
                                              : [index] { return index->browserApplications(); };
    GeneralBenchHost host;
    std::vector<double> samples;
    qsizetype browsers = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GeneralSettingsPage page(context, host, {}, {});
        page.resize(900, 760);
        page.show();
        generalBenchSettle();
        samples.push_back(BenchSupport::msSince(start));
        browsers = page.browserPicker()->count() - 1;
    }
    state.counters["entries"] = double(index->applications().size());
    state.counters["browsers"] = double(browsers);
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.SetLabel(source == walkOfTheEntries ? "a walk of the desktop entries" : "the index's browsers");
}
BENCHMARK(BM_GeneralPageOpens)
    ->ArgsProduct({{5000, 20000}, {walkOfTheEntries, indexBrowsers}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
