// The bulk website import sheet with N pasted lines, at one and ten times its size:
//   BM_BulkImportSheetKey   one letter typed at the end of the text: the key event handled and what
//                           it posted answered (what typing waits for);
//   BM_BulkImportSheetPlan  the same letter until the plan of the text is shown (the pause in typing
//                           included), and the longest the window stopped answering meanwhile.
//   BM_BulkImportSheetRefusedPasteAndCopy  the wrong clipboard (4,000,000 characters, 78,649 lines
//                           with no address) pasted and every refused line copied (see below).
//   BM_BulkImportSheetCopyLeavesQtsPoolFree  the refused lines' copy until it is on the clipboard,
//                           and how long Qt's own pool was at work meanwhile (see below).

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"

#include "Services/WebsiteStore.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Shared/CopyableLinesView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace {

void bulkImportSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

void bulkImportSendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// A sheet over 100 registered websites with `lines` pasted lines, the cursor at their end.
struct BulkImportFixture {
    QTemporaryDir folder;
    std::unique_ptr<WebsiteStore> store;
    std::unique_ptr<WebsiteBulkImportSheet> sheet;

    explicit BulkImportFixture(int lines)
    {
        const QString path = folder.filePath(QStringLiteral("websites.json"));
        GeneratedStores::writeWebsites(path, GeneratedStores::websites(100));
        store = std::make_unique<WebsiteStore>(path);
        QString text;
        for (int i = 0; i < lines; ++i) {
            text += QStringLiteral("Site %1\thttps://site%1.example/page\n").arg(i);
        }
        sheet = std::make_unique<WebsiteBulkImportSheet>(
            store->websites(), WebsiteBulkImportSheet::OnImport(), AppLanguage::japanese);
        sheet->show();
        sheet->setText(text);
        sheet->editor()->moveCursor(QTextCursor::End);
        sheet->editor()->setFocus();
        bulkImportSettle();
    }

    void waitForPlan()
    {
        QEventLoop loop;
        QObject::connect(sheet.get(), &WebsiteBulkImportSheet::planShown, &loop, &QEventLoop::quit);
        if (!sheet->currentPlan()) {
            loop.exec();
        }
    }
};

void BM_BulkImportSheetKey(benchmark::State& state)
{
    BulkImportFixture fixture(int(state.range(0)));
    for (auto _ : state) {
        bulkImportSendKey(fixture.sheet->editor(), Qt::Key_X, QStringLiteral("x"));
        bulkImportSettle();
        state.PauseTiming();
        bulkImportSendKey(fixture.sheet->editor(), Qt::Key_Backspace, QString());
        bulkImportSettle();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_BulkImportSheetKey)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BulkImportSheetPlan(benchmark::State& state)
{
    BulkImportFixture fixture(int(state.range(0)));
    fixture.waitForPlan();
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
        bulkImportSendKey(fixture.sheet->editor(), Qt::Key_X, QStringLiteral("x"));
        fixture.waitForPlan();
        state.PauseTiming();
        bulkImportSendKey(fixture.sheet->editor(), Qt::Key_Backspace, QString());
        fixture.waitForPlan();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(state.range(0));
    state.counters["longest_stall_ms"] = longestStallMs;
}
BENCHMARK(BM_BulkImportSheetPlan)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The wrong clipboard pasted: 4,000,000 characters of lines with no address, every one refused.
QString bulkImportRefusedText()
{
    QString text;
    text.reserve(4'000'000);
    for (int n = 1;; ++n) {
        const QString line = QStringLiteral("議事録 %1: notes from the meeting, no address here\n").arg(n);
        if (text.size() + line.size() > 4'000'000) {
            return text;
        }
        text += line;
    }
}

// That text pasted with Ctrl+V (the clipboard the program's own) until its plan lists the refused
// lines, then every refused line selected and copied with Ctrl+C: the longest pause of the main
// thread in each (paste_pause_ms, copy_pause_ms), and the copy's key alone (copy_ms).
void BM_BulkImportSheetRefusedPasteAndCopy(benchmark::State& state)
{
    BulkImportFixture fixture(0);
    const QString text = bulkImportRefusedText();
    double pastePause = 0;
    double copyPause = 0;
    double copyMs = 0;
    qsizetype copied = 0;
    for (auto _ : state) {
        fixture.sheet->setText(QString());
        fixture.waitForPlan();
        QGuiApplication::clipboard()->setText(text);
        bulkImportSettle();
        MainThreadPauses pauses;
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(fixture.sheet->editor(), &paste);
        eventLoopWaitFor([&fixture] { return fixture.sheet->refusedList()->isVisible(); });
        eventLoopTurnFor(300);
        pastePause = std::max(pastePause, pauses.take());
        CopyableLinesView* list = fixture.sheet->refusedList();
        list->setFocus();
        list->selectAll();
        eventLoopTurnFor(50);
        pauses.take();
        QElapsedTimer key;
        key.start();
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(list, &copy);
        copyMs = std::max(copyMs, double(key.nsecsElapsed()) / 1e6);
        eventLoopTurnFor(300);
        copyPause = std::max(copyPause, pauses.take());
        copied = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).count('\n') + 1;
    }
    state.counters["refused_lines"] = double(copied);
    state.counters["paste_pause_ms"] = pastePause;
    state.counters["copy_pause_ms"] = copyPause;
    state.counters["copy_ms"] = copyMs;
}
BENCHMARK(BM_BulkImportSheetRefusedPasteAndCopy)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The refused lines of the wrong clipboard selected and copied (Ctrl+C), until they are on the
// clipboard; counter qt_pool_busy_ms, how long meanwhile Qt's own pool (QThreadPool::globalInstance(),
// where its raster engine puts the pieces of large fills and waits for them) had a thread at work.
// The lines are made on a pool of the list's own, so Qt's stays free for painting.
void BM_BulkImportSheetCopyLeavesQtsPoolFree(benchmark::State& state)
{
    BulkImportFixture fixture(0);
    const QString text = bulkImportRefusedText();
    QGuiApplication::clipboard()->setText(text);
    bulkImportSettle();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(fixture.sheet->editor(), &paste);
    // Every line is refused: the list holds them all once the plan is shown.
    CopyableLinesView* list = fixture.sheet->refusedList();
    const int refused = int(text.count(QLatin1Char('\n')));
    eventLoopWaitFor([list, refused] { return list->isVisible() && list->model()->rowCount() == refused; });
    eventLoopTurnFor(50);
    list->setFocus();
    list->selectAll();
    eventLoopTurnFor(50);
    const auto copied = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->data(QStringLiteral("text/plain")).size() > 1000;
    };
    double busyMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        bulkImportSettle();
        state.ResumeTiming();
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(list, &copy);
        QElapsedTimer since;
        since.start();
        double busy = 0;
        double last = 0;
        bool wasBusy = false;
        while (!copied() && since.elapsed() < 60000) {
            const double now = double(since.nsecsElapsed()) / 1e6;
            busy += wasBusy ? now - last : 0;
            last = now;
            wasBusy = QThreadPool::globalInstance()->activeThreadCount() > 0;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        busyMs = std::max(busyMs, busy);
    }
    state.counters["qt_pool_busy_ms"] = busyMs;
    state.counters["copied_lines"] =
        double(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).count('\n') + 1);
}
BENCHMARK(BM_BulkImportSheetCopyLeavesQtsPoolFree)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
