// Per-keystroke work of the sources that read requests in the typed text: the date and title
// parser, the intent rows and the quick-command rows over the default rules.
#include "BenchSupport.h"
#include "MemoryDefaults.h"

#include "Core/IntentCandidates.h"
#include "Core/NaturalLanguageParser.h"
#include "Core/QuickCommandCandidates.h"
#include "Models/AppSettings.h"
#include "Services/QuickCommandStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// Times the reading of typed text as dates, titles and result rows. Two of the benchmarks go
// through this whole set in each iteration, while the blank-run one builds a text of its own. The
// current time and zone are fixed, so that relative dates resolve alike whatever day or machine
// the benchmarks run on.
const QString kQueries[] = {
    QStringLiteral("明日15時に歯医者を予約"),
    QStringLiteral("会議 2時間"),
    QStringLiteral("todo 牛乳を買う"),
    QStringLiteral("ChatGPTにこの文章を要約してと聞いて"),
    QStringLiteral("firefox"),
    QStringLiteral("g 東京 天気"),
};

// The parser benchmark calls this for each query inside its loop, so making the date and its zone
// is part of the time measured there.
QDateTime now()
{
    return QDateTime(QDate(2026, 6, 11), QTime(10, 20), QTimeZone("Asia/Tokyo"));
}

void BM_ParseDateAndTitle(benchmark::State& state)
{
    const QTimeZone zone("Asia/Tokyo");
    for (auto _ : state) {
        for (const QString& query : kQueries) {
            benchmark::DoNotOptimize(NaturalLanguageParser::parsedTemporal(query, now(), zone));
            benchmark::DoNotOptimize(NaturalLanguageParser::cleanedTitle(query));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::size(kQueries));
}
BENCHMARK(BM_ParseDateAndTitle);

// A paste with a long run of blanks before a request ending: the clean-up must stay linear.
void BM_CleanTitleWithLongBlankRun(benchmark::State& state)
{
    // The blanks stand between two words, so trimming the ends alone cannot remove them.
    const QString query =
        QStringLiteral("会議") + QString(qsizetype(state.range(0)), QLatin1Char(' ')) + QStringLiteral("x");
    for (auto _ : state) {
        benchmark::DoNotOptimize(NaturalLanguageParser::cleanedTitle(query));
    }
}
// Ten times the blanks should take about ten times as long; quadratic work would show as about a
// hundred times.
BENCHMARK(BM_CleanTitleWithLongBlankRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IntentAndQuickCommandRows(benchmark::State& state)
{
    MemoryDefaults defaults;
    AppSettings settings(defaults);
    const SearchSourceContext context{settings, now, {}, QTimeZone("Asia/Tokyo")};
    const QList<QuickCommandRule> rules = QuickCommandStore::defaultRules();
    for (auto _ : state) {
        for (const QString& query : kQueries) {
            benchmark::DoNotOptimize(IntentCandidates::candidates(query, context));
            benchmark::DoNotOptimize(QuickCommandCandidates::candidates(query, rules, {}, context));
        }
    }
    // An item is one query put through both sources, so an iteration counts six.
    state.SetItemsProcessed(state.iterations() * std::size(kQueries));
}
BENCHMARK(BM_IntentAndQuickCommandRows);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
