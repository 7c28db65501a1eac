// N pasted sites registered in bulk as the user waits for them: the websites settings page, its model
// and the pieces the settings module puts around them (the shortcut library's mirror, the icon work
// with icons fetched automatically), all on the main thread, over a fresh data folder:
//   BM_BulkImportOnThePage  ⌃Return in the bulk import sheet (its plan made) until every site is
//                           stored and the page's work after it is done (its result line, the
//                           mirror, the search for sites without icons), then one site edited and
//                           saved and one deleted, each until its mirror is written.
//   BM_WebsitesPageAtHand   over N sites already stored: the page made and shown until its rows are
//                           listed and the work its showing starts (the mirror) is done, then the
//                           bulk import sheet opened over it and N lines pasted into it until their
//                           plan is shown.
// Counters: the longest pause of the main thread (a timer due on every turn of the event loop
// measures the gaps between turns) during the import, its end, the edit and the deletion (the first
// showing, the sheet's opening and the paste), in ms; the wall time from ⌃Return until done
// (import_ms, the end included) and the sites stored.
// The icon fetch stands for a slow network: its first answer comes only when the benchmark ends.
// Every piece runs its blocking work on threads of its own, so the toolkit's pool, which a paint
// waits for, stays free: the benchmark ends pinned to one core too.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "MemoryDefaults.h"

#include "Models/AppSettings.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteIconWork.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Services/WebsiteStore.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteSettingsPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {

QString bulkImportPageLines(int count)
{
    QString text;
    for (const RegisteredWebsite& site : GeneratedStores::websites(count)) {
        text += site.name + QChar(u'\t') + QString(site.urlString).remove(QStringLiteral("?q={query}")) +
                QChar(u'\n');
    }
    return text;
}

void BM_BulkImportOnThePage(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString lines = bulkImportPageLines(count);
    double importPause = 0;
    double endPause = 0;
    double editPause = 0;
    double deletePause = 0;
    double importMs = 0;
    double stored = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        MemoryDefaults defaults;
        AppSettings settings(defaults);
        settings.setWebsiteIconAutoFetch(true);
        WebsiteStore store(folder.filePath(QStringLiteral("websites.json")));
        UsageStore usage(folder.path());
        WebsiteLibraryMirroring mirroring(store, folder.path());
        QSemaphore network;
        std::atomic<bool> fetchAsked = false;
        auto iconWork = std::make_unique<WebsiteIconWork>(
            store,
            [&network, &fetchAsked](const QString&) {
                fetchAsked = true;
                network.acquire();
                return WebsiteIconFetcher::Result(WebsiteIconFetchError::notFound);
            },
            [&mirroring] { mirroring.request(); });
        WebsiteSettingsPage page(
            {store, settings, nullptr, nullptr, iconWork.get(), [&mirroring] { mirroring.request(); }},
            &usage);
        page.resize(940, 720);
        page.show();
        auto* sheet = new WebsiteBulkImportSheet(
            store.websites(),
            [&page](const QList<RegisteredWebsite>& websites) {
                return page.model().importWebsites(websites);
            },
            AppLanguage::japanese, &page);
        sheet->show();
        sheet->setText(lines);
        if (!eventLoopWaitFor([sheet] { return sheet->registerButton()->isEnabled(); }) ||
            !eventLoopWaitFor([&mirroring] { return mirroring.isIdle(); })) {
            state.SkipWithError("the plan was not made");
            return;
        }
        const qsizetype before = store.websites().size();

        MainThreadPauses pauses;
        const auto started = std::chrono::steady_clock::now();
        bool finished = false;
        sheet->registerWebsites();
        if (auto* import = store.findChild<WebsiteBulkImport*>()) {
            QObject::connect(import, &WebsiteBulkImport::finished, [&finished] { finished = true; });
        }
        if (!eventLoopWaitFor([&finished] { return finished; })) {
            state.SkipWithError("the import did not end");
            return;
        }
        importPause = std::max(importPause, pauses.take());
        // The end: the page's line, the mirror written and the sites without icons looked for.
        if (!eventLoopWaitFor([&] { return mirroring.isIdle() && fetchAsked; })) {
            state.SkipWithError("the work after the import did not end");
            return;
        }
        endPause = std::max(endPause, pauses.take());
        importMs = BenchSupport::msSince(started);
        stored = double(store.websites().size() - before);

        page.model().select(store.websites().at(store.websites().size() / 2).id);
        page.model().setDraftName(QStringLiteral("Edited"));
        page.model().save();
        eventLoopWaitFor([&mirroring] { return mirroring.isIdle(); });
        editPause = std::max(editPause, pauses.take());

        page.model().deleteWebsite(store.websites().at(store.websites().size() / 3).id);
        eventLoopWaitFor([&mirroring] { return mirroring.isIdle(); });
        deletePause = std::max(deletePause, pauses.take());

        // The slow network answers; the icon work waits for its fetches before the folder goes
        // (every other piece waits for its own work when it goes).
        network.release(count + 16);
        iconWork.reset();
    }
    state.counters["import_pause_ms"] = importPause;
    state.counters["end_pause_ms"] = endPause;
    state.counters["edit_pause_ms"] = editPause;
    state.counters["delete_pause_ms"] = deletePause;
    state.counters["longest_pause_ms"] = std::max({importPause, endPause, editPause, deletePause});
    state.counters["import_ms"] = importMs;
    state.counters["sites"] = stored;
}
BENCHMARK(BM_BulkImportOnThePage)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WebsitesPageAtHand(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString lines = bulkImportPageLines(count);
    double showPause = 0;
    double sheetPause = 0;
    double pastePause = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        GeneratedStores::writeWebsites(folder.filePath(QStringLiteral("websites.json")),
                                       GeneratedStores::websites(count));
        MemoryDefaults defaults;
        AppSettings settings(defaults);
        settings.setWebsiteIconAutoFetch(true);
        WebsiteStore store(folder.filePath(QStringLiteral("websites.json")));
        UsageStore usage(folder.path());
        WebsiteLibraryMirroring mirroring(store, folder.path());
        QSemaphore network;
        auto iconWork = std::make_unique<WebsiteIconWork>(
            store,
            [&network](const QString&) {
                network.acquire();
                return WebsiteIconFetcher::Result(WebsiteIconFetchError::notFound);
            },
            [&mirroring] { mirroring.request(); });

        MainThreadPauses pauses;
        eventLoopTurnFor(100);
        pauses.take();
        {
            WebsiteSettingsPage page(
                {store, settings, nullptr, nullptr, iconWork.get(), [&mirroring] { mirroring.request(); }},
                &usage);
            page.resize(940, 720);
            page.show();
            if (!eventLoopWaitFor([&] { return page.list()->model()->rowCount() == count; })) {
                state.SkipWithError("the rows were not listed");
                return;
            }
            eventLoopTurnFor(300);
            eventLoopWaitFor([&mirroring] { return mirroring.isIdle(); });
            showPause = std::max(showPause, pauses.take());

            auto* sheet = new WebsiteBulkImportSheet(
                store.websites(),
                [&page](const QList<RegisteredWebsite>& websites) {
                    return page.model().importWebsites(websites);
                },
                AppLanguage::japanese, &page);
            sheet->show();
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
        network.release(count + 16);
        iconWork.reset();
    }
    state.counters["show_pause_ms"] = showPause;
    state.counters["sheet_pause_ms"] = sheetPause;
    state.counters["paste_pause_ms"] = pastePause;
    state.counters["longest_pause_ms"] = std::max({showPause, sheetPause, pastePause});
}
BENCHMARK(BM_WebsitesPageAtHand)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
