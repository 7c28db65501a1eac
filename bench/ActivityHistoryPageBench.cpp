// The history page of the settings window over a full history (1,000 runs, the most the store
// keeps) of long inputs, timed as a user waits for it: the real program's composition over a data
// folder holding the history, its settings window shown on an X server of its own (Xvfb, with
// openbox), each request made as the user (or the launcher) makes it, until the page has been
// painted and the X server reports the window's new pixels (DAMAGE):
//   BM_HistoryPageOpens   the "実行履歴" category chosen with a click, from the basic settings;
//   BM_HistoryWheelStep   one step of the mouse wheel over the list (down);
//   BM_HistoryResize      the window made 40 pixels wider, or narrower again;
//   BM_HistoryNewRecord   a run recorded by the launcher while the page shows.
// The argument is the length of each input in characters (2,350, and 100,000, the longest the store
// keeps). A request not seen drawn within a minute counts as `missed`.
// Set QUORLIN_BENCH_HISTORY_ITERATIONS to run fewer (or more) than 20 of each.

#include "BenchSupport.h"
#include "MainThreadPauses.h"
#include "PaintWatch.h"
#include "PrivateDesktop.h"
#include "ProgramAtHand.h"

#include "App/AppComposition.h"
#include "App/AppStores.h"
#include "App/SettingsWindowController.h"
#include "Services/ActivityHistoryStore.h"
#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Views/Settings/SettingsView.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUuid>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#undef KeyPress
#undef KeyRelease

namespace {

constexpr qint64 kHistoryBenchTimeoutMs = 60'000;
constexpr int kHistoryBenchRuns = 1000;

int historyBenchIterations()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("QUORLIN_BENCH_HISTORY_ITERATIONS", &ok);
    return ok && asked > 0 ? asked : 20;
}

// An input as users paste them: words of both scripts, a few line breaks, `length` characters,
// its start told apart by its number.
QString historyBenchInput(int number, int length)
{
    static const QString words[] = {
        QStringLiteral("貼り付けた"),    QStringLiteral("log output "),
        QStringLiteral("設定ファイル "), QStringLiteral("https://example.com/path "),
        QStringLiteral("再起動する "),   QStringLiteral("error: not found\n")};
    QString text = QStringLiteral("run %1 ").arg(number);
    for (int i = number; text.size() < length; ++i) {
        text += words[i % 6];
    }
    text.truncate(length);
    return text.trimmed();
}

void writeHistoryBenchFile(const QString& dataFolder, int length)
{
    QJsonArray items;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kHistoryBenchRuns; ++i) {
        QJsonObject item{
            {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("input"), historyBenchInput(i, length)},
            {QStringLiteral("actionTitle"),
             i % 3 == 0 ? QStringLiteral("Daily Report") : QStringLiteral("Terminal")},
            {QStringLiteral("actionKind"), i % 3 == 0 ? QStringLiteral("Workflow") : QStringLiteral("App")},
            {QStringLiteral("executedAt"), now.addSecs(-60 * (i + 1)).toString(Qt::ISODate)},
        };
        if (i % 3 == 0) {
            item.insert(QStringLiteral("workflowSummary"),
                        QJsonObject{{QStringLiteral("outcome"),
                                     i % 2 ? QStringLiteral("failed") : QStringLiteral("succeeded")},
                                    {QStringLiteral("completedSteps"), 2},
                                    {QStringLiteral("totalSteps"), 3},
                                    {QStringLiteral("detail"), QStringLiteral("not found")},
                                    {QStringLiteral("timingWarningCount"), 0}});
        }
        items.append(item);
    }
    QFile file(dataFolder + QStringLiteral("/activity-history.json"));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

struct HistoryBenchProgram {
    BenchProgram::ProgramAtHand program;
    AppComposition* composition;
    Display* display = XOpenDisplay(nullptr);

