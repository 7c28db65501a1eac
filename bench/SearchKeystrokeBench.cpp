// Generated corpora of 1,000 / 10,000 / 100,000 names searched keystroke by keystroke:
//   BM_LocalCandidates  the launcher's whole search (SearchCoordinator::localCandidates) with the
//                       names installed as applications, the real command, call-word, intent and
//                       quick-command sources over stores with their default contents, and the
//                       default result limit (60); CPU time per search, each keystroke's median
//                       over the rounds, then median and p99 over the keystrokes;
//   BM_Keystroke        the bare scoring loop over the same names (search key, reading, romanised
//                       variant), for scale.
// Names are keyed once up front, as in the running launcher.
//
//   SearchKeystrokeBench                      run the benchmarks (median and p99 per keystroke)
//   SearchKeystrokeBench --write-corpus DIR   write corpus-N.txt and queries.txt for other tools
//   SearchKeystrokeBench --serve SIZE         the launcher over SIZE names, searching once per line
//                                             of its input (a query, UTF-8; "COUNT<TAB>query"
//                                             searches it COUNT times in a row) and answering each
//                                             with "<CPU ms of them all> <rows> <digest of the
//                                             rows>", so that another program can time searches
//                                             between other work (bench/compare-fzy)
#include "Core/LauncherQueryVariants.h"
#include "Core/SearchKey.h"
#include "Core/SearchNameKeys.h"
#include "Core/SearchQueryReading.h"
#include "Core/SearchScorer.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/HugePageHeap.h"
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

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCorpusSizes[] = {1000, 10000, 100000};
constexpr int kResultLimit = 60; // the launcher's default

// The whole texts typed; each is replayed one character at a time.
const char* const kTypedQueries[] = {"safari",     "ふぁいる", "surakku", "vsc",
                                     "かれんだー", "report",   "会議",    "tokyo"};

QStringList keystrokes()
{
    return BenchSupport::keystrokesOf(kTypedQueries);
}

