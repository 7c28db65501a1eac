// The launcher's whole per-keystroke search over a generated profile, and the file search backend
// over a generated folder tree.
//
//   LocalSearchBench    1,000 applications, 4,000 websites and 1,000 commands (aliases and tags on
//                       a fifth of them, usage records for a tenth), queries replayed keystroke by
//                       keystroke through SearchCoordinator::localCandidates: median and p99 per
//                       keystroke. Then 100,000 files in 1,000 folders walked by the file search
//                       backend: time per request and the growth of peak memory during the walks.
#include "Core/FileSearchQuery.h"
#include "Core/QuorlinJson.h"
#include "Core/SearchKey.h"
#include "Core/SearchQuery.h"
#include "Core/SearchScorer.h"
#include "Core/UsageJson.h"
#include "Core/UsageScoring.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Models/LauncherFileType.h"
#include "Platform/Linux/FileSystemSearchBackend.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/ApplicationCandidateSource.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

namespace {

// Measures search and file-walk time against generated data whose names come from fixed seeds, so
// runs are comparable. A single Profile is built on first use and shared by the search benchmarks:
// it writes JSON files, opens stores over them, then builds the coordinator on those stores.
// Queries go through that coordinator, which also asks CommandSource, and CommandSource calls back
// into it for learning scores. The alias benchmark borrows some of the profile's stores but saves
// to its own alias store. The file benchmark uses a separate tree on disk and reads memory peaks
// from /proc. Data is built outside the timed loops.
const char* const kWords[] = {"Visual",  "Studio",   "Code",   "Google",   "Chrome",  "Safari",   "Slack",
                              "Zoom",    "Adobe",    "Photo",  "Draw",     "Office",  "Word",     "Sheet",
                              "Slides",  "Terminal", "Notion", "Calendar", "Mail",    "Music",    "Files",
                              "Preview", "Fox",      "Bird",   "Paint",    "Blend",   "Docker",   "Disk",
                              "Chat",    "Spot",     "Steam",  "Settings", "Monitor", "Activity", "Utility",
                              "Key",     "Viewer",   "Editor", "Player",   "Manager", "Pro",      "Lite",
                              "Server",  "Client",   "Board",  "Wiki"};
const char* const kJapanese[] = {"会議",       "資料",     "東京",     "設定",       "写真", "計画",
                                 "日報",       "予定",     "スラック", "カレンダー", "メモ", "ノート",
                                 "ターミナル", "ブラウザ", "てちょう", "しごと"};
const char* const kTags[] = {"dev", "work", "news", "tools", "design", "読書", "仕事", "music"};
// These serve twice: as the text replayed keystroke by keystroke and as the source of the prefixes
// stored in the usage records. The records index them with n % 10, so that modulus has to follow
// the length of this list.
const char* const kTyped[] = {"safari", "ふぁいる", "surakku", "vsc",        "かれんだー",
                              "report", "会議",     "tokyo",   "editor pro", "#dev"};

QString pick(std::mt19937& random, const char* const* words, std::size_t count)
{
    // The distribution includes both ends, hence count - 1. The count must not be zero, or the
    // upper bound would wrap round to a huge index.
    return QString::fromUtf8(words[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)]);
}

// The array's length is deduced, so a word list can grow without touching its callers. The
// three-argument call inside goes to the overload above, not back to this template.
template <std::size_t N> QString pick(std::mt19937& random, const char* const (&words)[N])
{
    return pick(random, words, N);
}

// The index picks the shape of the name and the generator picks the words. Callers pass shifted
// indexes: at position 0 an application gets two English words (0 % 4 = 0), while a website gets
// an English and a Japanese one (7 % 4 = 3).
QString generatedName(std::mt19937& random, int i)
{
    switch (i % 4) {
    case 0:
        return pick(random, kWords) + " " + pick(random, kWords);
    case 1:
        return pick(random, kJapanese) + pick(random, kJapanese);
    // The index becomes part of the name here, which tells apart two names that drew the same
    // word: 6 % 4 is 2, so index 6 gives a word followed by 6.
    case 2:
        return pick(random, kWords) + QString::number(i);
    default:
        return pick(random, kWords) + " " + pick(random, kJapanese);
    }
}

// CommandSource holds a reference to Profile, and Profile's constructor creates a CommandSource.
// The declaration here, with candidates() defined after Profile, breaks that circle.
struct Profile;

