// Five megabytes of text pasted into each kind of field, as a user pastes it (Ctrl+V):
//   BM_PasteHuge       the paste handled and the field drawn once (what the user waits for);
//   BM_KeyAfterPaste   one letter typed at the end of what the field kept, and the field drawn;
//   BM_HugeRowLayout   a launcher row laid out for a query of that size (the web search row);
//   BM_ReviewOneLine   the import review dialog built and drawn for a one-line description of
//                      about a megabyte.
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
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TextPaste::installApplicationWide();
    return BenchSupport::runBenchmarks(argc, argv);
}
