// Work done on every launch or keystroke that must grow with its data, not faster, each at one and
// ten times its size:
//   BM_UsageRecord           one launch recorded (and the usage file written) with N records;
//   BM_CommandSourceKeystroke the commands' search source answering one keystroke over N commands
//                            (median and p99 over a typed query).

#include "BenchSupport.h"
#include "GeneratedStores.h"

#include "Core/SearchQuery.h"
#include "Core/UsageJson.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Services/CommandCandidateSources.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>

namespace {

void BM_UsageRecord(benchmark::State& state)
{
    QTemporaryDir folder;
    const int size = int(state.range(0));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        QHash<QString, UsageRecord> records;
        records.reserve(size);
        for (int n = 0; n < size; ++n) {
            records.insert(QStringLiteral("website:%1").arg(n),
                           UsageRecord{n % 40 + 1, now.addSecs(-n), {{QStringLiteral("q%1").arg(n % 9), 2}}});
        }
        GeneratedStores::writeFile(folder.filePath(QStringLiteral("usage.json")),
                                   QuorlinJson::encode(UsageJson::encode(records)));
    }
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

void BM_CommandSourceKeystroke(benchmark::State& state)
{
    QTemporaryDir folder;
    GeneratedStores::writeCommands(folder.path(), int(state.range(0)));
    JsonFileUserDefaults defaults(folder.filePath(QStringLiteral("preferences.json")));
    AppSettings settings(defaults);
    UsageStore usage(folder.path());
    WorkflowStore workflows(folder.path());
    SearchCoordinator coordinator(settings, usage, &workflows, nullptr, nullptr, nullptr, nullptr);
    const auto sources = CommandCandidateSources::make(
        coordinator, {settings, &workflows, nullptr, nullptr, [] { return QList<RunningApplication>(); },
                      QStringLiteral("quorlin.desktop")});
    // The commands' own source, fourth in the merge order.
    CandidateSource& commands = *sources.at(3);
    static const char* const typed[] = {"charlie", "天気", "会議で調べて", "k120 東京"};
    const QStringList queries = BenchSupport::keystrokesOf(typed);
    commands.candidates(SearchQuery::make(
        QString(), false, QDateTime::currentDateTimeUtc())); // whatever is kept, kept once as after start-up
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<double> samples;
    std::size_t rows = 0;
    for (auto _ : state) {
        for (const QString& text : queries) {
            const auto start = std::chrono::steady_clock::now();
            rows += std::size_t(commands.candidates(SearchQuery::make(text, false, now)).size());
            samples.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    benchmark::DoNotOptimize(rows);
    state.counters["commands"] = double(workflows.workflows().size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.counters["p99_ms"] = BenchSupport::percentile(samples, 0.99);
}
BENCHMARK(BM_CommandSourceKeystroke)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
