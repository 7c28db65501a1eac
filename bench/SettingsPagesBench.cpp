// The settings pages with many items, each at one and ten times its size, timed as a user waits
// for them: the real program's composition over a data folder with N items, its settings window
// shown on an X server of its own (Xvfb, with openbox), the request made through XTest (a click,
// a key), until the page has been laid out and painted and the X server reports the window's new
// pixels (DAMAGE):
//   BM_HotkeysSheetOpens      the shortcut library sheet made and shown over N mirrored websites;
//   BM_WebsitesPageOpens      the websites page chosen in the sidebar, over N websites (as users give
//                             them: tags on most, aliases on three in four), also at 50,000;
//   BM_WebsitesPageAtStart    the websites page chosen in the first second of a start at 50,000
//                             sites, while they are still read (the program started afresh each
//                             time): the main thread's longest stop until the page is drawn, and
//                             until the sites are listed; min, median and max as counters;
//   BM_DockPickerAtStart      the dock page's "選んで追加…" sheet opened the same way: the longest
//                             stop until it is shown, and until the sites are offered;
//   BM_DockPickerOpens        that sheet opened over N sites in a program that has settled: the
//                             main thread's longest stop until it is drawn (min, median and max as
//                             counters);
//   BM_DockPickerSearchKey    one letter typed into that sheet's search, or taken back;
//   BM_BuilderWebsitePickerOpens  the command builder's sheet of websites made and shown over N
//                             sites: the time until it is drawn, and the main thread's longest stop
//                             (min, median and max as counters);
//   BM_BuilderWebsitePickerSearchKey  one letter typed into that sheet's search, or taken back;
//   BM_BuilderHotkeysSheetOpens  the command builder's "ホットキーを編集" sheet opened through its link
//                             on a step opening one of N sites mirrored into the shortcut library:
//                             the time until it is drawn, and the main thread's longest stop;
//   BM_BuilderHotkeysSheetSearchKey  one letter typed into that sheet's search, or taken back;
//   BM_WebsitesPageSearchKey  one letter typed into its search field, or taken back;
//   BM_WebsitesPageSelect     the next (or previous) website chosen in its list with ↓ (↑);
//   BM_CommandsPageOpens      the commands page chosen in the sidebar, over N commands;
//   BM_CommandsPageSearchKey  one letter typed into the command list's search, or taken back;
//   BM_CommandsPageQuietSave  one letter typed into the shown command's name on its card, or taken
//                             back, and the longest stop of the main thread at the quiet save that
//                             follows (from just after the key has been handled until the save
//                             and all it set off are done); min, median and max as counters;
//   BM_CommandsPageOverSites  the commands page chosen in the sidebar with 50,000 websites mirrored
//                             into the shortcut library and 500 commands: the longest stop of the
//                             main thread from the click until the page and all it set off are
//                             done (1.5 s), in a program started afresh for each opening (/0, the
//                             first seconds after a start) or in one long running (/1, later);
//                             min, median and max as counters. Run it pinned to two cores:
//                             taskset -c 0,1;
//   BM_HotkeysPageOverSites   the hot-keys page chosen the same way, over the same library, whose
//                             list of services holds a row for each mirrored site;
//   BM_HotkeysPageWorkOverSites  that page, shown with its library in: another row of its list
//                             clicked (/0), or a letter typed into a new service's name (/1); the
//                             main thread's longest stop until all it set off is done, min, median
//                             and max as counters.
// A request that was not seen drawn within a second counts as `missed`.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "PaintWatch.h"
#include "PrivateDesktop.h"
#include "ProgramAtHand.h"

#include "App/AppComposition.h"
#include "App/SettingsWindowController.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Dock/DockItemPickerSheet.h"
#include "Views/Dock/DockSettingsPage.h"
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/WebsiteListModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"
#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "XTestInput.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Xlib's event names would shadow Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

constexpr qint64 kSettingsPagesTimeoutMs = 1000;

// Milliseconds from `clock`'s start until the watched widget has been painted and the X server
// has new pixels of the window after that; negative when not seen within a second.
double waitUntilDrawn(BenchPaint::Watch& paint, BenchDesktop::DamageWatch& damage, const QElapsedTimer& clock)
{
    while (clock.elapsed() < kSettingsPagesTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (paint.painted() && damage.damaged()) {
            return double(clock.nsecsElapsed()) / 1e6;
        }
    }
    return -1;
}

// Shows `window` (watched from when it exists) and gives the milliseconds from `clock`'s start until
// it is drawn, negative when not seen within a second; none when the X server cannot tell.
std::optional<double> showUntilDrawn(QWidget& window, const QElapsedTimer& clock)
{
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(quint32(window.winId()))) {
        return std::nullopt;
    }
    BenchPaint::Watch paint([&window]() -> QWidget* { return &window; });
    window.show();
    return waitUntilDrawn(paint, damage, clock);
}

