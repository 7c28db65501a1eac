// A long text pasted into the launcher panel from another program's clipboard, and the keys typed
// after it, as a user does it: the program's own composition over a data folder of a user (2,000
// applications, N websites with valid addresses and one tag each, aliases on three in four in
// every form users give them (bench/GeneratedStores.h), 200 commands, a dock holding applications
// and websites, a history of uses), its panel shown on an X server of its own (Xvfb, with
// openbox). xclip, run as a program of its own, owns the clipboard; Ctrl+V, BackSpace, "a" and
// "b" are pressed through XTest.
//   BM_PanelPaste/sites/chars/script  Ctrl+V of a text of `chars` characters into the empty field
//                                     until the panel shows the rows of that text, then the next
//                                     three keys, each until the panel shows the rows of the text
//                                     after it: BackSpace, "a", "b".
// Scripts: 0 Latin, 1 Latin, kana and kanji mixed (with the words of a reminder and an event, so
// that their dates are looked for), 2 kana alone (read as romaji too), 3 one word of letters and
// digits with nowhere to break a line (a token, encoded data; no site's alias is in it).
// Counters, in ms, the slowest of the iterations: paste_pause_ms, backspace_pause_ms, a_pause_ms,
// b_pause_ms, the longest pause of the main thread during each step (a timer due every millisecond
// measures the gaps between its turns), keys_pause_ms the longest of the three keys', and paste_ms /
// key_ms, from the key pressed until the rows of the text are in the list and drawn.
// Each run checks that what it times ran: the website source keyed every site, the tags match as
// the user types them, and the rows of the pasted text hold websites of the source (an alias in
// the text); a run where they do not fails.

#include "BenchSupport.h"
#include "GeneratedStores.h"
#include "MainThreadPauses.h"
#include "PrivateDesktop.h"

#include "App/AppComposition.h"
#include "App/AppStores.h"
#include "App/LauncherPanelController.h"
#include "App/LinuxAppEnvironment.h"
#include "Core/CandidateIdentifier.h"
#include "Core/QuorlinPaths.h"
#include "Models/AppSettings.h"
#include "Platform/UserDefaults.h"
#include "Services/Dock/DockStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Xlib's event names would shadow Qt's.
#undef KeyPress
#undef KeyRelease

namespace {

constexpr int panelPasteApplications = 2000;
constexpr int panelPasteTimeoutMs = 120000;

const char* const panelPasteTags[] = {"work", "news", "daily", "仕事", "資料", "travel", "shopping"};

QString panelPasteText(qsizetype length, int script)
{
    static const char* const pieces[] = {
        "pasted words from a long letter ", "貼り付けた文章と明日の予定 todo 東京 ",
        "はりつけたぶんしょうをよみます ", "QmFzZTY0IGVuY29kZWQgZGF0YQ0123456789"};
    const QString piece = QString::fromUtf8(pieces[script]);
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length) {
        text += piece;
    }
    text.truncate(length);
    return text;
}

// Sites as a user registers them: addresses that open, one tag each, aliases on three in four
// (some of them words the pasted texts hold).
QList<RegisteredWebsite> panelPasteSites(int count)
{
    QList<RegisteredWebsite> sites = GeneratedStores::websites(count);
    for (int n = 0; n < count; ++n) {
        RegisteredWebsite& site = sites[n];
        site.urlString = QStringLiteral("https://site-%1.example.com/page/%1").arg(n);
        site.tags = {QString::fromUtf8(panelPasteTags[n % 7])};
    }
    return sites;
}

// Waits as long as a step may take at 50,000 sites and 100,000 characters.
bool panelPasteWaitFor(const std::function<bool()>& done)
{
    return eventLoopWaitFor(done, panelPasteTimeoutMs);
}

