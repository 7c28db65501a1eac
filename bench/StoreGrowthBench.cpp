// Work done on every launch or keystroke that must grow with its data, not faster, each at one and
// ten times its size:
//   BM_UsageRecord                 one launch recorded with N records, the main thread's part (the
//                                  usage file is written shortly after on a worker thread);
//   BM_UsageLaunchReachesTheFile   one launch recorded with N records until "usage.json" on disk
//                                  holds it (the write's delay, the encoding and the disk): the
//                                  store started from the file S ms before the launch (0: at once,
//                                  1000: a launch a second after start);
//   BM_UsageFileInOnePass          the usage file's bytes made from N records (the worker's part);
//   BM_UsageFileAsWholeObject      the same bytes through one JSON object built key by key (the
//                                  earlier way, for comparison);
//   BM_AutomaticDockAfterALaunch   the automatic dock's places after a launch with N records (a
//                                  fifth of them applications and websites, the rest
//                                  files), read from the usage store's all-time index;
//   BM_AutomaticDockRankingAll     the same places from every record ranked (the earlier way, for
//                                  comparison);
//   BM_CommandSourceKeystroke      the commands' search source answering one keystroke over N
//                                  commands (median and p99 over typed queries);
//   BM_CommandsKeyedPerKeystroke   the same rows with every command keyed again on each keystroke
//                                  (the earlier way, for comparison);
//   BM_CommandsThroughTheSearch    the launcher's local search (the command sources, ranked and cut
//                                  to the result limit) answering one keystroke over N commands;
//   BM_ServiceVersionsInOnePass    which of N library services are the user's versions of built-in
//                                  profiles, as the hotkeys sheet lists them;
//   BM_ServiceVersionsPerService   the same answer asked per listed service and built-in profile (the
//                                  earlier way, for comparison, at 200 and 600: it grows with the
//                                  square of the services).

#include "BenchSupport.h"
#include "GeneratedStores.h"

#include "Core/DockAutoRanking.h"
#include "Core/SearchQuery.h"
#include "Core/UsageJson.h"
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Core/WorkflowCandidates.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Services/CommandCandidateSources.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <chrono>

