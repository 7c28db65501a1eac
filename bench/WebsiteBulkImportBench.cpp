// The websites' bulk import of N pasted sites into the default list, over a fresh data folder:
//   BM_BulkImportInBatches   WebsiteBulkImport: batches checked on a worker thread, each added to the
//                            store's list and written as the whole file by the store's writer
//                            thread; counters: the writes made and the
//                            main thread's longest stretch without an event-loop turn (ms);
//   BM_BulkImportPerSite     WebsiteStore::upsert once per site, the whole file written each time (the
//                            earlier wiring, for comparison; it grows with the square of the sites,
//                            so it runs at 1,000 and 3,000 only).

#include "BenchSupport.h"
#include "GeneratedStores.h"

#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>

namespace {

// The generated sites, with addresses the store takes (theirs are search templates).
QList<RegisteredWebsite> bulkImportedSites(int count)
{
    QList<RegisteredWebsite> sites = GeneratedStores::websites(count);
    for (RegisteredWebsite& site : sites) {
        site.urlString.remove(QStringLiteral("?q={query}"));
    }
    return sites;
}

void BM_BulkImportInBatches(benchmark::State& state)
{
    const QList<RegisteredWebsite> sites = bulkImportedSites(int(state.range(0)));
    double writes = 0;
    double longestStall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        WebsiteStore store(folder.filePath(QStringLiteral("websites.json")));
        state.ResumeTiming();
        auto* import = new WebsiteBulkImport(store, sites);
        QEventLoop loop;
        // The import goes once finished: what it did is read as it ends.
        int stored = 0;
        QObject::connect(import, &WebsiteBulkImport::finished, &loop, [&loop, import, &writes, &stored] {
            writes = import->writes();
            stored = import->outcome().stored;
            loop.quit();
        });
        // A timer that fires on every turn of the loop measures the longest stretch without one.
        auto last = std::chrono::steady_clock::now();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&last, &longestStall] {
            longestStall = std::max(longestStall, BenchSupport::msSince(last));
            last = std::chrono::steady_clock::now();
        });
        ticker.start(0);
        loop.exec();
        longestStall = std::max(longestStall, BenchSupport::msSince(last));
        if (stored != sites.size()) {
            state.SkipWithError("not every site was stored");
        }
    }
    state.counters["writes"] = writes;
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_BulkImportInBatches)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BulkImportPerSite(benchmark::State& state)
{
    const QList<RegisteredWebsite> sites = bulkImportedSites(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        WebsiteStore store(folder.filePath(QStringLiteral("websites.json")));
        state.ResumeTiming();
        for (const RegisteredWebsite& website : sites) {
            if (store.upsert(website)) {
                state.SkipWithError("a site was refused");
                break;
            }
        }
    }
}
BENCHMARK(BM_BulkImportPerSite)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
