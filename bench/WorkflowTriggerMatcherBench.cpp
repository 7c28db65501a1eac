#include "Core/Workflow/WorkflowTriggerMatcher.h"
#include "Services/WorkflowStore.h"

#include <benchmark/benchmark.h>

// The search core matches every command against the query on every keystroke.
static void BM_MatchStarterCommands(benchmark::State& state, const char* query)
{
    const QList<WorkflowDefinition>& commands = WorkflowStore::initialCommands();
    const QString text = QString::fromUtf8(query);
    for (auto _ : state) {
        for (const WorkflowDefinition& command : commands) {
            benchmark::DoNotOptimize(WorkflowTriggerMatcher::match(command, text));
        }
    }
}
BENCHMARK_CAPTURE(BM_MatchStarterCommands, keyword, "g quorlin launcher");
BENCHMARK_CAPTURE(BM_MatchStarterCommands, japanese_trigger, "明日の会議の資料を準備するとメモに保存して");
BENCHMARK_CAPTURE(BM_MatchStarterCommands, no_match_40_chars, "the quick brown fox jumps over the lazy d");

// A long paste handed to an assistant: every removable phrase is looked for in the whole text.
static void BM_MatchStarterCommandsOnLongPaste(benchmark::State& state)
{
    const QList<WorkflowDefinition>& commands = WorkflowStore::initialCommands();
    const QString sentence = QStringLiteral("この文章について詳しく書いてください。");
    QString text;
    while (text.size() < state.range(0)) {
        text += sentence;
    }
    text += QStringLiteral("ChatGPTに聞いて");
    for (auto _ : state) {
        for (const WorkflowDefinition& command : commands) {
            benchmark::DoNotOptimize(WorkflowTriggerMatcher::match(command, text));
        }
    }
}
BENCHMARK(BM_MatchStarterCommandsOnLongPaste)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The panel prepares the query once a keystroke for every command: a pasted text of words and
// blanks, as long as the field holds.
static void BM_PrepareLongPastedQuery(benchmark::State& state)
{
    const QString words = QStringLiteral("貼り付けた文章と明日の予定 todo 東京 ");
    QString text;
    while (text.size() < state.range(0)) {
        text += words;
    }
    text.truncate(state.range(0));
    for (auto _ : state) {
        const WorkflowTriggerMatcher::PreparedInput input(text);
        benchmark::DoNotOptimize(&input);
    }
}
BENCHMARK(BM_PrepareLongPastedQuery)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
