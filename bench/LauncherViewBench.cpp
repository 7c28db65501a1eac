// What one keystroke costs the launcher's views: the field's edit reaches the model, the model
// searches (a fixed answer here, so only the views are measured), and the list re-fills its rows.
// Also what a file row's picture costs each time the row is drawn: the file's size and times
// looked at, while it stays as it was, against reading and decoding it again.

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
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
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

// A photograph-like JPEG of the given size: gradients with noise, so that it compresses as photos do.
QString writePhoto(const QString& folder, int index, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgb((x * 255 / size.width() + noise + index * 40) % 256,
                           (y * 255 / size.height() + noise) % 256, (x + y + noise) % 256);
        }
    }
    const QString path = QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(index);
    image.save(path, "JPEG", 90);
    return path;
}

// Every query answers file rows whose pictures are the given photos.
class PhotoRowsSearch : public LauncherSearching {
public:
    explicit PhotoRowsSearch(QStringList photos) : m_photos(std::move(photos)) {}
    QList<SearchCandidate> localCandidates(const QString& query) override
    {
        QList<SearchCandidate> rows;
        for (int i = 0; i < m_photos.size(); ++i) {
            SearchCandidate c;
            c.id = QStringLiteral("file:%1").arg(m_photos[i]);
            c.title = QStringLiteral("photo-%1 %2.jpg").arg(i).arg(query);
            c.subtitle = QStringLiteral("~/Pictures");
            c.kind = CandidateKind::file;
            c.action = CandidateActions::OpenFile{QUrl::fromLocalFile(m_photos[i])};
            c.iconURL = QUrl::fromLocalFile(m_photos[i]);
            rows << c;
        }
        return rows;
    }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }

private:
    QStringList m_photos;
};

QSize photoSize(int64_t megapixels)
{
    return megapixels >= 12 ? QSize(4032, 3024) : QSize(1600, 1200);
}

// One row's picture, drawn again with its file unchanged: the size and times are looked at and the
// picture kept is shown (the wiring now).
void BM_PictureOfAnUnchangedFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QUrl location = QUrl::fromLocalFile(writePhoto(folder.path(), 0, photoSize(state.range(0))));
    CandidateIconProvider icons;
    icons.icon(location);
    for (auto _ : state) {
        benchmark::DoNotOptimize(icons.icon(location).cacheKey());
    }
    if (icons.lookUps() != 1) {
        state.SkipWithError("the unchanged picture was read again");
    }
}
BENCHMARK(BM_PictureOfAnUnchangedFile)->Arg(2)->Arg(12)->Unit(benchmark::kMicrosecond);

// The same picture read and decoded again, as a row that kept nothing would on every draw.
void BM_PictureReadAgain(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = writePhoto(folder.path(), 0, photoSize(state.range(0)));
    for (auto _ : state) {
        // At the size rows keep (128 pixels a side), as the provider reads it.
        const QImage image = CandidateIconProvider::readPicture(path, 128);
        benchmark::DoNotOptimize(QIcon(QPixmap::fromImage(image)).cacheKey());
    }
}
BENCHMARK(BM_PictureReadAgain)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A launcher model over the given search, with the real desktop's services behind it (typing never
// reaches their side effects, so no X server is needed).
struct LauncherAtHand {
    explicit LauncherAtHand(std::shared_ptr<LauncherSearching> search)
        : settings(defaults), usage(home.path()), workflows(home.path(), nullptr),
          clipboard(settings, home.path()), history(settings, home.path()), draft(home.path()),
          running(nullptr), trust(nullptr), keys(nullptr),
          model(LauncherModel::Services{
              settings, usage, workflows, clipboard, history, draft, nullptr, std::move(search),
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
              systemClock(), nullptr, nullptr})
    {}

    QTemporaryDir home;
    MemoryDefaults defaults;
    AppSettings settings;
    UsageStore usage;
    WorkflowStore workflows;
    ClipboardStore clipboard;
    ActivityHistoryStore history;
    DraftStore draft;
    LinuxDesktopServices desktop;
    QtTextClipboard textClipboard;
    X11RunningApplications running;
    QtAlertPresenter alerts;
    X11AccessibilityTrust trust;
    X11KeyEventPoster keys;
    DesktopEntryApplications applications;
    LauncherModel model;
};

void BM_KeystrokeRefillsTheList(benchmark::State& state)
{
    LauncherAtHand at(std::make_shared<RowsSearch>(int(state.range(0))));
    LauncherView view(at.model, at.settings);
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

// A keystroke over ten file rows showing 2-megapixel photos, until the list is drawn: every row in
// view asks for its picture.
void BM_KeystrokeDrawsPhotoRows(benchmark::State& state)
{
    QTemporaryDir home;
    QStringList photos;
    for (int i = 0; i < 10; ++i) {
        photos << writePhoto(home.path(), i, photoSize(2));
    }
    LauncherAtHand at(std::make_shared<PhotoRowsSearch>(photos));
    auto icons = std::make_shared<CandidateIconProvider>();
    LauncherView view(at.model, at.settings, icons);
    view.resize(760, 560);
    view.show();
    LauncherSearchField* field = view.searchField();
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &letter);
        view.render(&canvas);
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &backspace);
        view.render(&canvas);
    }
    state.counters["pictures read"] = double(icons->lookUps());
}
BENCHMARK(BM_KeystrokeDrawsPhotoRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
