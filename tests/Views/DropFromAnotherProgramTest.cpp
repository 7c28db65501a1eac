// Text and files dragged from another program with the real pointer, under a window manager, into
// every place of the program that takes a drop: a Qt program's drag (which hands its data over only
// to a request carrying the drop's time or coming from the window dropped on) and a GTK program's.
// A drop whose data cannot be had is told where it was dropped. These run the test program again on
// the xcb platform inside a private X server with openbox.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/EventKitService.h"
#include "Support/BuilderStoresTest.h"
#include "Support/Eventually.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Support/WindowManagerSession.h"
#include "Support/X11Desktop.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowListPane.h"
#include "Views/Scheduling/ReminderEditorSheet.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

TEST(DropFromAnotherProgramTest, WhatAQtOrGtkProgramDropsLandsInEveryDropPlaceOrIsToldThere)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    TemporaryHome home;
    e2e::WindowManagerSession windowManager(xvfb, home);
    ASSERT_TRUE(windowManager.waitUntilRunning());
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), "DropFromAnotherProgramInnerTest.*", 300000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

namespace {

// A program to drag from (tests/StandIn): the Qt one, or the GTK one where its bindings are installed.
class DropTestDragSource {
public:
    enum class Kind { qt, gtk };

    // `mode`: "text" or "file" (`payload` is the text, or the file's path), or, for the Qt one,
    // "quit-text" / "quit-file": it quits as it drops, before it could be asked for anything. Its
    // window goes to the screen's bottom right, clear of the windows dropped on.
    DropTestDragSource(Kind kind, const QString& mode, const QString& payload)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{mode, payload, QStringLiteral("1180"), QStringLiteral("680")};
        m_process.start(kind == Kind::qt ? QStringLiteral(DRAG_SOURCE_STAND_IN)
                                         : QStringLiteral(GTK_DRAG_SOURCE_STAND_IN),
                        arguments);
    }
    ~DropTestDragSource()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // The middle of its window on the screen, once shown (the event loop turns meanwhile).
    std::optional<QPoint> ready()
    {
        std::optional<QPoint> at;
        eventually(
            [&] {
                for (const QByteArray& line : lines()) {
                    const QList<QByteArray> words = line.split(' ');
                    if (words.size() == 3 && words[0] == "ready") {
                        at = QPoint(words[1].toInt(), words[2].toInt());
                    }
                }
                return at.has_value() || m_process.state() == QProcess::NotRunning;
            },
            10000);
        return at;
    }
    bool saidDropped() { return lines().contains("dropped"); }

private:
    const QByteArrayList& lines()
    {
        while (m_process.canReadLine()) {
            m_lines.append(m_process.readLine().trimmed());
        }
        return m_lines;
    }

    QProcess m_process;
    QByteArrayList m_lines;
};

// Drags with the real pointer through XTest from `from` to `to` and lets go there, as a hand does:
// a press, a few moves while the drag starts and passes over the target, a pause on the target for
// its answer. The window's event loop turns throughout.
bool dragWithThePointer(const QString& display, QPoint from, QPoint to)
{
    if (!e2e::movePointer(display, from.x(), from.y())) {
        return false;
    }
    QTest::qWait(150);
    e2e::pressPointer(display, true);
    QTest::qWait(150);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        e2e::movePointer(display, at.x(), at.y());
        QTest::qWait(60);
    }
    e2e::movePointer(display, to.x() + 2, to.y());
    QTest::qWait(200);
    e2e::movePointer(display, to.x(), to.y());
    QTest::qWait(400);
    return e2e::pressPointer(display, false);
}

bool gtkDragSourceRuns()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {"-c", "import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk"});
    return python.waitForFinished(10000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

// One place that takes a drop: where on the screen, whether it takes files (or text), what it holds
// (a field's text, or how many crop sheets a dropped picture opened), and what it says now.
struct DropPlace {
    const char* name;
    QWidget* target;
    bool files;
    std::function<QString()> holds;
    std::function<QString()> told;
};

QString dropPlaceTold(const std::optional<QString>& message)
{
    return message.value_or(QString());
}

class DropFromAnotherProgramInnerTest : public BuilderStoresTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "needs Qt on the xcb platform";
        }
        makeStores({});
        WorkflowDefinition workflow;
        workflow.id = QStringLiteral("user.a");
        workflow.name = QStringLiteral("A");
        workflow.steps = {{WorkflowStep::Kind::copyText, QStringLiteral("x")}};
        ASSERT_EQ(m_store->add(workflow), std::nullopt);
        TextPaste::setClipboardReader(
            std::make_shared<X11ClipboardTextReader>(qEnvironmentVariable("DISPLAY").toLocal8Bit()));
    }
    void TearDown() override { TextPaste::setClipboardReader(nullptr); }
};

} // namespace

