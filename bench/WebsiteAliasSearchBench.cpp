// The launcher's search over many websites with aliases of the forms users give (short ones such as
// "w123", "alpha123" or "dev45", long ones, words, numbers, kana; one to three on three sites in
// four) and tags on most, beside 2,000 applications and the real command sources, through
// SearchCoordinator::localCandidates as the panel asks it:
//   BM_AliasPaste/sites          a 100,000-character text of Latin words, numbers, kana and kanji
//                                (some aliases among them), then each of the next three keys typed
//                                after it; counters paste_ms, key1_ms .. key3_ms;
//   BM_AliasSiteChange/sites     one site's aliases edited and saved, then one site deleted, each
//                                with the empty-query search that follows it (the panel opened);
//                                counters save_ms and delete_ms (the change: the store's work and
//                                all its signal runs on the main thread), save_signal_ms and
//                                delete_signal_ms (the search's share: the sources' handlers of the
//                                signal), save_search_ms and delete_search_ms (the next search);
//   BM_AliasImportBatch/sites    an import batch of a quarter of the list added, onto a fresh
//                                launcher each time; batch_ms, batch_signal_ms, batch_search_ms;
//   BM_AliasFirstSearch/sites    the first search after start, which keys every site.
// Times are elapsed on the calling thread, the slowest of the iterations; run it pinned to two
// cores (taskset -c 6,7).
#include "Models/AppSettings.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/CommandCandidateSources.h"
#include "Services/QuickCommandStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include "BenchSupport.h"
#include "GeneratedStores.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int aliasSearchApplications = 2000;

// Sites as users give them: three in four with one to three aliases of every form, tags on most.
QList<RegisteredWebsite> aliasSearchSites(int count, std::uint32_t seed)
{
    static const char* const words[] = {"mail", "wiki", "news", "todo", "docs", "cal", "drive", "jira"};
    static const char* const kana[] = {"かれ", "よみ", "にゅーす", "カレンダー", "てんき", "メモ"};
    static const char* const tags[] = {"work", "news", "daily", "仕事", "資料", "travel", "shopping"};
    std::mt19937 random(seed);
    const auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QList<RegisteredWebsite> sites = GeneratedStores::websites(count);
    for (int n = 0; n < count; ++n) {
        RegisteredWebsite& site = sites[n];
        site.urlString = QStringLiteral("https://site-%1.example.com/page/%2").arg(seed).arg(n);
        site.tags.clear();
        if (below(10) < 9) {
            site.tags.append(QString::fromUtf8(tags[below(7)]));
            if (below(3) == 0) {
                site.tags.append(QString::fromUtf8(tags[below(7)]));
            }
        }
        if (below(4) == 3) {
            continue;
        }
        for (int a = 1 + below(3); a > 0; --a) {
            const int number = 1 + below(9999);
            switch (below(8)) {
            case 0:
                site.aliases.append(QStringLiteral("w%1").arg(number));
                break;
            case 1:
                site.aliases.append(QStringLiteral("alpha%1").arg(number));
                break;
            case 2:
                site.aliases.append(QStringLiteral("dev%1").arg(number % 100));
                break;
            case 3:
                site.aliases.append(QStringLiteral("project-dashboard-%1-staging").arg(number));
                break;
            case 4:
                site.aliases.append(QString::fromUtf8(words[below(8)]) + QString::number(number % 50));
                break;
            case 5:
                site.aliases.append(QString::number(number));
                break;
            case 6:
                site.aliases.append(QString::fromUtf8(kana[below(6)]) +
                                    (below(2) ? QString::number(number % 10) : QString()));
                break;
            default:
                site.aliases.append(QString::fromUtf8(words[below(8)]));
                break;
            }
        }
        site.aliases.removeDuplicates();
    }
    return sites;
}

