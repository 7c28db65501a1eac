// Five megabytes of text pasted into each kind of field, as a user pastes it (Ctrl+V):
//   BM_PasteHuge       the paste handled and the field drawn once (what the user waits for);
//   BM_KeyAfterPaste   one letter typed at the end of what the field kept, and the field drawn;
//   BM_HugeRowLayout   a launcher row laid out for a query of that size (the web search row);
//   BM_ReviewOneLine   the import review dialog built and drawn for a one-line description of
//                      about a megabyte.
//   BM_PasteKeyWhileTheOwnerIsSlow  Ctrl+V of another program's text whose owner hands it over
//                      after 200 ms: the key handled (what the window waits for: a field that waited
//                      for the owner would take the 200 ms); counter landed_ms, until the text is in.
//   BM_PasteBesideWaitingReads/waiting  `waiting` line edits each reading from a silent owner
//                      (middle clicks; the reads wait for the owner's 3 s deadline), then Ctrl+V in
//                      another line edit from an owner that answers at once: the key until its text
//                      is in. Each read has a worker of its own from a pool of four, so three
//                      waiting reads hold up no other; a fourth takes the last worker, and the paste
//                      waits for the first silent read's deadline.
//   BM_LongPasteFirstTurn/kind  the Ctrl+V key of a long text of the program's own into a
//                      multi-line field, handled (the first piece goes in with it, the rest at the
//                      next turns): 0 25,000 lines of 40 characters, 1 300 lines of 3,000.
// The fields: 0 a line edit (every one-line field), 1 a sheet's title, 2 the launcher's field,
// 3 a multi-line field, 4 the builder's step text.

#include "BenchSupport.h"

#include "Core/Workflow/WorkflowValidator.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Launcher/CandidateRow.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString& pasteBenchText()
{
    static const QString text = [] {
        QString huge;
        huge.reserve(5'000'000);
        while (huge.size() < 5'000'000) {
            huge += QStringLiteral("pasted words 貼り付けた文章 ");
        }
        return huge;
    }();
    return text;
}

std::unique_ptr<QWidget> pasteBenchField(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<QLineEdit>();
    case 1:
        return std::make_unique<SheetTitleField>();
    case 2:
        return std::make_unique<LauncherSearchField>();
    case 3:
        return std::make_unique<SafePasteTextEdit>();
    default: {
        auto step = std::make_unique<SafePasteTextEdit>();
        step->setMaximumLength(WorkflowValidator::maximumTemplateLength, true);
        return step;
    }
    }
}

void pasteBenchKey(QWidget* field, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(field, &release);
}

void pasteBenchClear(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->clear();
    } else {
        static_cast<QPlainTextEdit*>(field)->clear();
    }
    QCoreApplication::processEvents();
}

