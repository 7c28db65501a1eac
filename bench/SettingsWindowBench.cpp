// The settings window over N registered websites, whose mirrors the shortcut library already holds
// (as the window leaves it): the program's own composition, its windows shown on the X server of
// $DISPLAY (run it under xvfb-run), as the user waits for them, after the launcher panel has been
// shown once (so that what any first window of the program loads, fonts and plugins, is not
// counted):
//   BM_SettingsWindowOpens  the window's first showing (made, shown, its first page drawn and the
//                           mirroring its showing starts done), then, put away, its second.
//   BM_HotkeysPageSave      on the hot keys page, a new web service saved with its save button,
//                           until its write and what the library's other users do after it are
//                           done.
// Counters: the longest pause of the main thread (a timer due on every turn of the event loop
// measures the gaps between turns) during each, in ms.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"

#include "App/AppComposition.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "App/SettingsWindowController.h"
#include "Core/QuorlinJson.h"
#include "Models/AppSettings.h"
#include "Platform/UserDefaults.h"
#include "Services/ShortcutLibraryMirror.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The program as the user runs it, over a home of its own holding `websites` websites and their
// mirrors in the shortcut library; its settings window not yet made.
struct SettingsWindowProgram {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;

    explicit SettingsWindowProgram(int websites)
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        environment = LinuxAppEnvironment::make();
        const QList<RegisteredWebsite> sites = GeneratedStores::websites(websites);
        GeneratedStores::writeWebsites(QDir(environment.dataFolder).filePath(QStringLiteral("websites.json")),
                                       sites);
        GeneratedStores::writeFile(
            QDir(environment.dataFolder).filePath(QStringLiteral("shortcut-library.json")),
            QuorlinJson::encode(ShortcutLibraryMirror::mirrored(QJsonArray(), sites, {})));
        // A set-up program: no first-run tutorial over the window.
        environment.defaults->setObject(AppSettings::initialSetupCompletedKey, true);
        composition = std::make_unique<AppComposition>(environment);
        composition->launcherPanel().show();
        eventLoopTurnFor(500);
        composition->launcherPanel().hide();
        eventLoopTurnFor(300);
    }
    ~SettingsWindowProgram()
    {
        composition.reset();
        QCoreApplication::processEvents();
    }

    SettingsWindowController& window() const { return composition->settingsWindow(); }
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
        program.window().show();
        eventLoopTurnFor(1500);
        firstPause = std::max(firstPause, pauses.take());

        program.window().window()->hide();
        eventLoopTurnFor(300);
        pauses.take();
        program.window().show();
        eventLoopTurnFor(1500);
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
        program.window().show();
        program.window().view()->selectPage(SettingsPage::hotkeys);
        eventLoopTurnFor(1500);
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

        MainThreadPauses pauses;
        eventLoopTurnFor(100);
        pauses.take();
        sheet->saveBar()->saveButton()->click();
        eventLoopTurnFor(1000);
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
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "SettingsWindowBench shows the window on an X server: run it under xvfb-run.\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