// A pasted text of Latin words, numbers, dates, kana and kanji, some of the sites' aliases in it.
QString aliasSearchPaste(qsizetype length)
{
    static const char* const pieces[] = {"meeting notes from the team ",
                                         "w12 ",
                                         "2024-06-11 ",
                                         "alpha 123 ",
                                         "dev45 ",
                                         "貼り付けた文章と明日の予定 ",
                                         "todo 東京 ",
                                         "mail ",
                                         "かれんだー ",
                                         "version 3.14 build 9981 ",
                                         "release ",
                                         "お知らせ "};
    std::mt19937 random(66);
    QString text;
    text.reserve(length + 64);
    while (text.size() < length) {
        text += QString::fromUtf8(
            pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)]);
    }
    text.truncate(length);
    return text;
}

struct AliasSearchLauncher {
    QTemporaryDir folder;
    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<WorkflowStore> workflows;
    std::unique_ptr<QuickCommandStore> quickCommands;
    std::unique_ptr<CallWordStore> callWords;
    std::unique_ptr<WebsiteStore> websites;
    std::unique_ptr<ApplicationAliasStore> aliases;
    std::unique_ptr<SearchCoordinator> coordinator;
    double firstSearchMs = 0;
    // The time the search's handlers of the last websitesChanged took.
    double signalMs = 0;
    std::chrono::steady_clock::time_point signalStart;

    explicit AliasSearchLauncher(int siteCount)
    {
        GeneratedStores::writeWebsites(folder.path() + QStringLiteral("/websites.json"),
                                       aliasSearchSites(siteCount, 1));
        defaults =
            std::make_unique<JsonFileUserDefaults>(folder.path() + QStringLiteral("/preferences.json"));
        settings = std::make_unique<AppSettings>(*defaults);
        usage = std::make_unique<UsageStore>(folder.path());
        workflows = std::make_unique<WorkflowStore>(folder.path());
        quickCommands = std::make_unique<QuickCommandStore>(folder.path());
        callWords = std::make_unique<CallWordStore>(folder.path(), workflows.get(),
                                                    [] { return QList<ReservedCallWord>(); });
        websites = std::make_unique<WebsiteStore>(folder.path() + QStringLiteral("/websites.json"));
        // Slots run in the order they were connected: the sources' handlers run between these two.
        QObject::connect(websites.get(), &WebsiteStore::websitesChanged,
                         [this] { signalStart = std::chrono::steady_clock::now(); });
        aliases = std::make_unique<ApplicationAliasStore>(folder.path());
        QList<IndexedApplication> applications;
        for (int n = 0; n < aliasSearchApplications; ++n) {
            const QString id = QStringLiteral("tool%1.desktop").arg(n);
            applications.append(
                IndexedApplication(GeneratedStores::itemName("tool", n), id,
                                   QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + id)));
        }
        coordinator = std::make_unique<SearchCoordinator>(*settings, *usage, workflows.get(),
                                                          quickCommands.get(), websites.get(), aliases.get(),
                                                          callWords.get(), std::move(applications));
        coordinator->setSources(CommandCandidateSources::make(
            *coordinator, {*settings, workflows.get(), quickCommands.get(), callWords.get(),
                           [] { return QList<RunningApplication>(); }, 0}));
        QObject::connect(websites.get(), &WebsiteStore::websitesChanged,
                         [this] { signalMs = BenchSupport::msSince(signalStart); });
        const auto start = std::chrono::steady_clock::now();
        coordinator->localCandidates(QStringLiteral("w12"));
        firstSearchMs = BenchSupport::msSince(start);
    }

    double timed(const std::function<void()>& work) const
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return BenchSupport::msSince(start);
    }
    qsizetype search(const QString& text) const { return coordinator->localCandidates(text).size(); }
};