namespace {

QHash<QString, UsageRecord> usageRecords(int size, const QDateTime& now)
{
    QHash<QString, UsageRecord> records;
    records.reserve(size);
    for (int n = 0; n < size; ++n) {
        records.insert(QStringLiteral("website:%1").arg(n),
                       UsageRecord{n % 40 + 1, now.addSecs(-n), {{QStringLiteral("q%1").arg(n % 9), 2}}});
    }
    return records;
}

void BM_UsageRecord(benchmark::State& state)
{
    QTemporaryDir folder;
    const int size = int(state.range(0));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    GeneratedStores::writeFile(folder.filePath(QStringLiteral("usage.json")),
                               UsageJson::encodedFile(usageRecords(size, now)));
    UsageStore usage(folder.path());
    if (usage.records().size() != size) {
        state.SkipWithError("the generated usage file was not read");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        usage.record(QStringLiteral("website:%1").arg(n++ % size), QStringLiteral("query"), now);
    }
}
BENCHMARK(BM_UsageRecord)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_UsageLaunchReachesTheFile(benchmark::State& state)
{
    const int size = int(state.range(0));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray file = UsageJson::encodedFile(usageRecords(size, now));
    int n = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("usage.json"));
        GeneratedStores::writeFile(path, file);
        UsageStore usage(folder.path());
        if (usage.records().size() != size) {
            state.SkipWithError("the generated usage file was not read");
            return;
        }
        QElapsedTimer started;
        started.start();
        while (started.elapsed() < state.range(1)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Every write replaces the file with a new one (a rename), which changes its inode.
        const auto inode = [&path] {
            struct stat status {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        QElapsedTimer clock;
        clock.start();
        usage.record(QStringLiteral("website:%1").arg(n++ % size), QStringLiteral("query"), now);
        while (inode() == before && clock.elapsed() < 20'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_UsageLaunchReachesTheFile)
    ->Args({4000, 0})
    ->Args({4000, 1000})
    ->Args({40000, 0})
    ->Args({40000, 1000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UsageFileInOnePass(benchmark::State& state)
{
    const auto records = usageRecords(int(state.range(0)), QDateTime::currentDateTimeUtc());
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsageJson::encodedFile(records));
    }
}
BENCHMARK(BM_UsageFileInOnePass)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_UsageFileAsWholeObject(benchmark::State& state)
{
    const auto records = usageRecords(int(state.range(0)), QDateTime::currentDateTimeUtc());
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuorlinJson::encode(UsageJson::encode(records)));
    }
}
BENCHMARK(BM_UsageFileAsWholeObject)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Records of a year of use for the dock: one in five an application or a website, the others files.
QHash<QString, UsageRecord> dockUsageRecords(int size, const QDateTime& now)
{
    QHash<QString, UsageRecord> records;
    records.reserve(size);
    for (int n = 0; n < size; ++n) {
        const QString id = n % 10 == 0   ? QStringLiteral("website:%1").arg(n)
                           : n % 10 == 1 ? QStringLiteral("app:org.example.App%1.desktop").arg(n)
                                         : QStringLiteral("file:///home/user/year/file-%1.txt").arg(n);
        records.insert(id, UsageRecord{n % 40 + 1, now.addSecs(-n), {}});
    }
    return records;
}

// One use a minute over the last day: the window's buckets.
QList<UsageActivityBucket> dockBuckets(const QDateTime& now)
{
    QList<UsageActivityBucket> buckets;
    for (int hour = 0; hour < 24; ++hour) {
        buckets.append({QStringLiteral("app:org.example.App%1.desktop").arg(hour * 10 + 1),
                        now.addSecs(-3600 * (hour + 1)), 60});
    }
    return buckets;
}

bool dockResolves(const QString& id)
{
    // One in ten applications and websites has since been removed (those whose number has a 7 in
    // the tens).
    const qsizetype end = id.endsWith(QLatin1String(".desktop")) ? id.size() - 8 : id.size();
    return end < 2 || id.at(end - 2) != QLatin1Char('7');
}

void BM_AutomaticDockAfterALaunch(benchmark::State& state)
{
    QTemporaryDir folder;
    const int size = int(state.range(0));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    GeneratedStores::writeFile(folder.filePath(QStringLiteral("usage.json")),
                               UsageJson::encodedFile(dockUsageRecords(size, now)));
    UsageStore usage(folder.path());
    const QList<UsageActivityBucket> buckets = dockBuckets(now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DockAutoRanking::firstResolvableRanked(
            buckets,
            [&usage](const QString& id) {
                const auto found = usage.records().constFind(id);
                return found != usage.records().cend() ? found->count : qint64(0);
            },
            [&usage](const std::function<bool(const QString&)>& visit) { usage.visitByAllTimeCount(visit); },
            now, 12, dockResolves));
    }
}
BENCHMARK(BM_AutomaticDockAfterALaunch)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_AutomaticDockRankingAll(benchmark::State& state)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QHash<QString, UsageRecord> records = dockUsageRecords(int(state.range(0)), now);
    const QList<UsageActivityBucket> buckets = dockBuckets(now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DockAutoRanking::firstResolvable(
            DockAutoRanking::rankedIDs(buckets, DockAutoRanking::allTimeCounts(records), now), 12,
            dockResolves));
    }
}
BENCHMARK(BM_AutomaticDockRankingAll)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Times `search` once for each keystroke of `queries` and reports each keystroke's median and p99.
template <typename Search>
void timeCommandKeystrokes(benchmark::State& state, const QStringList& queries, Search search)
{
    std::vector<double> samples;
    std::size_t rows = 0;
    for (auto _ : state) {
        for (const QString& text : queries) {
            const auto start = std::chrono::steady_clock::now();
            rows += std::size_t(search(text));
            samples.push_back(BenchSupport::msSince(start));
        }
    }
    benchmark::DoNotOptimize(rows);
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.counters["p99_ms"] = BenchSupport::percentile(samples, 0.99);
}

// A data folder with `count` generated commands, the stores over it and a search with the real
// command sources; the texts typed, one character at a time.
struct CommandsBench {
    QTemporaryDir folder;
    JsonFileUserDefaults defaults;
    AppSettings settings;
    UsageStore usage;
    WorkflowStore workflows;
    SearchCoordinator coordinator;
    QStringList queries;