TEST_F(DropFromAnotherProgramInnerTest, DISABLED_OnQtsConnectionUnderAWindowManager)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    constexpr AppLanguage language = AppLanguage::english;
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString pictureFile = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(picture.save(pictureFile));
    const QString dragged = QStringLiteral("ドロップ dropped");

    // Every crop sheet a dropped picture opens is closed once seen: the page's waits in a loop of its
    // own until it closes.
    int cropSheetsSeen = 0;
    QTimer cropCloser;
    QObject::connect(&cropCloser, &QTimer::timeout, [&cropSheetsSeen] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* crop = qobject_cast<WebsiteIconCropSheet*>(window); crop && crop->isVisible()) {
                ++cropSheetsSeen;
                crop->reject();
            }
        }
    });
    cropCloser.start(20);

    // The websites page, a website being made: its name field.
    ApplicationAliasStore applications(m_folder.path());
    WebsiteSettingsPage page({*m_websites, *m_settings, m_store.get(), &applications, nullptr, {}},
                             m_usage.get());
    page.resize(900, 640);
    page.move(0, 0);
    page.show();
    settle();
    page.findChild<QPushButton*>(QStringLiteral("websites-add"))->click();
    settle();
    QLineEdit* siteName = page.editor()->nameField();

    // The icon rules sheet and its tile.
    WebsiteIconRulesSheet rules(*m_websites, language);
    rules.move(0, 0);
    rules.show();
    QWidget* tile = nullptr;
    for (QAbstractButton* button : rules.findChildren<QAbstractButton*>()) {
        tile = button->acceptDrops() ? button : tile;
    }
    ASSERT_NE(tile, nullptr);

    // The builder, a step's text in its inspector, and its search field.
    WorkflowBuilderView builder(builderServices(language));
    builder.resize(1000, 700);
    builder.move(0, 0);
    builder.show();
    settle();
    WorkflowBuilderSession& session = builder.session();
    session.selectStep(session.draft()->steps[0].id);
    settle();
    auto* stepText = builder.findChild<SafePasteTextEdit*>(QStringLiteral("templateEditor"));
    ASSERT_NE(stepText, nullptr);
    QLineEdit* search = builder.findChild<WorkflowListPane*>()->searchField();

    // The reminder sheet's title.
    ReminderEditorSheet reminder({{}, 540, language, [] { return SchedulingDestinationList{}; }, {}, {}});
    reminder.move(0, 0);
    reminder.show();
    settle();
    SheetTitleField* title = reminder.titleField();

    const auto cropSheets = [&cropSheetsSeen] { return QString::number(cropSheetsSeen); };
    const auto pageTold = [&page] { return dropPlaceTold(page.model().message()); };
    const DropPlace places[] = {
        {"the websites page's name field", siteName, false, [siteName] { return siteName->text(); },
         pageTold},
        {"the icon rules sheet's tile", tile, true, cropSheets,
         [&rules] { return dropPlaceTold(rules.errorMessage()); }},
        {"the builder's step text", stepText, false, [&session] { return session.draft()->steps[0].value; },
         [&session] { return session.statusMessage(); }},
        {"the builder's search field", search, false, [search] { return search->text(); },
         [&session] { return session.statusMessage(); }},
        {"the reminder's title", title, false, [title] { return title->text(); },
         [&reminder] {
             const std::optional<SettingsSaveBarStatus> status = reminder.saveBar()->status();
             return status ? status->text : QString();
         }},
    };
    const QStringList failures{TextPaste::cutMessage(TextPaste::Cut::dropNotHandedOver, language),
                               TextPaste::cutMessage(TextPaste::Cut::dropSourceGone, language)};
    // Dragged from `source` onto the place, its window the only one of the test's shown.
    const auto dropOn = [&](const DropPlace& place, DropTestDragSource& source) {
        QWidget* window = place.target->window();
        for (QWidget* each : std::initializer_list<QWidget*>{&page, &rules, &builder, &reminder}) {
            each->setVisible(each == window);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        const std::optional<QPoint> at = source.ready();
        ASSERT_TRUE(at);
        ASSERT_TRUE(
            dragWithThePointer(display, *at, place.target->mapToGlobal(place.target->rect().center())));
    };
    // Whether what was dropped went in once, to what the place held before.
    const auto landed = [&dragged](const DropPlace& place, const QString& before) {
        const QString now = place.holds();
        return place.files ? now.toInt() == before.toInt() + 1
                           : now.count(dragged) == before.count(dragged) + 1;
    };

    std::vector<DropTestDragSource::Kind> sources{DropTestDragSource::Kind::qt};
    if (gtkDragSourceRuns()) {
        sources.push_back(DropTestDragSource::Kind::gtk);
    } else {
        ADD_FAILURE()
            << "no GTK 3 bindings for python3: scripts/setup installs python3-gi and gir1.2-gtk-3.0";
    }
    for (const DropTestDragSource::Kind kind : sources) {
        for (const DropPlace& place : places) {
            SCOPED_TRACE(std::string(place.name) + ", dragged from a " +
                         (kind == DropTestDragSource::Kind::qt ? "Qt" : "GTK") + " program");
            const QString before = place.holds();
            DropTestDragSource from(kind, place.files ? "file" : "text", place.files ? pictureFile : dragged);
            ASSERT_NO_FATAL_FAILURE(dropOn(place, from));
            EXPECT_TRUE(eventually([&] { return landed(place, before); }, 8000))
                << place.holds().toStdString();
            EXPECT_TRUE(eventually([&from] { return from.saidDropped(); }, 3000));
            EXPECT_FALSE(failures.contains(place.told())) << place.told().toStdString();
        }
    }
}