// When the launcher view (or a widget inside it) was first painted after `arm`.
class PanelPastePaintWatch : public QObject {
public:
    explicit PanelPastePaintWatch(QWidget* view) : m_view(view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PanelPastePaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    void arm() { m_armed = true; }
    const std::optional<std::chrono::steady_clock::time_point>& paintedAt() const { return m_paintedAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_armed && !m_paintedAt && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_view || m_view->isAncestorOf(widget)) {
                m_paintedAt = std::chrono::steady_clock::now();
            }
        }
        return false;
    }

private:
    QWidget* m_view;
    bool m_armed = false;
    std::optional<std::chrono::steady_clock::time_point> m_paintedAt;
};

// Keys as the user presses them: through XTest, to the window that has the keyboard.
class PanelPasteKeys {
public:
    PanelPasteKeys() : m_display(XOpenDisplay(nullptr)) {}
    ~PanelPasteKeys() { XCloseDisplay(m_display); }
    bool isOpen() const { return m_display != nullptr; }

    void press(KeySym symbol, KeySym modifier = NoSymbol)
    {
        const KeyCode modifierCode = modifier == NoSymbol ? 0 : XKeysymToKeycode(m_display, modifier);
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        if (modifierCode) {
            XTestFakeKeyEvent(m_display, modifierCode, True, CurrentTime);
        }
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (modifierCode) {
            XTestFakeKeyEvent(m_display, modifierCode, False, CurrentTime);
        }
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// Another program holding the clipboard: xclip (installed by scripts/setup) owns it with the text
// until it ends.
class PanelPasteClipboardOwner {
public:
    ~PanelPasteClipboardOwner() { stop(); }

    bool own(const QString& text)
    {
        stop();
        m_owner.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-i"});
        if (!m_owner.waitForStarted(5000)) {
            return false;
        }
        m_owner.write(text.toUtf8());
        m_owner.closeWriteChannel();
        // Owned once another program reads the text back.
        QProcess reader;
        for (int tries = 0; tries < 100; ++tries) {
            reader.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
            if (reader.waitForFinished(10000) && reader.exitCode() == 0 &&
                QString::fromUtf8(reader.readAllStandardOutput()) == text) {
                return true;
            }
            m_owner.waitForReadyRead(50);
        }
        return false;
    }

private:
    void stop()
    {
        if (m_owner.state() != QProcess::NotRunning) {
            m_owner.terminate();
            m_owner.waitForFinished(5000);
        }
    }

    QProcess m_owner;
};

// The program as the user runs it, with its data in a folder of its own.
struct PanelPasteProgram {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;
    QSet<QString> siteIDs;
    int sites = 0;
    QString failure; // what did not come up as a user's program does

    explicit PanelPasteProgram(int siteCount) : sites(siteCount)
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        GeneratedStores::writeDesktop(home.path() + "/data", panelPasteApplications);
        const QString data = QuorlinPaths::applicationSupportDirectory();
        const QList<RegisteredWebsite> generated = panelPasteSites(siteCount);
        GeneratedStores::writeWebsites(QDir(data).filePath(QStringLiteral("websites.json")), generated);
        GeneratedStores::writeCommands(data, 200);
        QStringList docked;
        for (int n = 0; n < siteCount; ++n) {
            siteIDs.insert(CandidateIdentifier::website(generated[n].id));
            if (n % (siteCount / 4) == 0) {
                docked << CandidateIdentifier::website(generated[n].id);
                docked << QStringLiteral("app:tool%1.desktop").arg(n % panelPasteApplications);
            }
        }
        DockStore(data).apply(DockMode::manual, 5, docked);
        environment = LinuxAppEnvironment::make();
        // A set-up program: no first-run tutorial over the panel.
        environment.defaults->setObject(AppSettings::initialSetupCompletedKey, true);
        composition = std::make_unique<AppComposition>(environment);
        SearchCoordinator& search = composition->searchCoordinator();
        search.refreshApplications();
        if (!panelPasteWaitFor(
                [&search] { return search.applications().size() >= panelPasteApplications; })) {
            failure = QStringLiteral("the applications were not indexed");
            return;
        }
        // What the timed steps go through: every site keyed by the website source, and its tags
        // matched as typed (every site tagged "work"; some aliases match the letters too). The
        // sites are read and keyed on workers after the start: they are waited for.
        WebsiteStore& websites = *composition->stores().websites;
        panelPasteWaitFor([&websites, &search, siteCount] {
            return websites.isLoaded() &&
                   search.websiteCandidates(QStringLiteral("example")).size() == siteCount;
        });
        const qsizetype keyed = search.websiteCandidates(QStringLiteral("example")).size();
        const qsizetype tagged = search.websiteCandidates(QStringLiteral("wor")).size();
        if (keyed != siteCount || tagged < (siteCount + 6) / 7) {
            failure = QStringLiteral("the website source keyed %1 of %2 sites and matched %3 by their tag")
                          .arg(keyed)
                          .arg(siteCount)
                          .arg(tagged);
            return;
        }
        // A user's history: the rows of a few queries each used before, so that the learned
        // bonus is looked up for them under the pasted text too.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const QString& typed : {QStringLiteral("pasted"), QStringLiteral("貼り付け"),
                                     QStringLiteral("tool 1"), QStringLiteral("todo")}) {
            composition->launcherModel().setQuery(typed);
            composition->launcherModel().refresh();
            for (const SearchCandidate& row : composition->launcherModel().presentedResults()) {
                composition->stores().usage->record(row.id, typed, now);
            }
        }
        composition->launcherModel().clearQuery();
        LauncherPanelController& panel = composition->launcherPanel();
        panel.show();
        if (!panelPasteWaitFor([this] { return field().hasFocus() && field().window()->isActiveWindow(); })) {
            failure = QStringLiteral("the panel did not take the keyboard");
        }
    }
    ~PanelPasteProgram()
    {
        composition.reset();
        QCoreApplication::processEvents();
    }
    LauncherSearchField& field() const { return *composition->launcherPanel().view()->searchField(); }
    LauncherModel& model() const { return composition->launcherModel(); }
    QWidget& view() const { return *composition->launcherPanel().view(); }

    // Whether the rows shown hold websites of the source.
    bool showsSites() const
    {
        const QList<SearchCandidate>& rows = model().presentedResults();
        return std::any_of(rows.cbegin(), rows.cend(), [this](const SearchCandidate& row) {
            return row.kind == CandidateKind::website && siteIDs.contains(row.id);
        });
    }
};