    explicit CommandsBench(int count)
        : defaults(preferencesBesideCommands(folder, count)), settings(defaults), usage(folder.path()),
          workflows(folder.path()),
          coordinator(settings, usage, &workflows, nullptr, nullptr, nullptr, nullptr)
    {
        static const char* const typed[] = {"charlie", "天気", "会議で調べて", "k120 東京"};
        queries = BenchSupport::keystrokesOf(typed);
    }
    // The commands are written before any store reads the folder.
    static QString preferencesBesideCommands(const QTemporaryDir& folder, int count)
    {
        GeneratedStores::writeCommands(folder.path(), count);
        return folder.filePath(QStringLiteral("preferences.json"));
    }
    std::vector<std::shared_ptr<CandidateSource>> sources()
    {
        return CommandCandidateSources::make(coordinator, {settings, &workflows, nullptr, nullptr,
                                                           [] { return QList<RunningApplication>(); }, 0});
    }
};

void BM_CommandSourceKeystroke(benchmark::State& state)
{
    CommandsBench bench(int(state.range(0)));
    const auto sources = bench.sources();
    // The commands' own source, fourth in the merge order.
    CandidateSource& commands = *sources.at(3);
    commands.candidates(SearchQuery::make(
        QString(), false, QDateTime::currentDateTimeUtc())); // whatever is kept, kept once as after start-up
    const QDateTime now = QDateTime::currentDateTimeUtc();
    timeCommandKeystrokes(state, bench.queries, [&](const QString& text) {
        return commands.candidates(SearchQuery::make(text, false, now)).size();
    });
    state.counters["commands"] = double(bench.workflows.workflows().size());
}
BENCHMARK(BM_CommandSourceKeystroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CommandsKeyedPerKeystroke(benchmark::State& state)
{
    CommandsBench bench(int(state.range(0)));
    const SearchSourceContext context{bench.settings, systemClock(), LearningScore()};
    timeCommandKeystrokes(state, bench.queries, [&](const QString& text) {
        return WorkflowCandidates::candidates(text, bench.workflows.workflows(), context).size();
    });
}
BENCHMARK(BM_CommandsKeyedPerKeystroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CommandsThroughTheSearch(benchmark::State& state)
{
    CommandsBench bench(int(state.range(0)));
    bench.coordinator.setSources(bench.sources());
    bench.coordinator.localCandidates(bench.queries.first()); // whatever is kept, kept once as after start-up
    timeCommandKeystrokes(state, bench.queries, [&](const QString& text) {
        return bench.coordinator.localCandidates(text).size();
    });
    state.counters["commands"] = double(bench.workflows.workflows().size());
}
BENCHMARK(BM_CommandsThroughTheSearch)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

QList<CustomShortcutProfile> mirroredServices(int size)
{
    QList<CustomShortcutProfile> profiles;
    for (int n = 0; n < size; ++n) {
        CustomShortcutProfile profile;
        profile.id = QStringLiteral("website.%1").arg(n);
        profile.name = GeneratedStores::itemName("site", n);
        profile.webHosts = {QStringLiteral("site-%1.example.com").arg(n)};
        profiles.append(profile);
    }
    // The user's own version of a built-in profile, last in the list.
    profiles.append(CustomShortcutProfile::make(QStringLiteral("Notion")));
    profiles.last().applicationAliases = {QStringLiteral("notion")};
    return profiles;
}

void BM_ServiceVersionsInOnePass(benchmark::State& state)
{
    const auto library = mirroredServices(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ShortcutLibraryMerging::additionalProfileIds(library, WorkflowShortcutCatalog::profiles()));
    }
}
BENCHMARK(BM_ServiceVersionsInOnePass)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ServiceVersionsPerService(benchmark::State& state)
{
    const auto library = mirroredServices(int(state.range(0)));
    for (auto _ : state) {
        int versions = 0;
        for (const CustomShortcutProfile& profile : library) {
            for (const WorkflowShortcutProfile& builtIn : WorkflowShortcutCatalog::profiles()) {
                const auto found = ShortcutLibraryMerging::additionalProfile(library, builtIn);
                if (found && found->id == profile.id) {
                    ++versions;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(versions);
    }
}
BENCHMARK(BM_ServiceVersionsPerService)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