// Milliseconds from `request` until the watched widget is painted and the X server has new
// pixels of the window after that; negative when not seen within a second.
double timeUntilDrawn(BenchPaint::Watch& paint, BenchDesktop::DamageWatch& damage,
                      const std::function<void()>& request)
{
    BenchPaint::settle(2000);
    damage.drain();
    paint.reset();
    QElapsedTimer clock;
    clock.start();
    request();
    return waitUntilDrawn(paint, damage, clock);
}

// The real program's composition with a home of its own holding `websites` websites and
// `commands` commands (none: the stores' own first contents), its settings window shown.
struct SettingsProgram {
    BenchProgram::ProgramAtHand program;
    AppComposition* composition;

    SettingsProgram(int websites, int commands)
        : program([websites, commands](const QString& dataFolder) {
              if (websites > 0) {
                  GeneratedStores::writeWebsites(QDir(dataFolder).filePath(QStringLiteral("websites.json")),
                                                 GeneratedStores::websites(websites));
              }
              if (commands > 0) {
                  GeneratedStores::writeCommands(dataFolder, commands);
              }
          }),
          composition(program.composition.get())
    {
        SettingsWindowController& settings = composition->settingsWindow();
        settings.show();
        settings.window()->activateWindow();
        BenchPaint::settle(2000);
    }

    SettingsView& view() const { return *composition->settingsWindow().view(); }
    quint32 window() const { return quint32(composition->settingsWindow().window()->winId()); }
    template <typename Page> Page* page() const
    {
        QWidget* shown = view().currentPage();
        if (!shown) {
            return nullptr;
        }
        if (auto* page = qobject_cast<Page*>(shown)) {
            return page;
        }
        return shown->findChild<Page*>();
    }
};

// One program at a time, made again when a benchmark asks for other contents.
std::unique_ptr<SettingsProgram> settingsProgram;
std::pair<int, int> settingsProgramContents{-1, -1};

SettingsProgram& programWith(int websites, int commands)
{
    if (!settingsProgram || settingsProgramContents != std::pair(websites, commands)) {
        settingsProgram.reset();
        settingsProgram = std::make_unique<SettingsProgram>(websites, commands);
        settingsProgramContents = {websites, commands};
    }
    return *settingsProgram;
}

// Records each request's time; a missed one is counted, not timed.
void record(benchmark::State& state, double ms, int& missed)
{
    if (ms < 0) {
        ++missed;
        state.SetIterationTime(double(kSettingsPagesTimeoutMs) / 1e3);
    } else {
        state.SetIterationTime(ms / 1e3);
    }
}

// The page chosen by a click on its sidebar row, from the "settings" page.
void choosePage(benchmark::State& state, SettingsProgram& program, SettingsPage page,
                const std::function<QWidget*()>& drawn)
{
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(program.window())) {
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    BenchPaint::Watch paint([&program, page, &drawn]() -> QWidget* {
        return program.view().selectedPage() == page ? drawn() : nullptr;
    });
    BenchInput::XTestInput input;
    int missed = 0;
    for (auto _ : state) {
        program.view().selectPage(SettingsPage::settings);
        SettingsSidebarRow* row = program.view().sidebar()->row(page);
        // The pointer rests on the row first, so its hover drawing is not counted.
        input.moveTo(*row, row->rect().center());
        record(state, timeUntilDrawn(paint, damage, [&input] { input.click(); }), missed);
    }
    state.counters["missed"] = missed;
}

// Keys typed into `field`, each until `drawn` has been painted: a letter, then its erasure.
void typeAndTakeBack(benchmark::State& state, quint32 window, QWidget& field,
                     const std::function<QWidget*()>& drawn, KeySym letter = XK_c, KeySym back = XK_BackSpace)
{
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(window)) {
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    BenchPaint::Watch paint(drawn);
    BenchInput::XTestInput input;
    // A click puts the keyboard focus in the field, as a user does.
    input.moveTo(field, QPoint(field.width() / 2, field.height() / 2));
    input.click();
    BenchPaint::settle(2000);
    if (!field.hasFocus()) {
        state.SkipWithError("the field did not take the keyboard focus");
        return;
    }
    bool add = true;
    int missed = 0;
    for (auto _ : state) {
        const KeySym key = add ? letter : back;
        record(state, timeUntilDrawn(paint, damage, [&input, key] { input.key(key); }), missed);
        add = !add;
    }
    state.counters["missed"] = missed;
}

void typeAndTakeBack(benchmark::State& state, SettingsProgram& program, QWidget& field,
                     const std::function<QWidget*()>& drawn, KeySym letter = XK_c, KeySym back = XK_BackSpace)
{
    typeAndTakeBack(state, program.window(), field, drawn, letter, back);
}