// The stand-in command source keeps its keys the way a real source would.
class CommandSource : public CandidateSource {
public:
    explicit CommandSource(Profile& profile) : m_profile(profile) {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override;
    // Agrees with candidates(), whose scores already contain the learning part.
    bool appliesLearning() const override { return true; }

private:
    Profile& m_profile;
};

// The profile lives in a temporary data folder for the life of the process.
struct Profile {
    // Members are destroyed in reverse order, so the folder is declared first to outlive the
    // stores working in it. For the same reason the coordinator comes after the stores it is given
    // by reference or raw pointer.
    QTemporaryDir folder;
    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<UsageStore> usage;
    std::unique_ptr<WebsiteStore> websites;
    std::unique_ptr<ApplicationAliasStore> aliases;
    std::unique_ptr<SearchCoordinator> coordinator;
    // Names are kept with their search keys ready made, so a keystroke pays for the comparison and
    // not for building 1,000 keys.
    QList<std::pair<QString, SearchKey>> commands;

    // The order matters: data is generated first, the JSON files are written and closed, the
    // stores are opened on them, and the coordinator comes last because it needs the stores.
    Profile()
    {
        // One generator feeds all the lists in turn, so an extra draw anywhere changes the names
        // made after it. The website ids do not come from it and differ from run to run.
        std::mt19937 random(20260611);
        const QString data = folder.path();
        const QDateTime now(QDate(2026, 6, 11), QTime(1, 20), QTimeZone::utc());

        QList<IndexedApplication> applications;
        for (int i = 0; i < 1000; ++i) {
            applications.append(
                {generatedName(random, i), QStringLiteral("app%1.desktop").arg(i),
                 QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/app%1.desktop").arg(i))});
        }
        QList<RegisteredWebsite> sites;
        for (int i = 0; i < 4000; ++i) {
            RegisteredWebsite site;
            site.id = QUuid::createUuid();
            site.name = generatedName(random, i + 7);
            site.urlString = QStringLiteral("https://site%1.example.com/path").arg(i);
            // One site in five gets an alias and a tag. As i is a multiple of 5, i % 50 takes ten
            // values (0, 5, up to 45), so 46 words give at most 460 aliases for 800 sites and some
            // sites share one.
            if (i % 5 == 0) {
                site.aliases = {pick(random, kWords).toLower() + QString::number(i % 50)};
                site.tags = {pick(random, kTags)};
            }
            sites.append(site);
        }
        for (int i = 0; i < 1000; ++i) {
            const QString name = generatedName(random, i + 3);
            commands.append({name, SearchKey(name)});
        }
        QFile websiteFile(data + "/websites.json");
        websiteFile.open(QIODevice::WriteOnly);
        websiteFile.write(QuorlinJson::encode(WebsiteJson::encodeWebsites(sites)));
        // Closing flushes the buffered bytes, so the file is complete on disk before WebsiteStore
        // is given its path.
        websiteFile.close();

        QHash<QString, UsageRecord> records;
        for (int i = 0; i < 600; ++i) {
            // Even numbers go to applications and odd ones to websites, 300 of each. The website
            // id is taken from the generated list because it is random and cannot be rebuilt from
            // i.
            const QString id = i % 2 == 0 ? QStringLiteral("app:app%1.desktop").arg(i)
                                          : "website:" + sites[i].id.toString(QUuid::WithoutBraces);
            UsageRecord record;
            // Gives a record 1 to 12 uses, with prefixes of 1 to 4 characters. For i = 14, 14 % 12
            // is 2, so three uses are recorded, for "s", "ふぁ" and "sur", all dated 14 hours before
            // now.
            for (int n = 0; n <= i % 12; ++n) {
                UsageScoring::recordUse(record, QString::fromUtf8(kTyped[n % 10]).left(1 + n % 4),
                                        now.addSecs(-i * 3600));
            }
            records.insert(id, record);
        }
        QFile usageFile(data + "/usage.json");
        usageFile.open(QIODevice::WriteOnly);
        usageFile.write(QuorlinJson::encode(UsageJson::encode(records)));
        usageFile.close();

        defaults = std::make_unique<JsonFileUserDefaults>(data + "/preferences.json");
        settings = std::make_unique<AppSettings>(*defaults);
        usage = std::make_unique<UsageStore>(data);
        websites = std::make_unique<WebsiteStore>(data + "/websites.json");
        aliases = std::make_unique<ApplicationAliasStore>(data);
        // Steps of 5 register 200 of the 1,000 applications. This is done before the coordinator
        // exists, so its first query already finds the aliases and tags.
        for (int i = 0; i < 1000; i += 5) {
            (void)aliases->save(applications[i], {pick(random, kWords).toLower()}, std::nullopt,
                                QStringList{pick(random, kTags)});
        }
        coordinator = std::make_unique<SearchCoordinator>(*settings, *usage, nullptr, nullptr, websites.get(),
                                                          aliases.get(), nullptr, applications);
        // The source keeps a reference to this profile and reads the coordinator through it, so
        // the coordinator member must be assigned before a query reaches the source.
        coordinator->addSource(std::make_shared<CommandSource>(*this));
    }
};

QList<SearchCandidate> CommandSource::candidates(const SearchQuery& query)
{
    QList<SearchCandidate> rows;
    for (const auto& [name, nameKey] : m_profile.commands) {
        // A command without a text match yields no score and is left out. Text is matched on the
        // prepared key, while learning is looked up with the query's text. Rows stay in the order
        // of the command list, not sorted by score.
        if (const auto score = SearchScorer::textScore(query.key, nameKey)) {
            SearchCandidate row;
            row.id = "workflow:" + name;
            row.title = name;
            row.kind = CandidateKind::workflow;
            row.score = *score + m_profile.coordinator->learningScore(row.id, query.text);
            rows.append(row);
        }
    }
    return rows;
}

Profile& profile()
{
    // Built on the first call and kept, so the benchmarks share one profile. They call this before
    // their loops, which keeps the building out of the timings.
    static Profile shared;
    return shared;
}

QStringList keystrokes()
{
    return BenchSupport::keystrokesOf(kTyped);
}

void BM_LocalCandidatesPerKeystroke(benchmark::State& state)
{
    Profile& p = profile();
    const QStringList typed = keystrokes();
    p.coordinator->localCandidates(QString()); // keys made once, as after start-up
    std::vector<double> samples;
    for (auto _ : state) {
        for (const QString& query : typed) {
            // Each query is timed separately because the library's own figure covers a whole pass
            // over the list. The returned list is a temporary destroyed at the end of its
            // statement, so freeing it counts in the sample too.
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(p.coordinator->localCandidates(query));
            samples.push_back(BenchSupport::msSince(start));
            // Traces the first pass only, as later samples exceed the number of queries. Printing
            // comes after the sample is taken, so the median and p99 do not include it, though the
            // library's own time does.
            if (qEnvironmentVariableIsSet("QUORLIN_BENCH_TRACE") &&
                samples.size() <= std::size_t(typed.size())) {
                fprintf(stderr, "%8.3f ms  %s\n", samples.back(), qPrintable(query));
            }
        }
    }
    state.counters["keystrokes"] = double(samples.size());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.counters["p99_ms"] = BenchSupport::percentile(samples, 0.99);
}
BENCHMARK(BM_LocalCandidatesPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EmptyQueryList(benchmark::State& state)
{
    Profile& p = profile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.coordinator->localCandidates(QString()));
    }
}
BENCHMARK(BM_EmptyQueryList)->Unit(benchmark::kMillisecond);

// 1,000 folders of 100 files, ten folders per level-one folder.
struct FileTree {
    QTemporaryDir folder;
    FileTree()
    {
        const char* const stems[] = {"report", "meeting-notes", "invoice",      "IMG",
                                     "draft",  "budget_2024",   "presentation", "README",
                                     "todo",   "photo",         "資料",         "議事録"};
        const char* const extensions[] = {"pdf", "png", "jpg", "md", "txt", "docx", "xlsx", "csv"};
        for (int d = 0; d < 1000; ++d) {
            const QString dir = QStringLiteral("%1/group%2/folder%3").arg(folder.path()).arg(d / 10).arg(d);
            // Opening a file for writing does not create missing folders, so the path has to exist
            // before the inner loop.
            QDir().mkpath(dir);
            for (int f = 0; f < 100; ++f) {
                // The running number fixes both stem and extension, which the queries rely on:
                // 99998 % 12 is 2 and 99998 % 8 is 6, so that file is "invoice 99998.xlsx", in
                // folder999 under group99. The moduli must match the lengths of the two arrays.
                const int n = d * 100 + f;
                QFile file(QStringLiteral("%1/%2 %3.%4")
                               .arg(dir, QString::fromUtf8(stems[n % 12]))
                               .arg(n)
                               .arg(QString::fromUtf8(extensions[n % 8])));
                // Opening is enough to create an empty file, and the QFile closes it when it goes
                // out of scope.
                file.open(QIODevice::WriteOnly);
            }
        }
    }
};

// Reads the kernel's high-water mark of resident memory. A line such as "VmHWM:   51200 kB" loses
// its six-character label, is trimmed and split at the space, giving 51200. The result is 0 if the
// line is not found.
long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        // Writing 5 makes Linux lower the recorded peak to the current resident size. The write is
        // flushed when the QFile is destroyed on return, so the next reading sees it. If the file
        // cannot be opened, the old peak stays and growth below it goes unnoticed.
        clear.write("5");
    }
}