    explicit HistoryBenchProgram(int length)
        : program([length](const QString& dataFolder) { writeHistoryBenchFile(dataFolder, length); }),
          composition(program.composition.get())
    {
        SettingsWindowController& settings = composition->settingsWindow();
        settings.window()->resize(1000, 760);
        settings.show();
        settings.window()->activateWindow();
        view().selectPage(SettingsPage::settings);
        view().selectCategory(SettingsCategory::basic);
        BenchPaint::settle(120'000);
    }
    ~HistoryBenchProgram() { XCloseDisplay(display); }

    SettingsView& view() const { return *composition->settingsWindow().view(); }
    QWidget* window() const { return composition->settingsWindow().window(); }
    ActivityHistoryPage* page() const
    {
        QWidget* shown = view().currentPage();
        return shown && view().selectedCategory() == SettingsCategory::history
                   ? shown->findChild<ActivityHistoryPage*>()
                   : nullptr;
    }
    void moveTo(const QWidget& widget, QPoint at)
    {
        const QPoint global = widget.mapToGlobal(at);
        XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
        XFlush(display);
    }
    void click(unsigned button)
    {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
    }
};

std::unique_ptr<HistoryBenchProgram> historyProgram;
int historyProgramLength = -1;

HistoryBenchProgram& historyProgramWith(int length)
{
    if (!historyProgram || historyProgramLength != length) {
        historyProgram.reset();
        historyProgram = std::make_unique<HistoryBenchProgram>(length);
        historyProgramLength = length;
    }
    return *historyProgram;
}

// Times `request` until the page is painted and the window has new pixels, each iteration after
// `before`.
void timeHistoryRequests(benchmark::State& state, HistoryBenchProgram& program,
                         const std::function<void()>& before, const std::function<void()>& request)
{
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(quint32(program.window()->winId()))) {
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    BenchPaint::Watch paint([&program]() -> QWidget* { return program.page(); });
    int missed = 0;
    std::vector<double> times;
    for (auto _ : state) {
        before();
        BenchPaint::settle(120'000);
        damage.drain();
        paint.reset();
        QElapsedTimer clock;
        clock.start();
        request();
        double ms = -1;
        while (clock.elapsed() < kHistoryBenchTimeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (paint.painted() && damage.damaged()) {
                ms = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
        if (ms < 0) {
            ++missed;
            ms = double(kHistoryBenchTimeoutMs);
        }
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
    }
    state.counters["minMs"] = BenchSupport::percentile(times, 0);
    state.counters["medianMs"] = BenchSupport::percentile(times, 0.5);
    state.counters["maxMs"] = BenchSupport::percentile(times, 1);
    state.counters["missed"] = missed;
    state.counters["runs"] = double(program.composition->stores().activityHistory->items().size());
}

// The history page shown, the pointer resting over its list.
bool showHistoryPage(benchmark::State& state, HistoryBenchProgram& program)
{
    program.view().selectPage(SettingsPage::settings);
    program.view().selectCategory(SettingsCategory::history);
    BenchPaint::settle(120'000);
    if (!program.page()) {
        state.SkipWithError("the history page was not shown");
        return false;
    }
    return true;
}

void BM_HistoryPageOpens(benchmark::State& state)
{
    HistoryBenchProgram& program = historyProgramWith(int(state.range(0)));
    timeHistoryRequests(
        state, program,
        [&program] {
            program.view().selectPage(SettingsPage::settings);
            program.view().selectCategory(SettingsCategory::basic);
            BenchPaint::settle(120'000);
            auto* button = program.view().currentPage()->findChild<QAbstractButton*>(
                QStringLiteral("settings-category-history"));
            // The pointer rests on the button first, so its hover drawing is not counted.
            program.moveTo(*button, button->rect().center());
        },
        [&program] { program.click(1); });
}

void BM_HistoryWheelStep(benchmark::State& state)
{
    HistoryBenchProgram& program = historyProgramWith(int(state.range(0)));
    if (!showHistoryPage(state, program)) {
        return;
    }
    QWidget* page = program.page();
    program.moveTo(*page, QPoint(page->width() / 2, 300));
    timeHistoryRequests(
        state, program, [] {}, [&program] { program.click(5); });
}

void BM_HistoryResize(benchmark::State& state)
{
    HistoryBenchProgram& program = historyProgramWith(int(state.range(0)));
    if (!showHistoryPage(state, program)) {
        return;
    }
    bool wider = true;
    timeHistoryRequests(
        state, program, [] {},
        [&program, &wider] {
            QWidget* window = program.window();
            window->resize(window->width() + (wider ? 40 : -40), window->height());
            wider = !wider;
        });
}

void BM_HistoryNewRecord(benchmark::State& state)
{
    HistoryBenchProgram& program = historyProgramWith(int(state.range(0)));
    if (!showHistoryPage(state, program)) {
        return;
    }
    ActivityHistoryStore& store = *program.composition->stores().activityHistory;
    int number = kHistoryBenchRuns;
    timeHistoryRequests(
        state, program, [] {},
        [&store, &number, length = int(state.range(0))] {
            store.record(historyBenchInput(++number, length), QStringLiteral("Terminal"),
                         QStringLiteral("App"));
        });
}

void registerHistoryBenchmarks()
{
    const int iterations = historyBenchIterations();
    // One history after the other: the program over it is made once for its four benchmarks.
    for (const int length : {2350, 100'000}) {
        for (const auto& [name, function] : {std::pair{"BM_HistoryPageOpens", &BM_HistoryPageOpens},
                                             std::pair{"BM_HistoryWheelStep", &BM_HistoryWheelStep},
                                             std::pair{"BM_HistoryResize", &BM_HistoryResize},
                                             std::pair{"BM_HistoryNewRecord", &BM_HistoryNewRecord}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(length)
                ->Iterations(iterations)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        std::fprintf(stderr,
                     "ActivityHistoryPageBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    registerHistoryBenchmarks();
    const int status = BenchSupport::runBenchmarks(argc, argv);
    historyProgram.reset();
    return status;
}
