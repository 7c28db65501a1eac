// The applications page of the settings window over a desktop of N installed applications (names
// in Latin and Japanese letters, some with accents; aliases on one in fifty), shown and drawn,
// timed as a user waits for the list (the page's own work and its drawing; the window is frozen
// meanwhile):
//   BM_ApplicationsSearchLetter  one letter typed into the search field, each of "tool 12" in turn
//                                (the first letters keep nearly every row, the last a handful);
//   BM_ApplicationsSearchClear   the whole query taken away at once (select all, Backspace): every
//                                row comes back.
// Figures per key: min, median and max over the presses, in milliseconds.
#include "BenchSupport.h"
#include "MemoryDefaults.h"

#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/UsageStore.h"
#include "Views/Settings/ApplicationSettingsModel.h"
#include "Views/Settings/ApplicationSettingsPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

QList<IndexedApplication> applicationsBenchDesktop(int entries)
{
    QList<IndexedApplication> applications;
    applications.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const QString name = i % 4 == 1   ? QStringLiteral("ツール %1").arg(i)
                             : i % 4 == 2 ? QStringLiteral("Café Tool %1").arg(i)
                                          : QStringLiteral("Tool %1").arg(i);
        const QString id = QStringLiteral("tool%1.desktop").arg(i);
        applications.append(
            IndexedApplication(name, id, QUrl::fromLocalFile("/usr/share/applications/" + id)));
    }
    return applications;
}

// One page over `entries` applications, shown, its scan back and drawn.
struct ApplicationsBenchPage {
    QTemporaryDir folder;
    MemoryDefaults defaults;
    AppSettings settings{defaults};
    QList<IndexedApplication> installed;
    ApplicationAliasStore aliases{aliasesWritten(folder.path(), installed)};
    UsageStore usage{folder.path()};
    std::unique_ptr<ApplicationSettingsPage> page;
    QLineEdit* search = nullptr;

    // The aliases file, written before the store reads it; the folder.
    static QString aliasesWritten(const QString& folder, const QList<IndexedApplication>& installed)
    {
        QJsonArray entries;
        for (qsizetype i = 0; i < installed.size(); i += 50) {
            entries.append(QJsonObject{{"bundleIdentifier", installed.at(i).bundleIdentifier},
                                       {"applicationName", installed.at(i).name},
                                       {"applicationPath", installed.at(i).url.path()},
                                       {"aliases", QJsonArray{QStringLiteral("道具%1").arg(i)}},
                                       {"tags", QJsonArray{}}});
        }
        QFile file(folder + QStringLiteral("/application-aliases.json"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"applications", entries}}).toJson());
        }
        return folder;
    }

    explicit ApplicationsBenchPage(int entries) : installed(applicationsBenchDesktop(entries))
    {
        page = std::make_unique<ApplicationSettingsPage>(
            ApplicationSettingsModel::Inputs{aliases, settings, &usage, nullptr, nullptr,
                                             [this] { return installed; }},
            nullptr);
        page->resize(900, 700);
        page->show();
        while (page->model().isLoading()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        search = page->findChild<QLineEdit*>(QStringLiteral("applications-search"));
        search->setFocus();
        drawn();
    }

    static void drawn()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

// A key pressed and let go in the field, as the keyboard sends it.
void applicationsBenchKey(QWidget* field, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

void applicationsBenchFigures(benchmark::State& state, std::vector<double> samples)
{
    state.counters["min_ms"] = *std::min_element(samples.begin(), samples.end());
    state.counters["median_ms"] = BenchSupport::percentile(samples, 0.5);
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
}

void BM_ApplicationsSearchLetter(benchmark::State& state)
{
    ApplicationsBenchPage bench(int(state.range(0)));
    const QString typed = QStringLiteral("tool 12");
    std::vector<double> samples;
    for (auto _ : state) {
        bench.search->clear();
        ApplicationsBenchPage::drawn();
        for (const QChar letter : typed) {
            const auto start = std::chrono::steady_clock::now();
            applicationsBenchKey(bench.search,
                                 letter == u' ' ? int(Qt::Key_Space) : int(letter.toUpper().unicode()),
                                 QString(letter));
            ApplicationsBenchPage::drawn();
            const double ms = BenchSupport::msSince(start);
            samples.push_back(ms);
            state.SetIterationTime(ms / 1000.0);
        }
    }
    applicationsBenchFigures(state, samples);
}
BENCHMARK(BM_ApplicationsSearchLetter)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ApplicationsSearchClear(benchmark::State& state)
{
    ApplicationsBenchPage bench(int(state.range(0)));
    std::vector<double> samples;
    for (auto _ : state) {
        bench.search->setText(QStringLiteral("tool 12"));
        ApplicationsBenchPage::drawn();
        bench.search->selectAll();
        const auto start = std::chrono::steady_clock::now();
        applicationsBenchKey(bench.search, Qt::Key_Backspace);
        ApplicationsBenchPage::drawn();
        const double ms = BenchSupport::msSince(start);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    applicationsBenchFigures(state, samples);
}
BENCHMARK(BM_ApplicationsSearchClear)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
