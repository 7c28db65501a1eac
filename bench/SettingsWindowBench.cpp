// The settings window over N registered websites, whose mirrors the shortcut library already holds
// (as the window leaves it): the program's own composition (bench/ProgramAtHand.h), its windows
// shown on an X server of its own (Xvfb, with openbox), as the user waits for them, after the
// launcher panel has been shown once (so that what any first window of the program loads, fonts
// and plugins, is not counted):
//   BM_SettingsWindowOpens  the window's first showing (made, shown, its first page drawn and the
//                           mirroring its showing starts done), then, put away, its second.
//   BM_HotkeysPageSave      on the hot keys page, a new web service saved with its save button,
//                           until the library on disk holds it and what the library's other users
//                           do after it is done.
// Counters: the longest pause of the main thread (a timer due every millisecond measures the gaps
// between turns of the event loop, which sleeps between them) during each, in ms.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "PrivateDesktop.h"
#include "ProgramAtHand.h"

#include "App/LauncherPanelController.h"
#include "App/SettingsWindowController.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace {

// The program as the user runs it, over a home of its own holding `websites` websites and their
// mirrors in the shortcut library, a few of them in the dock; the launcher panel shown once, its
// settings window not yet made.
struct SettingsWindowProgram {
    BenchProgram::ProgramAtHand program;

    explicit SettingsWindowProgram(int websites)
        : program(
              [websites](const QString& dataFolder) {
                  GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(websites));
              },
              5)
    {
        program.composition->launcherPanel().show();
        eventLoopTurnFor(500);
        program.composition->launcherPanel().hide();
        eventLoopTurnFor(300);
    }

    SettingsWindowController& window() const { return program.composition->settingsWindow(); }
    // The window shown, until its page is drawn and the mirroring its showing starts is done.
    bool show() const
    {
        window().show();
        return eventLoopWaitFor([this] {
            const QWidget* page = window().view() ? window().view()->currentPage() : nullptr;
            return page && page->isVisible() && window().libraryMirroring() &&
                   window().libraryMirroring()->isIdle();
        });
    }
};

void BM_SettingsWindowOpens(benchmark::State& state)
{
    double firstPause = 0;
    double againPause = 0;
    for (auto _ : state) {
        SettingsWindowProgram program(int(state.range(0)));
        MainThreadPauses pauses;
        eventLoopTurnFor(100);
        pauses.take();
        if (!program.show()) {
            state.SkipWithError("the window's mirroring did not end");
            return;
        }
        eventLoopTurnFor(100);
        firstPause = std::max(firstPause, pauses.take());

        program.window().window()->hide();
        eventLoopTurnFor(300);
        pauses.take();
        if (!program.show()) {
            state.SkipWithError("the window's mirroring did not end");
            return;
        }
        eventLoopTurnFor(100);
        againPause = std::max(againPause, pauses.take());
    }
    state.counters["first_pause_ms"] = firstPause;
    state.counters["again_pause_ms"] = againPause;
    state.counters["longest_pause_ms"] = std::max(firstPause, againPause);
}
BENCHMARK(BM_SettingsWindowOpens)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HotkeysPageSave(benchmark::State& state)
{
    double savePause = 0;
    for (auto _ : state) {
        SettingsWindowProgram program(int(state.range(0)));
        if (!program.show()) {
            state.SkipWithError("the window's mirroring did not end");
            return;
        }
        program.window().view()->selectPage(SettingsPage::hotkeys);
        auto* sheet = program.window().view()->currentPage()->findChild<ShortcutLibraryEditorSheet*>();
        if (!sheet) {
            state.SkipWithError("the hot keys page was not shown");
            return;
        }
        sheet->beginNewWebService();
        sheet->setDraftName(QStringLiteral("Bench service"));
        sheet->setTargetValue(QStringLiteral("https://bench.example.org/"));
        QList<CustomShortcutEntry> rows = sheet->draft()->shortcuts;
        rows.first().title = QStringLiteral("Search");
        rows.first().shortcut = QStringLiteral("slash");
        sheet->rowsEditor()->setRows(rows);
        emit sheet->rowsEditor()->rowsEdited();
        eventLoopTurnFor(300);

        BenchProgram::FileWatch saved(program.program.dataFile(QStringLiteral("shortcut-library.json")),
                                      "Bench service");
        MainThreadPauses pauses;
        eventLoopTurnFor(100);
        pauses.take();
        sheet->saveBar()->saveButton()->click();
        if (!saved.wait()) {
            state.SkipWithError("the service did not reach the library");
            return;
        }
        eventLoopTurnFor(100);
        savePause = std::max(savePause, pauses.take());
        if (sheet->selection() != ShortcutLibraryEditorSheet::Selection::custom) {
            state.SkipWithError("the service was not saved");
            return;
        }
    }
    state.counters["save_pause_ms"] = savePause;
}
BENCHMARK(BM_HotkeysPageSave)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        std::fprintf(stderr,
                     "SettingsWindowBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
