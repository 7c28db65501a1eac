// What pressing Return on a shared command costs before anything runs: the safety check, the
// approval digest, the review texts and the plan, for the largest command (twenty steps).
#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowExecutionPlanner.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one twenty-step definition and times five separate checks over it. Each benchmark makes
// its own copy before its loop, so building it is not timed, and gives each result to
// DoNotOptimize so that the compiler cannot drop the call. The plan benchmark alone also takes the
// shared query and an application test.
WorkflowDefinition largestCommand()
{
    using Kind = WorkflowStep::Kind;
    WorkflowDefinition definition;
    definition.id = "user.imported.bench";
    definition.name = "Bench";
    definition.description = "line one\nline two";
    definition.keywords = {"bench"};
    // Five rounds of four steps make the twenty.
    for (int i = 0; i < 5; ++i) {
        definition.steps.append(
            {Kind::openURL, "https://example.com/search?q={query}&page=" + QString::number(i)});
        definition.steps.append({Kind::wait, "1.2"});
        // Each text is 2,000 kana and the seven characters of the placeholder, so the five paste
        // steps hold 10,035 characters together.
        definition.steps.append({Kind::pasteText, QString(2000, QChar(0x3042)) + "{query}"});
        definition.steps.append({Kind::keyboardShortcut, "command+return"});
    }
    return definition;
}

// The spaces, the ampersand, the hash and the kanji cannot stand unescaped in a URL's query value.
const QString query = QStringLiteral("東京 天気 & 明日の予定 #1");

void BM_ImportRejection(benchmark::State& state)
{
    const WorkflowDefinition definition = largestCommand();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SharedCommandPolicy::importRejection(definition));
    }
}
BENCHMARK(BM_ImportRejection);

void BM_ApprovalDigest(benchmark::State& state)
{
    const WorkflowDefinition definition = largestCommand();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SharedCommandPolicy::approvalDigest(definition));
    }
}
BENCHMARK(BM_ApprovalDigest);

void BM_Review(benchmark::State& state)
{
    const WorkflowDefinition definition = largestCommand();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SharedCommandPolicy::review(definition, AppLanguage::japanese));
    }
}
BENCHMARK(BM_Review);

void BM_Plan(benchmark::State& state)
{
    const WorkflowDefinition definition = largestCommand();
    // Accepts each name at once, so no application lookup is counted in the plan's time.
    const auto anyApplication = [](const QString&) { return true; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(WorkflowExecutionPlanner::plan(definition, query, anyApplication));
    }
}
BENCHMARK(BM_Plan);

void BM_TimingWarnings(benchmark::State& state)
{
    const WorkflowDefinition definition = largestCommand();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WorkflowTimingAdvisor::warnings(definition));
    }
}
BENCHMARK(BM_TimingWarnings);

} // namespace

BENCHMARK_MAIN();