void BM_HotkeysSheetOpens(benchmark::State& state)
{
    QTemporaryDir folder;
    GeneratedStores::writeMirroredLibrary(folder.path(), int(state.range(0)));
    WorkflowShortcutLibraryStore library(folder.path());
    ShortcutLibraryEditorSheet::Environment environment;
    environment.scanApplications = [] { return QList<IndexedApplication>(); };
    int missed = 0;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        // Made and shown, as when the user asks for it; its window is watched from when it exists.
        QElapsedTimer clock;
        clock.start();
        ShortcutLibraryEditorSheet sheet(library, environment, std::nullopt, false, AppLanguage::japanese);
        sheet.resize(1000, 640);
        const std::optional<double> drawn = showUntilDrawn(sheet, clock);
        if (!drawn) {
            state.SkipWithError("the X server has no DAMAGE extension");
            return;
        }
        record(state, *drawn, missed);
    }
    state.counters["sites"] = double(library.profiles().size());
    state.counters["missed"] = missed;
}
BENCHMARK(BM_HotkeysSheetOpens)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each iteration starts the program afresh over a data folder of `sites` websites, shows its settings
// window and, as soon as it is drawn (in the first second, the sites still being read), makes
// `request` on the page `page`: the main thread's longest stop until `shown` holds (the page or
// sheet drawn), then until `filled` holds (the sites in it), as counters.
void atStart(benchmark::State& state, SettingsPage page,
             const std::function<void(SettingsView&, BenchInput::XTestInput&)>& request,
             const std::function<bool(SettingsView&)>& shown,
             const std::function<bool(AppComposition&)>& filled)
{
    QTemporaryDir source;
    const QString generated = QDir(source.path()).filePath(QStringLiteral("websites.json"));
    GeneratedStores::writeWebsites(generated, GeneratedStores::websites(int(state.range(0))));
    settingsProgram.reset();
    settingsProgramContents = {-1, -1};
    std::vector<double> untilShown;
    std::vector<double> untilFilled;
    int early = 0;
    for (auto _ : state) {
        BenchProgram::ProgramAtHand program([&generated](const QString& dataFolder) {
            QFile::copy(generated, QDir(dataFolder).filePath(QStringLiteral("websites.json")));
        });
        SettingsWindowController& settings = program.composition->settingsWindow();
        settings.show();
        settings.window()->activateWindow();
        // Clicked only once the window manager has placed the window and given it the keyboard: a
        // click while it is still being placed lands where the window was not yet.
        eventLoopWaitFor(
            [&settings] {
                return settings.window()->isVisible() && settings.window()->isActiveWindow() &&
                       settings.view();
            },
            2000);
        SettingsView& view = *settings.view();
        view.selectPage(page);
        early += program.websites().isLoaded() ? 0 : 1;
        BenchInput::XTestInput input;
        MainThreadPauses pauses;
        QElapsedTimer clock;
        clock.start();
        request(view, input);
        eventLoopWaitFor([&] { return shown(view); }, 5000);
        untilShown.push_back(pauses.take());
        eventLoopWaitFor([&] { return filled(*program.composition); }, 20000);
        eventLoopTurnFor(200);
        untilFilled.push_back(pauses.take());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["shownMinMs"] = BenchSupport::percentile(untilShown, 0);
    state.counters["shownMedianMs"] = BenchSupport::percentile(untilShown, 0.5);
    state.counters["shownMaxMs"] = BenchSupport::percentile(untilShown, 1);
    state.counters["filledMinMs"] = BenchSupport::percentile(untilFilled, 0);
    state.counters["filledMedianMs"] = BenchSupport::percentile(untilFilled, 0.5);
    state.counters["filledMaxMs"] = BenchSupport::percentile(untilFilled, 1);
    state.counters["beforeTheRead"] = early;
}

QWidget* websiteList(const SettingsProgram& program)
{
    WebsiteSettingsPage* page = program.page<WebsiteSettingsPage>();
    return page ? page->list()->viewport() : nullptr;
}

void BM_WebsitesPageOpens(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    choosePage(state, program, SettingsPage::websites, [&program] { return websiteList(program); });
    state.counters["sites"] = double(program.composition->stores().websites->websites().size());
}
BENCHMARK(BM_WebsitesPageOpens)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The websites page shown; null when it could not be.
WebsiteSettingsPage* websitesPage(benchmark::State& state, SettingsProgram& program)
{
    program.view().selectPage(SettingsPage::websites);
    BenchPaint::settle(2000);
    WebsiteSettingsPage* page = program.page<WebsiteSettingsPage>();
    if (!page) {
        state.SkipWithError("the websites page was not shown");
    }
    return page;
}

template <typename Page> Page* shownPage(SettingsView& view)
{
    QWidget* shown = view.currentPage();
    if (auto* page = qobject_cast<Page*>(shown)) {
        return page;
    }
    return shown ? shown->findChild<Page*>() : nullptr;
}

void BM_WebsitesPageAtStart(benchmark::State& state)
{
    WebsiteSettingsPage* page = nullptr;
    atStart(
        state, SettingsPage::settings,
        [](SettingsView& view, BenchInput::XTestInput& input) {
            SettingsSidebarRow* row = view.sidebar()->row(SettingsPage::websites);
            input.moveTo(*row, row->rect().center());
            input.click();
        },
        [&page](SettingsView& view) {
            page = shownPage<WebsiteSettingsPage>(view);
            return page && page->isVisible();
        },
        [&page](AppComposition&) { return page && page->listModel()->rowCount() > 0; });
}
BENCHMARK(BM_WebsitesPageAtStart)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DockPickerAtStart(benchmark::State& state)
{
    QPointer<DockItemPickerSheet> sheet;
    atStart(
        state, SettingsPage::dock,
        [&sheet](SettingsView& view, BenchInput::XTestInput&) {
            if (DockSettingsPage* page = shownPage<DockSettingsPage>(view)) {
                sheet = page->openPicker();
            }
        },
        [&sheet](SettingsView&) { return sheet && sheet->isVisible(); },
        [&sheet](AppComposition& composition) {
            return sheet && composition.stores().websites->isLoaded() &&
                   sheet->list()->model()->rowCount() > 1000;
        });
}
BENCHMARK(BM_DockPickerAtStart)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The command builder's sheet of websites to open, made and shown over the program's N sites:
// the main thread's longest stop until it is drawn, and its time.
void BM_BuilderWebsitePickerOpens(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    WebsiteStore& websites = *program.composition->stores().websites;
    eventLoopWaitFor([&websites] { return websites.isLoaded(); }, 20000);
    std::vector<double> stops;
    int missed = 0;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        MainThreadPauses pauses;
        QElapsedTimer clock;
        clock.start();
        WebsitePickerSheet sheet(websites, AppLanguage::japanese, {});
        const std::optional<double> drawn = showUntilDrawn(sheet, clock);
        if (!drawn) {
            state.SkipWithError("the X server has no DAMAGE extension");
            return;
        }
        record(state, *drawn, missed);
        eventLoopTurnFor(200);
        stops.push_back(pauses.take());
    }
    state.counters["stopMinMs"] = BenchSupport::percentile(stops, 0);
    state.counters["stopMedianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["stopMaxMs"] = BenchSupport::percentile(stops, 1);
    state.counters["missed"] = missed;
}
BENCHMARK(BM_BuilderWebsitePickerOpens)
    ->Arg(50000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One letter typed into the search of the command builder's sheet of websites over the program's N
// sites, or taken back, until the tiles are drawn again.
void BM_BuilderWebsitePickerSearchKey(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    WebsiteStore& websites = *program.composition->stores().websites;
    eventLoopWaitFor([&websites] { return websites.isLoaded(); }, 20000);
    WebsitePickerSheet sheet(websites, AppLanguage::japanese, {});
    sheet.show();
    BenchPaint::settle(3000);
    auto* field = sheet.findChild<QLineEdit*>();
    auto* tiles = sheet.findChild<QListView*>();
    if (!field || !tiles) {
        state.SkipWithError("the sheet has no search field");
        return;
    }
    typeAndTakeBack(
        state, quint32(sheet.winId()), *field, [tiles] { return tiles->viewport(); }, XK_e);
    state.counters["sites"] = double(websites.websites().size());
}
BENCHMARK(BM_BuilderWebsitePickerSearchKey)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real program over N websites mirrored into the shortcut library, its settings window on the
// commands page, settled with the sites and the library in; null when the page did not come.
std::unique_ptr<BenchProgram::ProgramAtHand> builderOverSites(benchmark::State& state, int sites,
                                                              WorkflowBuilderView*& builder)
{
    settingsProgram.reset();
    settingsProgramContents = {-1, -1};
    auto program = std::make_unique<BenchProgram::ProgramAtHand>([sites](const QString& dataFolder) {
        GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(sites));
    });
    SettingsWindowController& settings = program->composition->settingsWindow();
    settings.show();
    settings.window()->activateWindow();
    SettingsView& view = *settings.view();
    view.selectPage(SettingsPage::commands);
    eventLoopWaitFor([&view] { return view.selectedPage() == SettingsPage::commands && view.currentPage(); },
                     3000);
    builder = view.currentPage() ? view.currentPage()->findChild<WorkflowBuilderView*>() : nullptr;
    if (!builder) {
        builder = qobject_cast<WorkflowBuilderView*>(view.currentPage());
    }
    if (!builder) {
        state.SkipWithError("the commands page was not shown");
        return nullptr;
    }
    WebsiteStore& websites = *program->composition->stores().websites;
    eventLoopWaitFor([&websites] { return websites.isLoaded(); }, 20000);
    const auto libraries = view.currentPage()->findChildren<WorkflowShortcutLibraryStore*>();
    eventLoopWaitFor(
        [&libraries] {
            return std::all_of(libraries.cbegin(), libraries.cend(),
                               [](const WorkflowShortcutLibraryStore* store) { return store->isLoaded(); });
        },
        20000);
    BenchPaint::settle(5000);
    eventLoopTurnFor(2000);
    return program;
}

// The builder's "ホットキーを編集" sheet over N mirrored sites, opened through the builder's link on a
// step that opens one of the sites: the time until the sheet is drawn and the main thread's longest
// stop until then and a moment after (min, median and max as counters).
void BM_BuilderHotkeysSheetOpens(benchmark::State& state)
{
    const int sites = int(state.range(0));
    WorkflowBuilderView* builder = nullptr;
    const auto program = builderOverSites(state, sites, builder);
    if (!program) {
        return;
    }
    std::vector<double> stops;
    int missed = 0;
    int turn = 0;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        const int site = (turn++ * 7919 + sites / 2) % sites;
        ShortcutLibraryContext context;
        context.name = GeneratedStores::itemName("site", site);
        context.webHost = QStringLiteral("site-%1.example.com").arg(site);
        QPointer<QDialog> sheet;
        BenchPaint::Watch paint([&sheet]() -> QWidget* { return sheet; });
        MainThreadPauses pauses;
        QElapsedTimer clock;
        clock.start();
        builder->openShortcutLibrary(context);
        sheet = builder->findChild<QDialog*>(QStringLiteral("shortcutLibrarySheet"));
        eventLoopWaitFor([&paint] { return paint.painted(); }, int(kSettingsPagesTimeoutMs));
        record(state, paint.painted() ? double(clock.nsecsElapsed()) / 1e6 : -1, missed);
        eventLoopTurnFor(200);
        stops.push_back(pauses.take());
        const auto* editor = sheet ? sheet->findChild<ShortcutLibraryEditorSheet*>() : nullptr;
        if (!editor || editor->selectedId().isEmpty()) {
            state.SkipWithError("the sheet did not open on the step's site");
            return;
        }
        sheet->close();
        eventLoopTurnFor(50);
    }
    state.counters["stopMinMs"] = BenchSupport::percentile(stops, 0);
    state.counters["stopMedianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["stopMaxMs"] = BenchSupport::percentile(stops, 1);
    state.counters["missed"] = missed;
}
BENCHMARK(BM_BuilderHotkeysSheetOpens)
    ->Arg(50000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One letter typed into the search of that sheet, or taken back, until its list is drawn again.
void BM_BuilderHotkeysSheetSearchKey(benchmark::State& state)
{
    const int sites = int(state.range(0));
    WorkflowBuilderView* builder = nullptr;
    const auto program = builderOverSites(state, sites, builder);
    if (!program) {
        return;
    }
    ShortcutLibraryContext context;
    context.name = GeneratedStores::itemName("site", sites / 2);
    context.webHost = QStringLiteral("site-%1.example.com").arg(sites / 2);
    builder->openShortcutLibrary(context);
    const QPointer<QDialog> sheet = builder->findChild<QDialog*>(QStringLiteral("shortcutLibrarySheet"));
    BenchPaint::settle(3000);
    auto* editor = sheet ? sheet->findChild<ShortcutLibraryEditorSheet*>() : nullptr;
    auto* list = editor ? editor->findChild<QListView*>(QStringLiteral("libraryServices")) : nullptr;
    auto* field = editor ? editor->findChild<QLineEdit*>() : nullptr;
    if (!list || !field) {
        state.SkipWithError("the sheet was not shown");
        return;
    }
    typeAndTakeBack(
        state, quint32(sheet->winId()), *field, [list] { return list->viewport(); }, XK_e);
    state.counters["rows"] = double(list->model()->rowCount());
}
BENCHMARK(BM_BuilderHotkeysSheetSearchKey)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The dock page's "選んで追加…" sheet opened over N sites in a program that has settled: the main
// thread's longest stop from the request until the sheet is drawn and a moment after.
void BM_DockPickerOpens(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    WebsiteStore& websites = *program.composition->stores().websites;
    eventLoopWaitFor([&websites] { return websites.isLoaded(); }, 20000);
    program.view().selectPage(SettingsPage::dock);
    BenchPaint::settle(3000);
    DockSettingsPage* page = program.page<DockSettingsPage>();
    if (!page) {
        state.SkipWithError("the dock page was not shown");
        return;
    }
    std::vector<double> stops;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        MainThreadPauses pauses;
        QElapsedTimer clock;
        clock.start();
        QPointer<DockItemPickerSheet> sheet = page->openPicker();
        eventLoopWaitFor([&sheet] { return sheet && sheet->isVisible(); }, 5000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        eventLoopTurnFor(300);
        stops.push_back(pauses.take());
        if (sheet) {
            sheet->close();
        }
    }
    state.counters["stopMinMs"] = BenchSupport::percentile(stops, 0);
    state.counters["stopMedianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["stopMaxMs"] = BenchSupport::percentile(stops, 1);
}
BENCHMARK(BM_DockPickerOpens)->Arg(50000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// One letter typed into the search of the dock page's "選んで追加…" sheet over N sites, or taken
// back, until its list is drawn again.
void BM_DockPickerSearchKey(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    WebsiteStore& websites = *program.composition->stores().websites;
    eventLoopWaitFor([&websites] { return websites.isLoaded(); }, 20000);
    program.view().selectPage(SettingsPage::dock);
    BenchPaint::settle(3000);
    DockSettingsPage* page = program.page<DockSettingsPage>();
    const QPointer<DockItemPickerSheet> sheet = page ? page->openPicker() : nullptr;
    eventLoopWaitFor([&sheet] { return sheet && sheet->isVisible(); }, 5000);
    BenchPaint::settle(3000);
    if (!sheet || !sheet->isVisible()) {
        state.SkipWithError("the sheet was not shown");
        return;
    }
    QListView* list = sheet->list();
    typeAndTakeBack(
        state, quint32(sheet->window()->winId()), *sheet->searchField(), [list] { return list->viewport(); },
        XK_e);
    state.counters["rows"] = double(list->model()->rowCount());
    sheet->close();
}
BENCHMARK(BM_DockPickerSearchKey)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WebsitesPageSearchKey(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    if (WebsiteSettingsPage* page = websitesPage(state, program)) {
        typeAndTakeBack(state, program, *page->searchField(), [&program] { return websiteList(program); });
    }
}
BENCHMARK(BM_WebsitesPageSearchKey)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WebsitesPageSelect(benchmark::State& state)
{
    SettingsProgram& program = programWith(int(state.range(0)), 0);
    WebsiteSettingsPage* page = websitesPage(state, program);
    if (!page) {
        return;
    }
    // The first row clicked, then ↓ and ↑ in turn: each shows another website's details, which
    // fill the rest of the page.
    QListView& list = *page->list();
    const QRect first = list.visualRect(list.model()->index(0, 0));
    BenchDesktop::DamageWatch damage(qgetenv("DISPLAY"));
    if (!damage.watch(program.window())) {
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    BenchInput::XTestInput input;
    input.moveTo(*list.viewport(), first.center());
    input.click();
    BenchPaint::settle(2000);
    BenchPaint::Watch paint([&program]() -> QWidget* { return program.page<WebsiteSettingsPage>(); });
    bool down = true;
    int missed = 0;
    for (auto _ : state) {
        const KeySym key = down ? XK_Down : XK_Up;
        record(state, timeUntilDrawn(paint, damage, [&input, key] { input.key(key); }), missed);
        down = !down;
    }
    state.counters["missed"] = missed;
}
BENCHMARK(BM_WebsitesPageSelect)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

QWidget* commandList(const SettingsProgram& program)
{
    WorkflowBuilderView* view = program.page<WorkflowBuilderView>();
    return view ? view->listPane().list()->viewport() : nullptr;
}

void BM_CommandsPageOpens(benchmark::State& state)
{
    SettingsProgram& program = programWith(0, int(state.range(0)));
    choosePage(state, program, SettingsPage::commands, [&program] { return commandList(program); });
    state.counters["commands"] = double(program.composition->stores().workflows->workflows().size());
}
BENCHMARK(BM_CommandsPageOpens)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandsPageSearchKey(benchmark::State& state)
{
    SettingsProgram& program = programWith(0, int(state.range(0)));
    program.view().selectPage(SettingsPage::commands);
    BenchPaint::settle(2000);
    WorkflowBuilderView* view = program.page<WorkflowBuilderView>();
    if (!view) {
        state.SkipWithError("the commands page was not shown");
        return;
    }
    typeAndTakeBack(state, program, *view->listPane().searchField(),
                    [&program] { return commandList(program); });
}
BENCHMARK(BM_CommandsPageSearchKey)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CommandsPageQuietSave(benchmark::State& state)
{
    SettingsProgram& program = programWith(0, int(state.range(0)));
    program.view().selectPage(SettingsPage::commands);
    BenchPaint::settle(2000);
    WorkflowBuilderView* view = program.page<WorkflowBuilderView>();
    if (!view || !view->session().draft()) {
        state.SkipWithError("the commands page was not shown");
        return;
    }
    WorkflowBuilderSession& session = view->session();
    view->listPane().beginRenaming(session.draft()->id);
    BenchPaint::settle(2000);
    QLineEdit* field = view->listPane().renameField();
    if (!field || !field->hasFocus()) {
        state.SkipWithError("the name field did not take the keyboard focus");
        return;
    }
    field->end(false);
    BenchInput::XTestInput input;
    MainThreadPauses pauses;
    std::vector<double> stops;
    bool add = true;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        input.key(add ? XK_c : XK_BackSpace);
        add = !add;
        if (!eventLoopWaitFor([&session] { return session.autoSavePending(); }, 1000)) {
            state.SkipWithError("the key started no quiet save");
            return;
        }
        // What the key itself costs is not counted: only what comes once it has been handled.
        eventLoopTurnFor(100);
        pauses.take();
        eventLoopWaitFor([&session] { return !session.autoSavePending(); }, 2000);
        eventLoopTurnFor(150);
        const double stop = pauses.take();
        stops.push_back(stop);
        state.SetIterationTime(stop / 1e3);
    }
    state.counters["minMs"] = BenchSupport::percentile(stops, 0);
    state.counters["medianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["maxMs"] = BenchSupport::percentile(stops, 1);
}
BENCHMARK(BM_CommandsPageQuietSave)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A page opened over websites mirrored into the shortcut library: the longest stop of the main
// thread from the click on its sidebar row until the page and what it set off are done.
double pageStopOverSites(BenchProgram::ProgramAtHand& program, BenchInput::XTestInput& input,
                         SettingsPage page)
{
    SettingsView& view = *program.composition->settingsWindow().view();
    view.selectPage(SettingsPage::settings);
    SettingsSidebarRow* row = view.sidebar()->row(page);
    input.moveTo(*row, row->rect().center());
    MainThreadPauses pauses;
    eventLoopTurnFor(20);
    pauses.take();
    input.click();
    eventLoopWaitFor([&view, page] { return view.selectedPage() == page && view.currentPage(); }, 3000);
    // The library comes in after the page shows; its arrival is counted too: a page that reads its
    // own is waited for until it has it.
    eventLoopTurnFor(1500);
    const QPointer<QWidget> shown = view.currentPage();
    eventLoopWaitFor(
        [&shown] {
            const auto stores = shown ? shown->findChildren<WorkflowShortcutLibraryStore*>()
                                      : QList<WorkflowShortcutLibraryStore*>();
            return std::all_of(stores.cbegin(), stores.cend(),
                               [](const WorkflowShortcutLibraryStore* store) { return store->isLoaded(); });
        },
        20000);
    eventLoopTurnFor(300);
    return pauses.take();
}

// `page` opened with `state.range(0)` websites mirrored and 500 commands, in a program started
// afresh for each opening (range(1) 0) or in one long running (1).
void pageOverSites(benchmark::State& state, SettingsPage page)
{
    const int sites = int(state.range(0));
    const bool later = state.range(1) == 1;
    const auto start = [sites] {
        auto made = std::make_unique<BenchProgram::ProgramAtHand>([sites](const QString& dataFolder) {
            GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(sites));
            GeneratedStores::writeCommands(dataFolder, 500);
        });
        SettingsWindowController& settings = made->composition->settingsWindow();
        settings.show();
        settings.window()->activateWindow();
        return made;
    };
    settingsProgram.reset();
    settingsProgramContents = {-1, -1};
    std::unique_ptr<BenchProgram::ProgramAtHand> running;
    if (later) {
        running = start();
        BenchPaint::settle(5000);
        eventLoopTurnFor(3000);
    }
    BenchInput::XTestInput input;
    std::vector<double> stops;
    for (auto _ : state) {
        if (!later) {
            running.reset();
            running = start();
            // Shown and painted once, as a user sees it before reaching for a page.
            eventLoopTurnFor(300);
        }
        const double stop = pageStopOverSites(*running, input, page);
        stops.push_back(stop);
        state.SetIterationTime(stop / 1e3);
    }
    running.reset();
    state.counters["minMs"] = BenchSupport::percentile(stops, 0);
    state.counters["medianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["maxMs"] = BenchSupport::percentile(stops, 1);
}

// At 50,000 sites, in the first seconds of a start and later, seven openings each.
void overSitesRuns(benchmark::internal::Benchmark* runs)
{
    runs->Args({50000, 0})->Args({50000, 1})->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_CommandsPageOverSites(benchmark::State& state)
{
    pageOverSites(state, SettingsPage::commands);
}
BENCHMARK(BM_CommandsPageOverSites)->Apply(overSitesRuns);

void BM_HotkeysPageOverSites(benchmark::State& state)
{
    pageOverSites(state, SettingsPage::hotkeys);
}
BENCHMARK(BM_HotkeysPageOverSites)->Apply(overSitesRuns);

// The hot-keys page over 50,000 mirrored sites, shown and with its library in, then worked in: the
// main thread's longest stop from each request until it and all it set off are done. /0 clicks
// another row of the list of services (two rows on screen, in turn); /1 types a letter into the
// name of a new service (begun once), or takes it back.
void BM_HotkeysPageWorkOverSites(benchmark::State& state)
{
    const bool typing = state.range(1) == 1;
    settingsProgram.reset();
    settingsProgramContents = {-1, -1};
    const int sites = int(state.range(0));
    BenchProgram::ProgramAtHand program([sites](const QString& dataFolder) {
        GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(sites));
        GeneratedStores::writeCommands(dataFolder, 500);
    });
    SettingsWindowController& settings = program.composition->settingsWindow();
    settings.show();
    settings.window()->activateWindow();
    BenchPaint::settle(5000);
    eventLoopTurnFor(3000);
    SettingsView& view = *settings.view();
    view.selectPage(SettingsPage::hotkeys);
    eventLoopWaitFor([&view] { return view.selectedPage() == SettingsPage::hotkeys && view.currentPage(); },
                     3000);
    const QPointer<ShortcutLibraryEditorSheet> sheet =
        view.currentPage() ? view.currentPage()->findChild<ShortcutLibraryEditorSheet*>() : nullptr;
    WorkflowShortcutLibraryStore* library =
        sheet ? view.currentPage()->findChild<WorkflowShortcutLibraryStore*>() : nullptr;
    if (!sheet || !library) {
        state.SkipWithError("the hot-keys page was not shown");
        return;
    }
    eventLoopWaitFor([library] { return library->isLoaded(); }, 20000);
    BenchPaint::settle(5000);
    auto* list = sheet->findChild<QListView*>(QStringLiteral("libraryServices"));
    if (!list || list->model()->rowCount() < sites) {
        state.SkipWithError("the list of services does not hold the sites");
        return;
    }
    BenchInput::XTestInput input;
    // Two entries on screen other than the one shown: clicked in turn.
    std::vector<int> targets;
    if (!typing) {
        const int shown = list->currentIndex().row();
        for (int row = 0; row < list->model()->rowCount() && targets.size() < 2; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect rect = list->visualRect(index);
            if (rect.bottom() > list->viewport()->height()) {
                break;
            }
            if (row != shown && (index.flags() & Qt::ItemIsSelectable) && rect.top() >= 0) {
                targets.push_back(row);
            }
        }
        if (targets.size() < 2) {
            state.SkipWithError("fewer than two rows of services on screen");
            return;
        }
    }
    QLineEdit* name = nullptr;
    if (typing) {
        sheet->beginNewWebService();
        BenchPaint::settle(5000);
        // The pane shown: those it replaced go a moment later.
        auto* detail = sheet->findChild<QStackedWidget*>(QStringLiteral("libraryDetail"));
        name = detail && detail->currentWidget()
                   ? detail->currentWidget()->findChild<QLineEdit*>(QStringLiteral("serviceName"))
                   : nullptr;
        if (!name) {
            state.SkipWithError("no name field for a new service");
            return;
        }
        input.clickAt(*name, QPoint(name->width() / 2, name->height() / 2));
        BenchPaint::settle(2000);
        if (!name->hasFocus()) {
            state.SkipWithError("the name field did not take the keyboard focus");
            return;
        }
        name->end(false);
    }
    MainThreadPauses pauses;
    std::vector<double> stops;
    int turn = 0;
    for (auto _ : state) {
        BenchPaint::settle(2000);
        eventLoopTurnFor(20);
        pauses.take();
        if (typing) {
            const QString before = name->text();
            input.key(turn % 2 == 0 ? XK_c : XK_BackSpace);
            eventLoopWaitFor([name, &before] { return name->text() != before; }, 3000);
        } else {
            const QModelIndex target = list->model()->index(targets[std::size_t(turn % 2)], 0);
            const QString id = target.data(ShortcutLibrarySidebarModel::idRole).toString();
            input.clickAt(*list->viewport(), list->visualRect(target).center());
            eventLoopWaitFor([&sheet, &id] { return sheet && sheet->selectedId() == id; }, 3000);
        }
        ++turn;
        eventLoopTurnFor(300);
        const double stop = pauses.take();
        stops.push_back(stop);
        state.SetIterationTime(stop / 1e3);
    }
    state.counters["rows"] = double(list->model()->rowCount());
    state.counters["minMs"] = BenchSupport::percentile(stops, 0);
    state.counters["medianMs"] = BenchSupport::percentile(stops, 0.5);
    state.counters["maxMs"] = BenchSupport::percentile(stops, 1);
}
BENCHMARK(BM_HotkeysPageWorkOverSites)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        std::fprintf(stderr,
                     "SettingsPagesBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int status = BenchSupport::runBenchmarks(argc, argv);
    settingsProgram.reset();
    return status;
}