void BM_AliasPaste(benchmark::State& state)
{
    AliasSearchLauncher launcher(int(state.range(0)));
    const QString paste = aliasSearchPaste(100000);
    double pasteMs = 0;
    double keyMs[3] = {0, 0, 0};
    qsizetype rows = 0;
    for (auto _ : state) {
        launcher.search(QStringLiteral("w"));
        pasteMs = std::max(pasteMs, launcher.timed([&] { rows += launcher.search(paste); }));
        QString typed = paste;
        for (int k = 0; k < 3; ++k) {
            typed += QLatin1Char("w12"[k]);
            keyMs[k] = std::max(keyMs[k], launcher.timed([&] { rows += launcher.search(typed); }));
        }
    }
    benchmark::DoNotOptimize(rows);
    state.counters["paste_ms"] = pasteMs;
    state.counters["key1_ms"] = keyMs[0];
    state.counters["key2_ms"] = keyMs[1];
    state.counters["key3_ms"] = keyMs[2];
    state.counters["rows"] = double(rows) / double(state.iterations() * 4);
}
BENCHMARK(BM_AliasPaste)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Between two changes the program is idle: the store's writes and spare copies are done.
void aliasSearchIdle(AliasSearchLauncher& launcher)
{
    launcher.websites->finishWrites();
    for (int turn = 0; turn < 50 && !launcher.websites->hasSpareList(); ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
}

void BM_AliasSiteChange(benchmark::State& state)
{
    const int count = int(state.range(0));
    AliasSearchLauncher launcher(count);
    std::mt19937 random(7);
    double saveMs = 0, deleteMs = 0, saveSignalMs = 0, deleteSignalMs = 0;
    double saveSearchMs = 0, deleteSearchMs = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        aliasSearchIdle(launcher);
        const QList<RegisteredWebsite>& sites = launcher.websites->websites();
        RegisteredWebsite edited =
            sites[std::uniform_int_distribution<qsizetype>(0, sites.size() - 1)(random)];
        edited.aliases = {QStringLiteral("w%1").arg(random() % 10000),
                          QStringLiteral("dev%1").arg(random() % 100)};
        saveMs = std::max(saveMs, launcher.timed([&] { launcher.websites->upsertInBackground(edited); }));
        saveSignalMs = std::max(saveSignalMs, launcher.signalMs);
        saveSearchMs = std::max(saveSearchMs, launcher.timed([&] { rows += launcher.search(QString()); }));
        aliasSearchIdle(launcher);
        const QUuid gone = launcher.websites->websites()[count / 2].id;
        deleteMs = std::max(deleteMs, launcher.timed([&] { launcher.websites->removeInBackground(gone); }));
        deleteSignalMs = std::max(deleteSignalMs, launcher.signalMs);
        deleteSearchMs =
            std::max(deleteSearchMs, launcher.timed([&] { rows += launcher.search(QString()); }));
    }
    benchmark::DoNotOptimize(rows);
    state.counters["save_ms"] = saveMs;
    state.counters["save_signal_ms"] = saveSignalMs;
    state.counters["save_search_ms"] = saveSearchMs;
    state.counters["delete_ms"] = deleteMs;
    state.counters["delete_signal_ms"] = deleteSignalMs;
    state.counters["delete_search_ms"] = deleteSearchMs;
}
BENCHMARK(BM_AliasSiteChange)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AliasImportBatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    double batchMs = 0, batchSignalMs = 0, batchSearchMs = 0;
    std::uint32_t batchSeed = 100;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AliasSearchLauncher launcher(count);
        aliasSearchIdle(launcher);
        const QList<RegisteredWebsite> batch = aliasSearchSites(count / 4, batchSeed++);
        state.ResumeTiming();
        batchMs = std::max(batchMs, launcher.timed([&] { launcher.websites->appendImported(batch); }));
        batchSignalMs = std::max(batchSignalMs, launcher.signalMs);
        batchSearchMs = std::max(batchSearchMs, launcher.timed([&] { rows += launcher.search(QString()); }));
        state.PauseTiming();
        launcher.websites->finishWrites();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rows);
    state.counters["batch_ms"] = batchMs;
    state.counters["batch_signal_ms"] = batchSignalMs;
    state.counters["batch_search_ms"] = batchSearchMs;
}
BENCHMARK(BM_AliasImportBatch)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AliasFirstSearch(benchmark::State& state)
{
    double firstMs = 0;
    for (auto _ : state) {
        AliasSearchLauncher launcher(int(state.range(0)));
        firstMs = std::max(firstMs, launcher.firstSearchMs);
    }
    state.counters["first_search_ms"] = firstMs;
}
BENCHMARK(BM_AliasFirstSearch)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
