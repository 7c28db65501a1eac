// The websites settings page at many sites, as the user has it: the program's own composition
// (bench/ProgramAtHand.h) on an X server of its own (Xvfb, with openbox), over a data folder whose
// sites are as users give them (bench/GeneratedStores.h: openable addresses, tags on most, aliases
// on three in four), some of them in the dock; the settings window shown on the websites page, the
// launcher panel beside it:
//   BM_BulkImportOnThePage  over S sites already stored (0: the built-in ones), L new pasted lines
//                           (0: as many as the sheet's largest paste, 4,000,000 characters, holds)
//                           registered in bulk with ⌃Return in the sheet the page opens, until every
//                           site is on disk, the page's work after it (its result line) is done and
//                           the shortcut library mirrors the sites.
//   BM_WebsitesPageAtHand   over N sites already stored: the page chosen until its rows are listed
//                           and the mirroring its showing starts is done, then the bulk import sheet
//                           opened over it and N lines pasted into it until their plan is shown.
//   BM_SiteChangesAtHand    over N sites already stored, the panel shown once first: a site edited
//                           and saved with the save button, then one deleted, each until the list is
//                           on disk and the shortcut library mirrors it; then the panel shown again
//                           (its sites keyed again after the change) and once more unchanged.
//   BM_SitesMemoryAtHand    over N sites already stored, what the process holds in memory (VmRSS,
//                           MB): idle after start, with the settings window shown, with the websites
//                           page shown, and after a dozen edits saved on it, each until on disk and
//                           mirrored, each read once settled; the bench's own few megabytes are
//                           counted in every figure. Run it alone (--benchmark_filter): what other
//                           benchmarks of the same process left behind counts too.
//   BM_LibraryMemoryAtHand  as BM_SitesMemoryAtHand, over the shortcut library the N sites are
//                           mirrored into: the hot keys page shown with its library read, after a
//                           service saved there, the command builder's page with its library read,
//                           the builder's hot keys sheet opened over it, then its website sheet,
//                           and after leaving for a page without the library (VmRSS, MB, each
//                           read once settled); and
//                           how long the save held the main thread (hotkeys_save_ms).
// Counters: the longest pause of the main thread (a timer due every millisecond measures the gaps
// between turns of the event loop, which sleeps between them) during each step, in ms; the wall
// time from ⌃Return until done (import_ms) and the sites stored. A step whose work was not seen
// done (rows not from the store, a file never written, no site among the panel's rows) ends the
// benchmark with an error.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "PrivateDesktop.h"
#include "ProgramAtHand.h"

#include "App/LauncherPanelController.h"
#include "App/SettingsWindowController.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using BenchProgram::FileWatch;
using BenchProgram::ProgramAtHand;

constexpr int kDockedSites = 5;
// The longest text the bulk import sheet takes.
constexpr qsizetype kLargestImportPaste = 4'000'000;

QString bulkImportPageLines(const QList<RegisteredWebsite>& websites)
{
    QString text;
    for (const RegisteredWebsite& site : websites) {
        text += site.name + QChar(u'\t') + site.urlString + QChar(u'\n');
    }
    return text;
}

// The program over `count` stored sites (none: the built-in ones) and their mirrors in the
// shortcut library, as the settings window leaves it.
std::unique_ptr<ProgramAtHand> programWithSites(int count)
{
    return std::make_unique<ProgramAtHand>(
        [count](const QString& dataFolder) {
            if (count > 0) {
                GeneratedStores::writeMirroredWebsites(dataFolder, GeneratedStores::websites(count));
            }
        },
        kDockedSites);
}

// The settings window shown on the websites page, its rows listed from the store and the mirroring
// its showing starts done; null when any of it was not seen.
WebsiteSettingsPage* websitesPage(benchmark::State& state, ProgramAtHand& program)
{
    SettingsWindowController& window = program.composition->settingsWindow();
    window.show();
    window.view()->selectPage(SettingsPage::websites);
    QWidget* shown = window.view()->currentPage();
    auto* page = shown
                     ? (qobject_cast<WebsiteSettingsPage*>(shown) ? qobject_cast<WebsiteSettingsPage*>(shown)
                                                                  : shown->findChild<WebsiteSettingsPage*>())
                     : nullptr;
    const qsizetype stored = program.websites().websites().size();
    if (!page || !eventLoopWaitFor([&] {
            return page->list()->model()->rowCount() == stored &&
                   (!window.libraryMirroring() || window.libraryMirroring()->isIdle());
        })) {
        state.SkipWithError("the websites page did not list the stored sites");
        return nullptr;
    }
    return page;
}