template <std::size_t N> QString pick(std::mt19937& random, const char* const (&words)[N])
{
    return QString::fromUtf8(words[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// A mix like a real machine's: application names, file names, katakana and kanji names, romaji.
QStringList corpus(int size)
{
    static const char* const latinWords[] = {
        "Visual",     "Studio",   "Code",        "Google",      "Chrome",    "Safari",  "Slack",
        "Zoom",       "Adobe",    "Photoshop",   "Illustrator", "Microsoft", "Word",    "Excel",
        "PowerPoint", "Terminal", "Notion",      "Calendar",    "Mail",      "Music",   "Finder",
        "Preview",    "Firefox",  "Thunderbird", "GIMP",        "Inkscape",  "Blender", "Docker",
        "Desktop",    "Discord",  "Spotify",     "Steam",       "Settings",  "Monitor", "Activity",
        "Disk",       "Utility",  "Keyboard",    "Viewer",      "Editor",    "Player",  "Manager",
        "Studio",     "Pro",      "Lite",        "Server",      "Client"};
    static const char* const fileStems[] = {
        "report",      "meeting-notes", "invoice", "IMG",          "screenshot", "draft",
        "budget_2024", "presentation",  "README",  "todo",         "photo",      "scan",
        "contract",    "minutes",       "roadmap", "design-notes", "backup",     "export"};
    static const char* const extensions[] = {"pdf", "png", "jpg", "md",   "txt", "docx", "xlsx", "pptx",
                                             "csv", "svg", "zip", "json", "key", "heic", "mp4"};
    static const char* const kana[] = {"ア", "イ", "ウ", "カ",   "キ",   "ク",   "サ", "シ", "ス", "タ", "チ",
                                       "ナ", "ニ", "ハ", "フ",   "マ",   "ミ",   "ラ", "リ", "ル", "レ", "ロ",
                                       "ン", "ッ", "ー", "ファ", "ティ", "ジェ", "ガ", "ド", "バ", "パ"};
    static const char* const kanji[] = {"会議",   "資料", "東京", "大阪", "設定", "写真", "請求書", "計画",
                                        "議事録", "旅行", "経費", "売上", "日報", "予定", "契約",   "見積"};
    static const char* const romaji[] = {"tokyo",     "kaigi",   "shiryou", "ryokou", "nippou", "keikaku",
                                         "mitsumori", "shashin", "settei",  "yotei",  "kanri",  "techou"};
    std::mt19937 random(20260611);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> number(1, 9999);
    QStringList names;
    names.reserve(size);
    while (names.size() < size) {
        const int kind = percent(random);
        QString name;
        if (kind < 35) {
            name = pick(random, latinWords) + u' ' + pick(random, latinWords);
            if (percent(random) < 30) {
                name += u' ' + pick(random, latinWords);
            }
        } else if (kind < 65) {
            name = pick(random, fileStems) + u'_' + QString::number(number(random)) + u'.' +
                   pick(random, extensions);
        } else if (kind < 80) {
            const int syllables = 2 + percent(random) % 5;
            for (int i = 0; i < syllables; ++i) {
                name += pick(random, kana);
            }
        } else if (kind < 90) {
            name = pick(random, kanji) + pick(random, kanji);
            if (percent(random) < 50) {
                name += u'.' + pick(random, extensions);
            }
        } else {
            name = pick(random, romaji) + u'-' + pick(random, romaji);
        }
        names.append(name);
    }
    return names;
}

struct PreparedName {
    SearchKey key;
    SearchNameKeys readings;
};

std::vector<PreparedName> prepare(const QStringList& names)
{
    std::vector<PreparedName> prepared;
    prepared.reserve(names.size());
    for (const QString& name : names) {
        prepared.push_back({SearchKey(name), SearchNameKeys::forName(name)});
    }
    return prepared;
}

// One keystroke: key the query, score every name, keep the best results in ranking order.
std::size_t scoreKeystroke(const std::vector<PreparedName>& names, const QString& query,
                           std::vector<std::pair<double, std::size_t>>& hits)
{
    const SearchKey key(query);
    const SearchQueryReading reading(query);
    const auto romanized = LauncherQueryVariants::romanizedKanaQuery(query);
    const std::optional<SearchKey> romanizedKey =
        romanized ? std::optional(SearchKey(*romanized)) : std::nullopt;
    hits.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto best = SearchScorer::textScore(key, names[i].key);
        if (romanizedKey) {
            if (const auto variant = SearchScorer::textScore(*romanizedKey, names[i].key)) {
                best = std::max(best.value_or(*variant), *variant);
            }
        }
        if (!reading.isEmpty()) {
            if (const auto spoken = reading.score(names[i].readings)) {
                best = std::max(best.value_or(*spoken), *spoken);
            }
        }
        if (best) {
            hits.emplace_back(*best, i);
        }
    }
    const auto top = hits.begin() + std::min<std::ptrdiff_t>(kResultLimit, std::ssize(hits));
    std::partial_sort(hits.begin(), top, hits.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    return hits.size();
}

void BM_Keystroke(benchmark::State& state)
{
    const auto names = prepare(corpus(int(state.range(0))));
    const QStringList queries = keystrokes();
    std::vector<std::pair<double, std::size_t>> hits;
    hits.reserve(names.size());
    std::vector<double> samples;
    std::size_t matched = 0;
    for (auto _ : state) {
        for (const QString& query : queries) {
            const auto start = std::chrono::steady_clock::now();
            matched += scoreKeystroke(names, query, hits);
            const auto end = std::chrono::steady_clock::now();
            samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    benchmark::DoNotOptimize(matched);
    state.counters["keystrokes"] = double(queries.size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.counters["p99_ms"] = BenchSupport::percentile(samples, 0.99);
}
BENCHMARK(BM_Keystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The launcher's search over `size` installed applications named from the corpus, with the real
// sources over stores with their default contents in a temporary data folder.
struct Launcher {
    QTemporaryDir folder;
    JsonFileUserDefaults defaults{folder.path() + QStringLiteral("/preferences.json")};
    AppSettings settings{defaults};
    UsageStore usage{folder.path()};
    WorkflowStore workflows{folder.path()};
    QuickCommandStore quickCommands{folder.path()};
    CallWordStore callWords{folder.path(), &workflows, [] { return QList<ReservedCallWord>(); }};
    WebsiteStore websites{folder.path() + QStringLiteral("/websites.json")};
    ApplicationAliasStore aliases{folder.path()};
    std::unique_ptr<SearchCoordinator> coordinator;

    explicit Launcher(int size)
    {
        QList<IndexedApplication> applications;
        applications.reserve(size);
        int n = 0;
        for (const QString& name : corpus(size)) {
            const QString id = QStringLiteral("app%1.desktop").arg(n++);
            applications.append(IndexedApplication(
                name, id, QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + id)));
        }
        coordinator =
            std::make_unique<SearchCoordinator>(settings, usage, &workflows, &quickCommands, &websites,
                                                &aliases, &callWords, std::move(applications));
        coordinator->setSources(
            CommandCandidateSources::make(*coordinator, {settings, &workflows, &quickCommands, &callWords,
                                                         [] { return QList<RunningApplication>(); }, 0}));
        coordinator->localCandidates(QString()); // keys made once, as after start-up
    }
};

void BM_LocalCandidates(benchmark::State& state)
{
    Launcher launcher(int(state.range(0)));
    const QStringList queries = keystrokes();
    BenchSupport::KeystrokeTimes cpu(queries.size());
    std::vector<double> wall;
    std::size_t rows = 0;
    for (auto _ : state) {
        for (qsizetype k = 0; k < queries.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = BenchSupport::processCpuMs();
            rows += std::size_t(launcher.coordinator->localCandidates(queries[k]).size());
            cpu.add(k, BenchSupport::processCpuMs() - startCpu);
            const auto end = std::chrono::steady_clock::now();
            wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    benchmark::DoNotOptimize(rows);
    state.counters["keystrokes"] = double(queries.size());
    // CPU time of one search: each keystroke's median over the rounds, then over the keystrokes.
    state.counters["median_ms"] = cpu.overKeystrokes(0.5);
    state.counters["p99_ms"] = cpu.overKeystrokes(0.99);
    // Elapsed time over every search made, for scale.
    state.counters["wall_median_ms"] = BenchSupport::percentile(wall, 0.5);
    state.counters["wall_p99_ms"] = BenchSupport::percentile(wall, 0.99);
}
BENCHMARK(BM_LocalCandidates)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Keying names is paid once per index scan, not per keystroke; measured for scale.
void BM_PrepareNames(benchmark::State& state)
{
    const QStringList names = corpus(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(prepare(names));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_PrepareNames)->Arg(10000)->Unit(benchmark::kMillisecond);

bool writeCorpus(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const auto write = [&folder](const QString& name, const QStringList& lines) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return false;
        }
        return file.write((lines.join(u'\n') + u'\n').toUtf8()) >= 0;
    };
    for (const int size : kCorpusSizes) {
        if (!write(QStringLiteral("corpus-%1.txt").arg(size), corpus(size))) {
            return false;
        }
    }
    return write(QStringLiteral("queries.txt"), keystrokes());
}

// One search per line read (or a run of COUNT searches of one query, timed as a whole, as a
// program that repeats a search in one process is timed), each answered with its CPU time: the
// lines are as far apart as the caller makes them, so nothing keeps the launcher's data in the
// caches between two of them.
int serve(int size)
{
    Launcher launcher(size);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        int count = 1;
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
            count = std::max(1, std::atoi(line.substr(0, tab).c_str()));
            line.erase(0, tab + 1);
        }
        const QString query = QString::fromUtf8(line.data(), qsizetype(line.size()));
        QList<SearchCandidate> rows;
        const double start = BenchSupport::processCpuMs();
        for (int search = 0; search < count; ++search) {
            rows = launcher.coordinator->localCandidates(query);
        }
        const double cpu = BenchSupport::processCpuMs() - start;
        // The rows in their order, as one number: two builds that rank alike answer alike (titles,
        // not identifiers, which the default stores make afresh in each process).
        size_t digest = 0;
        for (const SearchCandidate& row : rows) {
            digest = qHashMulti(digest, row.title, row.subtitle, row.score);
        }
        std::printf("%.6f %lld %zx\n", cpu, static_cast<long long>(rows.size()), digest);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The heap as the program sets it up at start (see src/main.cpp).
    HugePageHeap::adviseHeap();
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-corpus") == 0) {
        return writeCorpus(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) {
        return serve(std::atoi(argv[2]));
    }
    return BenchSupport::runBenchmarks(argc, argv);
}