void BM_FileSearchBackend100kFiles(benchmark::State& state)
{
    // Static, so the 100,000 files are created once for the three arguments, before the peak is
    // reset and the clock runs.
    static FileTree tree;
    FileSystemSearchBackend backend(std::chrono::seconds(30));
    // 0: a common word (stops at the service's cap of 2,000); 1: a rare name (the whole tree is
    // walked); 2: recent files of a type (a date read for every name that matches).
    const QString predicates[] = {
        FileSearchQuery::parse(QStringLiteral("report"))->metadataPredicate(),
        FileSearchQuery::parse(QStringLiteral("invoice 99998"))->metadataPredicate(),
        LauncherFileTypes::metadataPredicate(LauncherFileType::pdf) +
            QStringLiteral(" && kMDItemFSContentChangeDate >= $time.today(-7)")};
    // The benchmark's argument is used directly as an index, so a new Arg needs a matching entry
    // in the array.
    const QString& predicate = predicates[state.range(0)];
    // The reset has to come before the first reading, or an earlier, higher peak would hide what
    // these walks add.
    resetPeak();
    const long before = peakResidentKilobytes();
    qsizetype found = 0;
    for (auto _ : state) {
        found = backend.paths({predicate, {tree.folder.path()}, {}, {}, 2000})->size();
    }
    state.counters["found"] = double(found);
    state.counters["peak_growth_kB"] = double(peakResidentKilobytes() - before);
    state.counters["peak_rss_kB"] = double(peakResidentKilobytes());
}
BENCHMARK(BM_FileSearchBackend100kFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

namespace {

// The widest keystroke: one letter matches most names.
void BM_SingleLetterQuery(benchmark::State& state)
{
    Profile& p = profile();
    p.coordinator->localCandidates(QString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.coordinator->localCandidates(QStringLiteral("s")));
    }
}
BENCHMARK(BM_SingleLetterQuery)->Unit(benchmark::kMillisecond);

// The first keystroke after the user changes an application's aliases (a save on the
// applications page): every installed application is prepared again and looks its registration
// up. 5,000 applications, 370 of them registered.
void BM_FirstKeystrokeAfterAliasChange(benchmark::State& state)
{
    // Settings, usage and websites are borrowed from the shared profile, but aliases go to a store
    // in a folder of their own, so the saves here leave the profile's aliases as they were for the
    // other benchmarks.
    Profile& p = profile();
    QTemporaryDir folder;
    ApplicationAliasStore aliases(folder.path());
    std::mt19937 random(20261214);
    QList<IndexedApplication> applications;
    for (int i = 0; i < 5000; ++i) {
        const QString id = QStringLiteral("org.example.App%1.desktop").arg(i);
        applications.append({generatedName(random, i), id,
                             QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + id)});
    }
    for (int i = 0; i < 5000; i += 13) {
        (void)aliases.save(applications[i], {pick(random, kWords).toLower()}, std::nullopt, std::nullopt);
    }
    ApplicationCandidateSource source(*p.settings, *p.usage, &aliases, p.websites.get(), applications);
    // Made once outside the loop, so building the query is not part of the measured time.
    const SearchQuery query = SearchQuery::make(QStringLiteral("s"), false, QDateTime::currentDateTimeUtc());
    std::vector<ScoredCandidateSource::Hit> hits;
    int saved = 0;
    for (auto _ : state) {
        // The save is the cause being simulated, not the cost being measured, so the clock stops
        // for it. The index is a multiple of 13 and at most 13 * 299 = 3887, so it picks an
        // application already saved during setup, with a new alias each round.
        state.PauseTiming();
        (void)aliases.save(applications[13 * (saved++ % 300)], {QStringLiteral("alias%1").arg(saved)},
                           std::nullopt, std::nullopt);
        // Emptied while the clock is stopped, so freeing the last round's hits is not timed. The
        // vector keeps its capacity for the next round.
        hits.clear();
        state.ResumeTiming();
        source.hits(query, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["registrations"] = double(aliases.registrations().size());
}
BENCHMARK(BM_FirstKeystrokeAfterAliasChange)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
