// A long text pasted into the launcher panel, as a user pastes it, and the key typed after it: the
// program's own composition (the search field, the model, every search source and the result
// list) over a desktop of 2,000 applications, 1,000 websites and 200 commands, its panel shown on
// the X server of $DISPLAY (run it under xvfb-run).
//   BM_PanelPaste/chars/script  Ctrl+V of a text of `chars` characters into the empty field until
//                               the panel shows the rows of that text, then Backspace until the rows
//                               of the shortened text show, then a letter until the rows of that.
// Scripts: 0 Latin, 1 Latin, kana and kanji mixed (with the words of a reminder and an event, so
// that their dates are looked for), 2 kana alone (read as romaji too).
// Counters, in ms, the slowest of the iterations: paste_ms and key_ms (the slower of the two keys),
// each from the key handed to the event loop until its rows are in the list and drawn; the longest
// pause of the main thread (a timer due on every turn of the event loop measures the gaps between
// turns) during the paste and during the keys, and the longest of both.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"

#include "App/AppComposition.h"
#include "App/AppStores.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "Core/QuorlinPaths.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int panelPasteApplications = 2000;

QString panelPasteText(qsizetype length, int script)
{
    static const char* const pieces[] = {"pasted words from a long letter ",
                                         "貼り付けた文章と明日の予定 todo 東京 ",
                                         "はりつけたぶんしょうをよみます "};
    const QString piece = QString::fromUtf8(pieces[script]);
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length) {
        text += piece;
    }
    text.truncate(length);
    return text;
}

// The program as the user runs it, with its data in a folder of its own.
struct PanelPasteProgram {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;

    PanelPasteProgram()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        GeneratedStores::writeDesktop(home.path() + "/data", panelPasteApplications);
        const QString data = QuorlinPaths::applicationSupportDirectory();
        GeneratedStores::writeWebsites(QDir(data).filePath(QStringLiteral("websites.json")),
                                       GeneratedStores::websites(1000));
        GeneratedStores::writeCommands(data, 200);
        environment = LinuxAppEnvironment::make();
        composition = std::make_unique<AppComposition>(environment);
        composition->searchCoordinator().refreshApplications();
        eventLoopWaitFor([this] {
            return composition->searchCoordinator().applications().size() >= panelPasteApplications;
        });
        composition->launcherPanel().show();
        // A user's history: the rows of a few queries each used before, so that the learned
        // bonus is looked up for them under the pasted text too.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QString& typed :
             {QStringLiteral("pasted"), QStringLiteral("貼り付け"), QStringLiteral("tool 1")}) {
            composition->launcherModel().setQuery(typed);
            composition->launcherModel().refresh();
            for (const SearchCandidate& row : composition->launcherModel().presentedResults()) {
                composition->stores().usage->record(row.id, typed, now);
            }
        }
        composition->launcherModel().clearQuery();
        QCoreApplication::processEvents();
    }
    LauncherSearchField& field() const { return *composition->launcherPanel().view()->searchField(); }
    LauncherModel& model() const { return composition->launcherModel(); }
};

// Hands a key to the event loop, as the window system does, and turns the loop until the model
// has presented the rows of `expected` (the field's text after the key) and the panel is drawn.
// The milliseconds it took, or a negative number after a minute.
double panelPasteKey(PanelPasteProgram& program, int key, Qt::KeyboardModifiers modifiers,
                     const QString& text, const QString& expected)
{
    LauncherModel& model = program.model();
    bool presented = false;
    const QMetaObject::Connection watch = QObject::connect(
        &model, &LauncherModel::presentedResultsChanged, &model,
        [&model, &presented, &expected] { presented = presented || model.query() == expected; });
    const auto started = std::chrono::steady_clock::now();
    QCoreApplication::postEvent(&program.field(), new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(&program.field(), new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
    const bool done = eventLoopWaitFor([&presented] { return presented; });
    // The rows drawn: the list's and the field's repaints are posted by then.
    QCoreApplication::processEvents();
    const double ms = BenchSupport::msSince(started);
    QObject::disconnect(watch);
    return done ? ms : -1;
}

std::unique_ptr<PanelPasteProgram> panelPasteRunning;

void BM_PanelPaste(benchmark::State& state)
{
    if (!panelPasteRunning) {
        panelPasteRunning = std::make_unique<PanelPasteProgram>();
    }
    PanelPasteProgram& program = *panelPasteRunning;
    const QString text = panelPasteText(state.range(0), int(state.range(1)));
    double pasteMs = 0;
    double keyMs = 0;
    double pastePause = 0;
    double keyPause = 0;
    for (auto _ : state) {
        program.model().clearQuery();
        program.field().setModelText(QString());
        QGuiApplication::clipboard()->setText(text);
        QCoreApplication::processEvents();
        if (program.model().query() != QString() || !program.field().toPlainText().isEmpty()) {
            state.SkipWithError("the field was not emptied");
            return;
        }
        MainThreadPauses pauses;
        const double paste = panelPasteKey(program, Qt::Key_V, Qt::ControlModifier, QString(), text);
        pastePause = std::max(pastePause, pauses.take());
        const double erase =
            panelPasteKey(program, Qt::Key_Backspace, Qt::NoModifier, QString(), text.chopped(1));
        const double letter =
            panelPasteKey(program, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), text.chopped(1) + u'a');
        keyPause = std::max(keyPause, pauses.take());
        if (paste < 0 || erase < 0 || letter < 0) {
            state.SkipWithError("the rows of the pasted text did not show");
            return;
        }
        pasteMs = std::max(pasteMs, paste);
        keyMs = std::max({keyMs, erase, letter});
    }
    program.model().clearQuery();
    state.counters["paste_ms"] = pasteMs;
    state.counters["key_ms"] = keyMs;
    state.counters["paste_pause_ms"] = pastePause;
    state.counters["key_pause_ms"] = keyPause;
    state.counters["longest_pause_ms"] = std::max(pastePause, keyPause);
}
BENCHMARK(BM_PanelPaste)
    ->ArgsProduct({{3, 12500, 50000, 100000}, {0, 1, 2}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "PanelPasteBench draws the panel on an X server: run it under xvfb-run.\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const int status = BenchSupport::runBenchmarks(argc, argv);
    panelPasteRunning.reset();
    return status;
}
