// Keys typed into a command's step in the command builder, as a user types them, in the real
// program's composition (its settings window on an X server of its own with openbox) holding N
// websites mirrored into the shortcut library (as the settings window leaves them) and 500
// commands, each opening an address:
//   BM_BuilderStepKey/N/0  keys at the end of the first command's address (its query), 20 a second
//                          for a second: a letter, then its erasure, in turn;
//   BM_BuilderStepKey/N/1  the same inside the address's host ("site-0|.example.com"), which
//                          changes where the command leads at every key.
// Each iteration is one such second; its time is the longest stop of the main thread in it (from the
// first key until 150 ms after the last; the keys, the step's card, the command list, the
// inspector and its suggestions all count), and minMs / medianMs / maxMs give them over the
// iterations; the quiet save after each second is left to finish first. firstKeysMs is the longest
// stop of a first letter and its erasure once the step is shown. Run it pinned to two cores: taskset -c 0,1
// build-release/bench/BuilderStepKeyBench.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "PaintWatch.h"
#include "PrivateDesktop.h"
#include "ProgramAtHand.h"

#include "App/AppComposition.h"
#include "App/SettingsWindowController.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/ActionInspector.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Settings/SettingsView.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "XTestInput.h"

#include <cstdio>
#include <memory>
#include <vector>

// Xlib's event names would shadow Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

constexpr int kBuilderStepKeyCommands = 500;

// The real program's composition with `websites` websites (mirrored into the library) and the
// generated commands, its settings window showing the commands page.
struct BuilderStepKeyProgram {
    BenchProgram::ProgramAtHand program;

    explicit BuilderStepKeyProgram(int websites)
        : program([websites](const QString& dataFolder) {
              GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(websites));
              GeneratedStores::writeCommands(dataFolder, kBuilderStepKeyCommands);
          })
    {
        SettingsWindowController& settings = program.composition->settingsWindow();
        settings.show();
        settings.window()->activateWindow();
        BenchPaint::settle(2000);
        settings.view()->selectPage(SettingsPage::commands);
        BenchPaint::settle(2000);
    }

    WorkflowBuilderView* builder() const
    {
        QWidget* shown = program.composition->settingsWindow().view()->currentPage();
        if (!shown) {
            return nullptr;
        }
        if (auto* view = qobject_cast<WorkflowBuilderView*>(shown)) {
            return view;
        }
        return shown->findChild<WorkflowBuilderView*>();
    }
};

std::unique_ptr<BuilderStepKeyProgram> builderStepKeyProgram;
int builderStepKeySites = -1;

BuilderStepKeyProgram& builderStepKeyProgramWith(int websites)
{
    if (!builderStepKeyProgram || builderStepKeySites != websites) {
        builderStepKeyProgram.reset();
        builderStepKeyProgram = std::make_unique<BuilderStepKeyProgram>(websites);
        builderStepKeySites = websites;
    }
    return *builderStepKeyProgram;
}

void BM_BuilderStepKey(benchmark::State& state)
{
    BuilderStepKeyProgram& program = builderStepKeyProgramWith(int(state.range(0)));
    const bool inHost = state.range(1) == 1;
    WorkflowBuilderView* view = program.builder();
    if (!view || !view->session().draft() || view->session().draft()->steps.isEmpty()) {
        state.SkipWithError("the commands page shows no command with a step");
        return;
    }
    WorkflowBuilderSession& session = view->session();
    session.selectStep(session.draft()->steps.first().id);
    BenchPaint::settle(2000);
    QLineEdit* field = view->inspectorPane().actionInspector()->valueField();
    if (!field) {
        state.SkipWithError("the step's address field is not shown");
        return;
    }
    BenchInput::XTestInput input;
    input.clickAt(*field, QPoint(field->width() / 2, field->height() / 2));
    BenchPaint::settle(2000);
    if (!field->hasFocus()) {
        state.SkipWithError("the address field did not take the keyboard focus");
        return;
    }
    const qsizetype host = field->text().indexOf(QStringLiteral(".example"));
    field->setCursorPosition(inHost && host > 0 ? int(host) : int(field->text().size()));
    MainThreadPauses pauses;
    // The first key after the step is shown, and its erasure, with the quiet save they set off.
    const auto quiet = [&session] {
        eventLoopWaitFor([&session] { return !session.autoSavePending(); }, 5000);
        BenchPaint::settle(2000);
    };
    quiet();
    pauses.take();
    input.key(XK_c);
    eventLoopTurnFor(50);
    input.key(XK_BackSpace);
    eventLoopTurnFor(150);
    state.counters["firstKeysMs"] = pauses.take();
    std::vector<double> stops;
    for (auto _ : state) {
        // The quiet save of the last second's keys is over (BM_CommandsPageQuietSave times it).
        quiet();
        pauses.take();
        for (int key = 0; key < 20; ++key) {
            input.key(key % 2 == 0 ? XK_c : XK_BackSpace);
            eventLoopTurnFor(50);
        }
        eventLoopTurnFor(150);
        const double stop = pauses.take();
        stops.push_back(stop);
        state.SetIterationTime(stop / 1e3);
    }
    state.counters["sites"] = double(program.program.websites().websites().size());
    state.counters["minMs"] = BenchSupport::percentile(stops, 0);
    state.counters["medianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["maxMs"] = BenchSupport::percentile(stops, 1);
}
BENCHMARK(BM_BuilderStepKey)
    ->Args({500, 0})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        std::fprintf(stderr,
                     "BuilderStepKeyBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int status = BenchSupport::runBenchmarks(argc, argv);
    builderStepKeyProgram.reset();
    return status;
}