void BM_PasteHuge(benchmark::State& state)
{
    std::unique_ptr<QWidget> field = pasteBenchField(int(state.range(0)));
    field->resize(600, 120);
    field->show();
    QGuiApplication::clipboard()->setText(pasteBenchText());
    for (auto _ : state) {
        pasteBenchKey(field.get(), Qt::Key_V, Qt::ControlModifier, QString());
        field->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        pasteBenchClear(field.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteHuge)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_KeyAfterPaste(benchmark::State& state)
{
    std::unique_ptr<QWidget> field = pasteBenchField(int(state.range(0)));
    field->resize(600, 120);
    field->show();
    QGuiApplication::clipboard()->setText(pasteBenchText());
    pasteBenchKey(field.get(), Qt::Key_V, Qt::ControlModifier, QString());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        pasteBenchKey(field.get(), Qt::Key_Backspace, Qt::NoModifier, QString());
        field->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_KeyAfterPaste)->DenseRange(0, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HugeRowLayout(benchmark::State& state)
{
    const QString title = QStringLiteral("「") + pasteBenchText() + QStringLiteral("」をGoogleで検索");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CandidateRow::layOut(title, {}, pasteBenchText(), false, 700));
    }
}
BENCHMARK(BM_HugeRowLayout)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReviewOneLine(benchmark::State& state)
{
    const QString fullText = QStringLiteral("名前: Huge\n説明:\n  ") + pasteBenchText().left(1'000'000);
    for (auto _ : state) {
        std::unique_ptr<QWidget> dialog(
            CommandFileTransfer::makeReviewDialog(nullptr, AppLanguage::japanese, "?", "summary", fullText));
        dialog->show();
        dialog->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReviewOneLine)->UseRealTime()->Unit(benchmark::kMillisecond);

// Another program's clipboard, read on a worker: the clipboard's owner hands its text over
// `answerMs` after the key that asked, the selection's never answers (its reads end at the
// deadline, 3 s after their key, or once let go).
class PasteBenchReader : public ClipboardTextReader {
public:
    static constexpr int kDeadlineMs = 3000;

    explicit PasteBenchReader(QString text, int answerMs) : m_text(std::move(text)), m_answerMs(answerMs) {}
    Read read(Selection selection) override
    {
        Request request;
        request.selection = selection;
        request.askedAt.start();
        return readRequested(request);
    }
    Read readRequested(const Request& request) override
    {
        const bool silent = request.selection == Selection::primary;
        const int answerMs = silent ? kDeadlineMs : m_answerMs;
        while (request.askedAt.elapsed() < answerMs) {
            if (request.abandoned && request.abandoned->load()) {
                return {Outcome::noAnswer, {}};
            }
            QThread::msleep(1);
        }
        return silent ? Read{Outcome::noAnswer, {}} : Read{Outcome::text, m_text};
    }

private:
    const QString m_text;
    const int m_answerMs;
};

// Handles events until `done`, or for `limitMs`.
bool pasteBenchWaitFor(const std::function<bool()>& done, int limitMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

QString pasteBenchFieldText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        return line->text();
    }
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void BM_PasteKeyWhileTheOwnerIsSlow(benchmark::State& state)
{
    const QString pasted = QStringLiteral("pasted words 貼り付けた文章");
    TextPaste::setClipboardReader(std::make_shared<PasteBenchReader>(pasted, 200));
    std::unique_ptr<QWidget> field = pasteBenchField(int(state.range(0)));
    field->resize(600, 120);
    field->show();
    QCoreApplication::processEvents();
    double landedMs = 0;
    for (auto _ : state) {
        QElapsedTimer key;
        key.start();
        pasteBenchKey(field.get(), Qt::Key_V, Qt::ControlModifier, QString());
        state.PauseTiming();
        if (!pasteBenchWaitFor([&] { return pasteBenchFieldText(field.get()).endsWith(pasted); })) {
            state.SkipWithError("the text never came");
            break;
        }
        landedMs = std::max(landedMs, double(key.nsecsElapsed()) / 1e6);
        pasteBenchClear(field.get());
        state.ResumeTiming();
    }
    state.counters["landed_ms"] = landedMs;
    field.reset();
    TextPaste::setClipboardReader(nullptr);
}
BENCHMARK(BM_PasteKeyWhileTheOwnerIsSlow)
    ->DenseRange(0, 4)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PasteBesideWaitingReads(benchmark::State& state)
{
    const QString pasted = QStringLiteral("answered");
    TextPaste::setClipboardReader(std::make_shared<PasteBenchReader>(pasted, 0));
    // One window: the field keeps the keyboard, which a waiting read's field never takes (a change
    // of focus would let its read go).
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QLineEdit>> waiting;
        for (int n = 0; n < state.range(0); ++n) {
            waiting.push_back(std::make_unique<QLineEdit>(&window));
            waiting.back()->setFocusPolicy(Qt::NoFocus);
            waiting.back()->show();
            TextPaste::pasteInto(*waiting.back(), ClipboardTextReader::Selection::primary);
        }
        field->clear();
        QCoreApplication::processEvents();
        // The silent reads have their workers by now.
        QThread::msleep(20);
        state.ResumeTiming();
        pasteBenchKey(field, Qt::Key_V, Qt::ControlModifier, QString());
        if (!pasteBenchWaitFor([field, &pasted] { return field->text() == pasted; })) {
            state.SkipWithError("the text never came");
            break;
        }
        state.PauseTiming();
        // Let go: their workers are free within a few milliseconds.
        waiting.clear();
        QThread::msleep(20);
        state.ResumeTiming();
    }
    TextPaste::setClipboardReader(nullptr);
}
BENCHMARK(BM_PasteBesideWaitingReads)
    ->Arg(0)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

QString pasteBenchLines(int kind)
{
    const qsizetype count = kind == 0 ? 25'000 : 300;
    const qsizetype length = kind == 0 ? 40 : 3000;
    QString lines;
    lines.reserve(count * (length + 1));
    for (qsizetype n = 0; n < count; ++n) {
        QString line = QStringLiteral("line %1 ").arg(n);
        line += QString(length - line.size(), QLatin1Char('w'));
        lines += line + QLatin1Char('\n');
    }
    return lines;
}

void BM_LongPasteFirstTurn(benchmark::State& state)
{
    SafePasteTextEdit field;
    field.setMaximumLength(4'000'000);
    field.resize(600, 300);
    field.show();
    QGuiApplication::clipboard()->setText(pasteBenchLines(int(state.range(0))));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        pasteBenchKey(&field, Qt::Key_V, Qt::ControlModifier, QString());
        state.PauseTiming();
        field.finishPaste();
        pasteBenchClear(&field);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongPasteFirstTurn)->DenseRange(0, 1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TextPaste::installApplicationWide();
    return BenchSupport::runBenchmarks(argc, argv);
}