struct PanelPasteStep {
    double ms = -1; // from the key to its rows drawn; negative when they did not show
    double pause = 0;
};

// Presses a key through the X server and turns the event loop until the model has presented the
// rows of `expected` (the field's text after the key) and the panel has been drawn after them.
PanelPasteStep panelPasteKey(PanelPasteProgram& program, PanelPasteKeys& keys, KeySym key, KeySym modifier,
                             const QString& expected)
{
    LauncherModel& model = program.model();
    PanelPastePaintWatch paint(&program.view());
    const QMetaObject::Connection watch =
        QObject::connect(&model, &LauncherModel::presentedResultsChanged, &model, [&] {
            if (model.query() == expected) {
                paint.arm();
            }
        });
    // A timer due every millisecond, sleeping between, measures the gaps between the loop's turns.
    MainThreadPauses pauses;
    const auto started = std::chrono::steady_clock::now();
    keys.press(key, modifier);
    PanelPasteStep step;
    if (panelPasteWaitFor([&paint] { return paint.paintedAt().has_value(); })) {
        step.ms = std::chrono::duration<double, std::milli>(*paint.paintedAt() - started).count();
    }
    step.pause = pauses.take();
    QObject::disconnect(watch);
    return step;
}

struct PanelPasteRun {
    std::unique_ptr<BenchDesktop::PrivateDesktop> desktop;
    std::unique_ptr<PanelPasteProgram> program;
    std::unique_ptr<PanelPasteKeys> keys;
    std::unique_ptr<PanelPasteClipboardOwner> clipboard;
};
PanelPasteRun panelPasteRun;

