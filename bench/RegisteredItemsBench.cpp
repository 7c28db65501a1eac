// Per-keystroke work of the registered items: call-word matching, quick-command payloads and the
// learned score of every candidate.
#include "BenchSupport.h"

#include "Core/CallWordPolicy.h"
#include "Core/QuickCommandMatcher.h"
#include "Core/UsageScoring.h"
#include "Services/QuickCommandStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// Times lookups made against registered items for typed text. Each benchmark builds its settings,
// rules or usage records before the timed loop, so that only matching or scoring is measured, and
// gives its results to DoNotOptimize so that the compiler cannot drop the work. One iteration
// covers a whole set of queries, rules or records, not a single lookup.
void BM_CallWordMatch(benchmark::State& state)
{
    const CallWordSettings settings = CallWordSettings::defaults();
    const QString queries[] = {"r", "r m", "r milk", "todo 明日の会議の資料", "meeting notes"};
    for (auto _ : state) {
        for (const QString& query : queries) {
            benchmark::DoNotOptimize(CallWordPolicy::match(query, settings));
        }
    }
}
BENCHMARK(BM_CallWordMatch);

void BM_QuickCommandPayloads(benchmark::State& state)
{
    const QList<QuickCommandRule> rules = QuickCommandStore::defaultRules();
    const QString query = QStringLiteral("東京 天気 g");
    for (auto _ : state) {
        for (const QuickCommandRule& rule : rules) {
            benchmark::DoNotOptimize(QuickCommandMatcher::payload(rule, query));
        }
    }
}
BENCHMARK(BM_QuickCommandPayloads);

void BM_LearnedScores(benchmark::State& state)
{
    const QDateTime now(QDate(2026, 6, 11), QTime(1, 20), QTimeZone::utc());
    QList<UsageRecord> records;
    for (int i = 0; i < state.range(0); ++i) {
        UsageRecord record;
        for (int q = 0; q < 40; ++q) {
            // 40 uses over 35 texts: q = 35 to 39 wrap round, so "query 0" to "query 4" are
            // recorded twice and the rest once. Record i has all its uses i minutes before now.
            UsageScoring::recordUse(record, QStringLiteral("query %1").arg(q % 35), now.addSecs(-i * 60));
        }
        records.append(record);
    }
    for (auto _ : state) {
        double total = 0;
        // Made once per pass and shared by all records, so its cost is timed but does not grow
        // with their number.
        const QString key = UsageScoring::queryKey(QStringLiteral("Query 7"));
        for (const UsageRecord& record : records) {
            total += UsageScoring::scoreForKey(&record, key, now);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LearnedScores)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
