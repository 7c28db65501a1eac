// The settings pages with many items, each at one and ten times its size (the window frozen
// meanwhile, so these are what a user waits for):
//   BM_HotkeysSheetOpens      the shortcut library sheet shown over N mirrored websites;
//   BM_WebsitesPageOpens      the websites page shown over N websites;
//   BM_WebsitesPageSearchKey  one letter typed into its search field and taken back;
//   BM_WebsitesPageSelect     another website chosen in its list;
//   BM_CommandsPageOpens      the command builder (its list of commands) shown over N commands;
//   BM_CommandsPageSearchKey  one letter typed into the command list's search and taken back.
//   BM_BulkImportSheetKey     one letter typed at the end of N pasted lines in the bulk website
//                             import sheet: the key event handled and what it posted answered.
//   BM_BulkImportSheetPlan    the same letter until the plan of the text is shown (the pause in
//                             typing included), and the longest the window stopped answering.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MemoryDefaults.h"

#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// One letter typed into a search field and taken back, each answered in full.
void typeAndTakeBack(benchmark::State& state, QLineEdit* field)
{
    for (auto _ : state) {
        field->setText(QStringLiteral("c"));
        settle();
        field->clear();
        settle();
    }
}

void BM_HotkeysSheetOpens(benchmark::State& state)
{
    QTemporaryDir folder;
    GeneratedStores::writeMirroredLibrary(folder.path(), int(state.range(0)));
    WorkflowShortcutLibraryStore library(folder.path());
    ShortcutLibraryEditorSheet::Environment environment;
    environment.scanApplications = [] { return QList<IndexedApplication>(); };
    for (auto _ : state) {
        ShortcutLibraryEditorSheet sheet(library, environment, std::nullopt, false, AppLanguage::japanese);
        sheet.resize(1000, 640);
        sheet.show();
        settle();
    }
    state.counters["sites"] = double(library.profiles().size());
}
BENCHMARK(BM_HotkeysSheetOpens)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

struct Websites {
    QTemporaryDir folder;
    MemoryDefaults defaults;
    AppSettings settings{defaults};
    std::unique_ptr<WebsiteStore> store;
    WorkflowStore workflows{folder.path()};
    ApplicationAliasStore applications{folder.path()};
    UsageStore usage{folder.path()};

    explicit Websites(int size)
    {
        const QString path = folder.filePath(QStringLiteral("websites.json"));
        GeneratedStores::writeWebsites(path, GeneratedStores::websites(size));
        store = std::make_unique<WebsiteStore>(path);
    }
    std::unique_ptr<WebsiteSettingsPage> page()
    {
        auto made = std::make_unique<WebsiteSettingsPage>(
            WebsiteSettingsModel::Inputs{*store, settings, &workflows, &applications, nullptr, {}}, &usage);
        made->resize(980, 700);
        made->show();
        settle();
        return made;
    }
};

void BM_WebsitesPageOpens(benchmark::State& state)
{
    Websites websites(int(state.range(0)));
    for (auto _ : state) {
        websites.page();
    }
}
BENCHMARK(BM_WebsitesPageOpens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WebsitesPageSearchKey(benchmark::State& state)
{
    Websites websites(int(state.range(0)));
    auto page = websites.page();
    typeAndTakeBack(state, page->searchField());
}
BENCHMARK(BM_WebsitesPageSearchKey)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WebsitesPageSelect(benchmark::State& state)
{
    Websites websites(int(state.range(0)));
    auto page = websites.page();
    const QList<RegisteredWebsite>& sites = websites.store->websites();
    int n = 0;
    for (auto _ : state) {
        page->model().select(sites.at(n++ % 20).id);
        settle();
    }
}
BENCHMARK(BM_WebsitesPageSelect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

struct Commands {
    QTemporaryDir folder;
    MemoryDefaults defaults;
    std::unique_ptr<WorkflowStore> store;
    UsageStore usage{folder.path()};

    explicit Commands(int size)
    {
        GeneratedStores::writeCommands(folder.path(), size);
        store = std::make_unique<WorkflowStore>(folder.path());
    }
    std::unique_ptr<WorkflowBuilderView> view()
    {
        WorkflowBuilderView::Services services(*store);
        services.usage = &usage;
        services.defaults = &defaults;
        auto made = std::make_unique<WorkflowBuilderView>(std::move(services));
        made->resize(1100, 700);
        made->show();
        settle();
        return made;
    }
};

void BM_CommandsPageOpens(benchmark::State& state)
{
    Commands commands(int(state.range(0)));
    for (auto _ : state) {
        commands.view();
    }
    state.counters["commands"] = double(commands.store->workflows().size());
}
BENCHMARK(BM_CommandsPageOpens)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CommandsPageSearchKey(benchmark::State& state)
{
    Commands commands(int(state.range(0)));
    auto view = commands.view();
    typeAndTakeBack(state, view->listPane().searchField());
}
BENCHMARK(BM_CommandsPageSearchKey)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void BM_BulkImportSheetKey(benchmark::State& state)
{
    Websites websites(100);
    QString text;
    for (int i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("Site %1\thttps://site%1.example/page\n").arg(i);
    }
    WebsiteBulkImportSheet sheet(websites.store->websites(), {}, AppLanguage::japanese);
    sheet.show();
    sheet.setText(text);
    sheet.editor()->moveCursor(QTextCursor::End);
    sheet.editor()->setFocus();
    settle();
    for (auto _ : state) {
        sendKey(sheet.editor(), Qt::Key_X, QStringLiteral("x"));
        settle();
        state.PauseTiming();
        sendKey(sheet.editor(), Qt::Key_Backspace, QString());
        settle();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_BulkImportSheetKey)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BulkImportSheetPlan(benchmark::State& state)
{
    Websites websites(100);
    QString text;
    for (int i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("Site %1\thttps://site%1.example/page\n").arg(i);
    }
    WebsiteBulkImportSheet sheet(websites.store->websites(), {}, AppLanguage::japanese);
    sheet.show();
    sheet.setText(text);
    sheet.editor()->moveCursor(QTextCursor::End);
    const auto waitForPlan = [&sheet] {
        QEventLoop loop;
        QObject::connect(&sheet, &WebsiteBulkImportSheet::planShown, &loop, &QEventLoop::quit);
        if (!sheet.currentPlan()) {
            loop.exec();
        }
    };
    waitForPlan();
    // The longest the window's thread went without answering a timer meanwhile.
    QElapsedTimer sinceTick;
    double longestStallMs = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    sinceTick.start();
    ticks.start();
    for (auto _ : state) {
        sendKey(sheet.editor(), Qt::Key_X, QStringLiteral("x"));
        waitForPlan();
        state.PauseTiming();
        sendKey(sheet.editor(), Qt::Key_Backspace, QString());
        waitForPlan();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(state.range(0));
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(BM_BulkImportSheetPlan)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