void BM_PanelPaste(benchmark::State& state)
{
    const int sites = int(state.range(0));
    if (!panelPasteRun.program || panelPasteRun.program->sites != sites) {
        panelPasteRun.program.reset();
        panelPasteRun.program = std::make_unique<PanelPasteProgram>(sites);
    }
    PanelPasteProgram& program = *panelPasteRun.program;
    if (!program.failure.isEmpty()) {
        state.SkipWithError(program.failure.toStdString().c_str());
        return;
    }
    const QString text = panelPasteText(state.range(1), int(state.range(2)));
    if (!panelPasteRun.clipboard->own(text)) {
        state.SkipWithError("xclip did not take the clipboard");
        return;
    }
    PanelPasteKeys& keys = *panelPasteRun.keys;
    double pasteMs = 0;
    double keyMs = 0;
    double pastePause = 0;
    double erasePause = 0;
    double letterPause = 0;
    double secondLetterPause = 0;
    for (auto _ : state) {
        program.model().clearQuery();
        program.field().setModelText(QString());
        if (!panelPasteWaitFor([&program] {
                return program.model().query().isEmpty() && program.field().toPlainText().isEmpty() &&
                       program.field().hasFocus();
            })) {
            state.SkipWithError("the field was not emptied");
            return;
        }
        const PanelPasteStep paste = panelPasteKey(program, keys, XK_v, XK_Control_L, text);
        const bool holdsAliases = state.range(2) != 3;
        if (paste.ms < 0 || (holdsAliases && !program.showsSites())) {
            state.SkipWithError("the rows of the pasted text did not show, or held no website of the source");
            return;
        }
        const PanelPasteStep erase = panelPasteKey(program, keys, XK_BackSpace, NoSymbol, text.chopped(1));
        const PanelPasteStep letter = panelPasteKey(program, keys, XK_a, NoSymbol, text.chopped(1) + u'a');
        const PanelPasteStep secondLetter =
            panelPasteKey(program, keys, XK_b, NoSymbol, text.chopped(1) + QStringLiteral("ab"));
        if (erase.ms < 0 || letter.ms < 0 || secondLetter.ms < 0 || (holdsAliases && !program.showsSites())) {
            state.SkipWithError("the rows of the keys after the paste did not show");
            return;
        }
        pasteMs = std::max(pasteMs, paste.ms);
        keyMs = std::max({keyMs, erase.ms, letter.ms, secondLetter.ms});
        pastePause = std::max(pastePause, paste.pause);
        erasePause = std::max(erasePause, erase.pause);
        letterPause = std::max(letterPause, letter.pause);
        secondLetterPause = std::max(secondLetterPause, secondLetter.pause);
    }
    program.model().clearQuery();
    state.counters["paste_ms"] = pasteMs;
    state.counters["key_ms"] = keyMs;
    state.counters["paste_pause_ms"] = pastePause;
    state.counters["backspace_pause_ms"] = erasePause;
    state.counters["a_pause_ms"] = letterPause;
    state.counters["b_pause_ms"] = secondLetterPause;
    state.counters["keys_pause_ms"] = std::max({erasePause, letterPause, secondLetterPause});
}
BENCHMARK(BM_PanelPaste)
    ->ArgsProduct({{1000, 50000}, {12500, 50000, 100000}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    panelPasteRun.desktop = std::make_unique<BenchDesktop::PrivateDesktop>();
    if (!panelPasteRun.desktop->waitUntilReady()) {
        std::fprintf(stderr, "PanelPasteBench needs Xvfb and openbox (scripts/setup installs them).\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    panelPasteRun.keys = std::make_unique<PanelPasteKeys>();
    panelPasteRun.clipboard = std::make_unique<PanelPasteClipboardOwner>();
    if (!panelPasteRun.keys->isOpen()) {
        std::fprintf(stderr, "PanelPasteBench could not reach its X server.\n");
        return 1;
    }
    const int status = BenchSupport::runBenchmarks(argc, argv);
    panelPasteRun.program.reset();
    panelPasteRun.clipboard.reset();
    panelPasteRun.keys.reset();
    return status;
}