// The bulk import sheet the page's bulk button opens, shown without its modal loop, which would
// hold the benchmark's own.
WebsiteBulkImportSheet* bulkImportSheet(ProgramAtHand& program, WebsiteSettingsPage* page)
{
    auto* sheet = new WebsiteBulkImportSheet(
        program.websites().websites(),
        [page](const QList<RegisteredWebsite>& websites) { return page->model().importWebsites(websites); },
        AppLanguage::japanese, page);
    sheet->show();
    return sheet;
}

// The launcher panel shown, as the hot key shows it, until its rows are drawn; false when no
// registered site is among them (the sites were not keyed).
bool showPanel(ProgramAtHand& program)
{
    program.composition->launcherPanel().show();
    eventLoopTurnFor(300);
    const QList<SearchCandidate>& rows = program.composition->launcherModel().results();
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const SearchCandidate& row) { return row.kind == CandidateKind::website; });
}

// The longest pause of the main thread from `step` (which returns once what it stands for is done)
// after a quiet moment; negative, the benchmark ended with `failure`, when the step was not done.
double pauseOf(benchmark::State& state, MainThreadPauses& pauses, const std::function<bool()>& step,
               const char* failure)
{
    eventLoopTurnFor(100);
    pauses.take();
    if (!step()) {
        state.SkipWithError(failure);
        return -1;
    }
    return pauses.take();
}

// `lines` new sites, numbered after the `stored` ones; with no count, as many as the sheet's largest
// paste holds.
QList<RegisteredWebsite> bulkImportPagePasted(int stored, int lines)
{
    if (lines > 0) {
        return GeneratedStores::websites(lines, stored);
    }
    QList<RegisteredWebsite> sites = GeneratedStores::websites(int(kLargestImportPaste / 40), stored);
    qsizetype length = 0;
    qsizetype fitting = 0;
    while (fitting < sites.size()) {
        length += bulkImportPageLines({sites.at(fitting)}).size();
        if (length > kLargestImportPaste) {
            break;
        }
        ++fitting;
    }
    sites.resize(fitting);
    return sites;
}

