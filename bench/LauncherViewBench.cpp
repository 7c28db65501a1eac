// What one keystroke costs the launcher's views: the field's edit reaches the model, the model
// searches (a fixed answer here, so only the views are measured), and the list re-fills its rows.

#include "BenchSupport.h"
#include "MemoryDefaults.h"

#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Platform/Linux/FileSystemSearchBackend.h"
#include "Platform/Linux/LinuxDesktopServices.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/QtTextClipboard.h"
#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11KeyEventPoster.h"
#include "Platform/Linux/X11RunningApplications.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

// Every query answers the same number of rows, with titles that change with the query.
class RowsSearch : public LauncherSearching {
public:
    explicit RowsSearch(int rows) : m_rows(rows) {}
    QList<SearchCandidate> localCandidates(const QString& query) override
    {
        QList<SearchCandidate> rows;
        for (int i = 0; i < m_rows; ++i) {
            SearchCandidate c;
            c.id = QStringLiteral("website:%1").arg(i);
            c.title = QStringLiteral("東京の天気 %1 %2").arg(query).arg(i);
            c.subtitle = QStringLiteral("weather.example.jp/%1").arg(i);
            c.kind = i % 2 ? CandidateKind::website : CandidateKind::workflow;
            c.tags = {QStringLiteral("天気"), QStringLiteral("毎日")};
            rows << c;
        }
        return rows;
    }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }

private:
    int m_rows;
};

void BM_KeystrokeRefillsTheList(benchmark::State& state)
{
    QTemporaryDir home;
    MemoryDefaults defaults;
    AppSettings settings(defaults);
    UsageStore usage(home.path());
    WorkflowStore workflows(home.path(), nullptr);
    ClipboardStore clipboard(settings, home.path());
    ActivityHistoryStore history(settings, home.path());
    DraftStore draft(home.path());
    // The desktop's side effects, without an X server: typing never reaches them.
    LinuxDesktopServices desktop;
    QtTextClipboard textClipboard;
    X11RunningApplications running(nullptr);
    QtAlertPresenter alerts;
    X11AccessibilityTrust trust(nullptr);
    X11KeyEventPoster keys(nullptr);
    DesktopEntryApplications applications;
    LauncherModel model(LauncherModel::Services{
        settings, usage, workflows, clipboard, history, draft, nullptr,
        std::make_shared<RowsSearch>(int(state.range(0))),
        LauncherServiceComposition::personal({desktop,
                                              textClipboard,
                                              defaults,
                                              running,
                                              alerts,
                                              trust,
                                              keys,
                                              applications,
                                              std::make_shared<FileSystemSearchBackend>(),
                                              {}}),
        systemClock(), nullptr, nullptr});
    LauncherView view(model, settings);
    view.show();
    LauncherSearchField* field = view.searchField();
    int typed = 0;
    for (auto _ : state) {
        // Type a letter, then take it back: two keystrokes per round.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &letter);
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &backspace);
        typed += 2;
    }
    state.counters["keystrokes"] = benchmark::Counter(typed, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeystrokeRefillsTheList)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