void BM_BulkImportOnThePage(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QList<RegisteredWebsite> pasted = bulkImportPagePasted(count, int(state.range(1)));
    const QString lines = bulkImportPageLines(pasted);
    double importPause = 0;
    double endPause = 0;
    double importMs = 0;
    double stored = 0;
    for (auto _ : state) {
        std::unique_ptr<ProgramAtHand> program = programWithSites(count);
        WebsiteSettingsPage* page = websitesPage(state, *program);
        if (!page) {
            return;
        }
        WebsiteBulkImportSheet* sheet = bulkImportSheet(*program, page);
        sheet->setText(lines);
        if (!eventLoopWaitFor([sheet] { return sheet->registerButton()->isEnabled(); })) {
            state.SkipWithError("the plan was not made");
            return;
        }
        const qsizetype before = program->websites().websites().size();
        // The last line's site, as the file and the library hold it once every batch is there (with
        // the quote that ends it: "Alpha site 1" is not "Alpha site 12").
        const QByteArray last = (pasted.last().name + QChar(u'"')).toUtf8();
        FileWatch written(program->dataFile(QStringLiteral("websites.json")), last);
        FileWatch mirrored(program->dataFile(QStringLiteral("shortcut-library.json")), last);

        MainThreadPauses pauses;
        const auto started = std::chrono::steady_clock::now();
        bool finished = false;
        sheet->registerWebsites();
        if (auto* import = program->websites().findChild<WebsiteBulkImport*>()) {
            QObject::connect(import, &WebsiteBulkImport::finished, [&finished] { finished = true; });
        }
        if (!eventLoopWaitFor([&finished] { return finished; })) {
            state.SkipWithError("the import did not end");
            return;
        }
        importPause = std::max(importPause, pauses.take());
        if (!written.wait() || !mirrored.wait()) {
            state.SkipWithError("the imported sites did not reach the disk and the library");
            return;
        }
        endPause = std::max(endPause, pauses.take());
        importMs = BenchSupport::msSince(started);
        stored = double(program->websites().websites().size() - before);
    }
    state.counters["import_pause_ms"] = importPause;
    state.counters["end_pause_ms"] = endPause;
    state.counters["longest_pause_ms"] = std::max(importPause, endPause);
    state.counters["import_ms"] = importMs;
    state.counters["sites"] = stored;
    state.counters["chars"] = double(lines.size());
}
BENCHMARK(BM_BulkImportOnThePage)
    ->ArgNames({"stored", "lines"})
    ->Args({0, 12500})
    ->Args({0, 50000})
    ->Args({50000, 50000})
    ->Args({50000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_WebsitesPageAtHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString lines = bulkImportPageLines(GeneratedStores::websites(count));
    double showPause = 0;
    double sheetPause = 0;
    double pastePause = 0;
    for (auto _ : state) {
        std::unique_ptr<ProgramAtHand> program = programWithSites(count);
        MainThreadPauses pauses;
        eventLoopTurnFor(100);
        pauses.take();
        WebsiteSettingsPage* page = websitesPage(state, *program);
        if (!page) {
            return;
        }
        showPause = std::max(showPause, pauses.take());

        WebsiteBulkImportSheet* sheet = bulkImportSheet(*program, page);
        eventLoopTurnFor(100);
        sheetPause = std::max(sheetPause, pauses.take());

        QGuiApplication::clipboard()->setText(lines);
        eventLoopTurnFor(50);
        pauses.take();
        sheet->editor()->setFocus();
        sheet->editor()->paste();
        if (!eventLoopWaitFor([sheet] { return sheet->currentPlan().has_value(); })) {
            state.SkipWithError("the plan was not made");
            return;
        }
        eventLoopTurnFor(100);
        pastePause = std::max(pastePause, pauses.take());
    }
    state.counters["show_pause_ms"] = showPause;
    state.counters["sheet_pause_ms"] = sheetPause;
    state.counters["paste_pause_ms"] = pastePause;
    state.counters["longest_pause_ms"] = std::max({showPause, sheetPause, pastePause});
}
BENCHMARK(BM_WebsitesPageAtHand)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SiteChangesAtHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    double firstPanelPause = 0;
    double editPause = 0;
    double deletePause = 0;
    double changedPanelPause = 0;
    double unchangedPanelPause = 0;
    for (auto _ : state) {
        std::unique_ptr<ProgramAtHand> program = programWithSites(count);
        LauncherPanelController& panel = program->composition->launcherPanel();
        MainThreadPauses pauses;
        const auto panelShown = [&] {
            const bool listed = showPanel(*program);
            panel.hide();
            return listed;
        };
        const double first = pauseOf(state, pauses, panelShown, "the panel listed no registered site");
        WebsiteSettingsPage* page = first < 0 ? nullptr : websitesPage(state, *program);
        if (!page) {
            return;
        }
        const QList<RegisteredWebsite>& sites = program->websites().websites();
        page->model().select(sites.at(sites.size() / 2).id);
        const QByteArray edited = QStringLiteral("Edited %1").arg(sites.at(sites.size() / 2).name).toUtf8();
        page->model().setDraftName(QString::fromUtf8(edited));
        const double edit = pauseOf(
            state, pauses,
            [&] {
                FileWatch written(program->dataFile(QStringLiteral("websites.json")), edited);
                FileWatch mirrored(program->dataFile(QStringLiteral("shortcut-library.json")), edited);
                page->editor()->saveBar()->saveButton()->click();
                return written.wait() && mirrored.wait();
            },
            "the edit did not reach the disk and the library");
        const RegisteredWebsite deleted = sites.at(sites.size() / 3);
        page->confirm = [](const QString&, const QString&, const QString&, std::function<void()> confirmed) {
            confirmed();
        };
        page->model().select(deleted.id);
        // The name with the quote that ends it in the files: "Alpha site 1" is not "Alpha site 12".
        const QByteArray name = (deleted.name + QChar(u'"')).toUtf8();
        const double deletion =
            edit < 0
                ? -1
                : pauseOf(
                      state, pauses,
                      [&] {
                          FileWatch written(program->dataFile(QStringLiteral("websites.json")), name, false);
                          FileWatch mirrored(program->dataFile(QStringLiteral("shortcut-library.json")), name,
                                             false);
                          emit page->editor()->deleteRequested();
                          return written.wait() && mirrored.wait();
                      },
                      "the deletion did not reach the disk and the library");
        const double changed = deletion < 0 ? -1
                                            : pauseOf(state, pauses, panelShown,
                                                      "the panel listed no registered site after the change");
        const double unchanged =
            changed < 0 ? -1 : pauseOf(state, pauses, panelShown, "the panel listed no registered site");
        if (unchanged < 0) {
            return;
        }
        firstPanelPause = std::max(firstPanelPause, first);
        editPause = std::max(editPause, edit);
        deletePause = std::max(deletePause, deletion);
        changedPanelPause = std::max(changedPanelPause, changed);
        unchangedPanelPause = std::max(unchangedPanelPause, unchanged);
    }
    state.counters["first_panel_pause_ms"] = firstPanelPause;
    state.counters["edit_pause_ms"] = editPause;
    state.counters["delete_pause_ms"] = deletePause;
    state.counters["changed_panel_pause_ms"] = changedPanelPause;
    state.counters["unchanged_panel_pause_ms"] = unchangedPanelPause;
    state.counters["longest_pause_ms"] = std::max({editPause, deletePause, changedPanelPause});
}
BENCHMARK(BM_SiteChangesAtHand)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the process holds once it has settled for `ms`: freed memory goes back after a pause.
double settledMegabytes(int ms)
{
    eventLoopTurnFor(ms);
    return BenchSupport::residentMegabytes();
}

void BM_SitesMemoryAtHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    constexpr int kEdits = 12;
    // Each figure is read once the program has settled: it gives freed memory back to the system
    // after a pause of two seconds.
    constexpr int kSettledMs = 3000;
    double idle = 0;
    double window = 0;
    double shown = 0;
    double edited = 0;
    for (auto _ : state) {
        std::unique_ptr<ProgramAtHand> program = programWithSites(count);
        idle = settledMegabytes(kSettledMs);
        SettingsWindowController& settings = program->composition->settingsWindow();
        settings.show();
        settings.view()->selectPage(SettingsPage::settings);
        window = settledMegabytes(kSettledMs);
        WebsiteSettingsPage* page = websitesPage(state, *program);
        if (!page) {
            return;
        }
        shown = settledMegabytes(kSettledMs);
        for (int edit = 0; edit < kEdits; ++edit) {
            const QList<RegisteredWebsite>& sites = program->websites().websites();
            const RegisteredWebsite& site = sites.at((edit + 1) * sites.size() / (kEdits + 2));
            const QByteArray name = QStringLiteral("Edited %1 %2\"").arg(edit).arg(site.name).toUtf8();
            page->model().select(site.id);
            page->model().setDraftName(QString::fromUtf8(name.chopped(1)));
            FileWatch written(program->dataFile(QStringLiteral("websites.json")), name);
            FileWatch mirrored(program->dataFile(QStringLiteral("shortcut-library.json")), name);
            page->editor()->saveBar()->saveButton()->click();
            if (!written.wait() || !mirrored.wait()) {
                state.SkipWithError("an edit did not reach the disk and the library");
                return;
            }
        }
        edited = settledMegabytes(kSettledMs);
    }
    state.counters["idle_rss_mb"] = idle;
    state.counters["window_rss_mb"] = window;
    state.counters["page_rss_mb"] = shown;
    state.counters["edits_rss_mb"] = edited;
    state.counters["edits_growth_mb"] = edited - shown;
    state.counters["growth_mb"] = edited - idle;
}
BENCHMARK(BM_SitesMemoryAtHand)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The settings window's page `page` shown, with the library it reads in; the library's store, or
// null when it was not seen read.
WorkflowShortcutLibraryStore* libraryPageShown(ProgramAtHand& program, SettingsPage page)
{
    SettingsView* view = program.composition->settingsWindow().view();
    view->selectPage(page);
    WorkflowShortcutLibraryStore* store = nullptr;
    eventLoopWaitFor(
        [&] {
            store = view->selectedPage() == page && view->currentPage()
                        ? view->currentPage()->findChild<WorkflowShortcutLibraryStore*>()
                        : nullptr;
            return store && store->isLoaded();
        },
        120000);
    return store && store->isLoaded() ? store : nullptr;
}

void BM_LibraryMemoryAtHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Longer than for the websites page: once a page has read the library, its owner checks on the
    // reading worker whether it can hold it once, which takes seconds at 50,000 on a busy machine,
    // and what that frees goes back after the give-back's own pause.
    constexpr int kSettledMs = 8000;
    double idle = 0;
    double hotkeys = 0;
    double saved = 0;
    double builder = 0;
    double sheet = 0;
    double websiteSheet = 0;
    double left = 0;
    double saveMs = 0;
    for (auto _ : state) {
        std::unique_ptr<ProgramAtHand> program = programWithSites(count);
        idle = settledMegabytes(kSettledMs);
        SettingsWindowController& settings = program->composition->settingsWindow();
        settings.show();
        WorkflowShortcutLibraryStore* page = libraryPageShown(*program, SettingsPage::hotkeys);
        if (!page) {
            state.SkipWithError("the hot keys page did not read the library");
            return;
        }
        hotkeys = settledMegabytes(kSettledMs);
        CustomShortcutProfile service = CustomShortcutProfile::make(QStringLiteral("Saved service"));
        service.applicationAliases = {QStringLiteral("savedtool")};
        service.shortcuts.first().title = QStringLiteral("Search");
        service.shortcuts.first().shortcut = QStringLiteral("command+k");
        // As the page tells the store once the user edits a service's fields.
        page->expectChange();
        eventLoopTurnFor(2000);
        QElapsedTimer saving;
        saving.start();
        if (page->upsert(service)) {
            state.SkipWithError("a service was not saved on the hot keys page");
            return;
        }
        saveMs = double(saving.nsecsElapsed()) / 1e6;
        saved = settledMegabytes(kSettledMs);
        if (!libraryPageShown(*program, SettingsPage::commands)) {
            state.SkipWithError("the command builder did not read the library");
            return;
        }
        builder = settledMegabytes(kSettledMs);
        auto* view = settings.view()->currentPage()->findChild<WorkflowBuilderView*>();
        if (!view) {
            view = qobject_cast<WorkflowBuilderView*>(settings.view()->currentPage());
        }
        if (!view) {
            state.SkipWithError("no command builder on the commands page");
            return;
        }
        view->openShortcutLibrary({});
        sheet = settledMegabytes(kSettledMs);
        if (auto* shown = view->findChild<QDialog*>(QStringLiteral("shortcutLibrarySheet"))) {
            shown->reject();
        }
        view->pickWebsite(ResourcePickerTarget::firstOpen());
        websiteSheet = settledMegabytes(kSettledMs);
        if (auto* shown = view->findChild<QDialog*>(QStringLiteral("websitePicker"))) {
            shown->reject();
        }
        settings.view()->selectPage(SettingsPage::settings);
        left = settledMegabytes(kSettledMs);
    }
    state.counters["idle_rss_mb"] = idle;
    state.counters["hotkeys_rss_mb"] = hotkeys;
    state.counters["hotkeys_saved_rss_mb"] = saved;
    state.counters["builder_rss_mb"] = builder;
    state.counters["builder_sheet_rss_mb"] = sheet;
    state.counters["builder_website_sheet_rss_mb"] = websiteSheet;
    state.counters["left_rss_mb"] = left;
    state.counters["hotkeys_save_ms"] = saveMs;
}
BENCHMARK(BM_LibraryMemoryAtHand)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchDesktop::PrivateDesktop desktop;
    if (!desktop.waitUntilReady()) {
        std::fprintf(stderr,
                     "BulkImportPageBench needs Xvfb and openbox (bash scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
