// Text and files dragged from another program with the real pointer, under a window manager, into
// every place of the program that takes a drop: a Qt program's drag (which hands its data over only
// to a request carrying the drop's time or coming from the window dropped on) and a GTK program's.
// A drop whose data cannot be had is told where it was dropped. These run the test program again on
// the xcb platform inside a private X server with openbox.
#include "Models/AppSettings.h"
#include "Models/StoreErrors.h"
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
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/TextPaste.h"
#include "Views/Shared/WebsiteIconView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Runs the inner test `name` under a window manager on an X server of its own.
void runUnderAWindowManager(const QString& name)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    TemporaryHome home;
    e2e::WindowManagerSession windowManager(xvfb, home);
    ASSERT_TRUE(windowManager.waitUntilRunning());
    const XcbInnerTestRun run =
        runInnerTestOnXcb(xvfb.display(), QStringLiteral("DropFromAnotherProgramInnerTest.") + name, 300000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

} // namespace

TEST(DropFromAnotherProgramTest, WhatAQtOrGtkProgramDropsLandsInEveryDropPlace)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    runUnderAWindowManager(QStringLiteral("DISABLED_LandsOnQtsConnectionUnderAWindowManager"));
}

TEST(DropFromAnotherProgramTest, ADropWhoseProgramHandsNothingOverIsToldWhereItWasDropped)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    runUnderAWindowManager(QStringLiteral("DISABLED_FailedDropIsToldWhereItLanded"));
}

TEST(DropFromAnotherProgramTest, ALinkDraggedFromABrowserIsTakenAsItsAddress)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    runUnderAWindowManager(QStringLiteral("DISABLED_ALinkGivesItsAddress"));
}

TEST(DropFromAnotherProgramTest, AProgramThatProposesAMoveIsAnsweredWithACopy)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    runUnderAWindowManager(QStringLiteral("DISABLED_AMoveIsAnsweredAsACopy"));
}

TEST(DropFromAnotherProgramTest, ADropWhileAnotherIsAwaitedIsReadInItsPlace)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    runUnderAWindowManager(QStringLiteral("DISABLED_TheLaterDropTakesThePlaceOfTheAwaitedOne"));
}

namespace {

// A program to drag from (tests/StandIn): the Qt one, or the GTK one where its bindings are installed.
class DropTestDragSource {
public:
    enum class Kind { qt, gtk };

    // `mode`: "text" or "file" (`payload` is the text, or the file's path), or, for the Qt one,
    // "quit-text" / "quit-file": it quits once it is asked for what it dropped, before it answers,
    // and "hang-text" / "hang-file": it never answers, and "late-text" / "late-file": it proposes a
    // Move and answers three seconds late; for the GTK one, "refuse-text" /
    // "refuse-file": it refuses to hand over what it dropped, and "link": a browser's link (`payload`
    // is its address). Its window goes to the screen's bottom right, clear of the windows dropped on.
    DropTestDragSource(Kind kind, const QString& mode, const QString& payload, QPoint at = {1180, 680})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{mode, payload, QString::number(at.x()), QString::number(at.y())};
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
    // How many drags ended without a drop: the place had not taken the drag when the button went up.
    qsizetype timesCancelled() { return lines().count("cancelled"); }
    QString said() { return QString::fromUtf8(lines().join(' ')); }
    // The action its drop was answered with ("copy", "move", ...), once the drag has ended.
    QString took()
    {
        for (const QByteArray& line : lines()) {
            if (line.startsWith("took ")) {
                return QString::fromUtf8(line.mid(5));
            }
        }
        return {};
    }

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

// Sees a drag come over `target` (or a widget inside it) in this program: the dragging program's
// position message has been answered once it has.
class DragOverSeen : public QObject {
public:
    explicit DragOverSeen(QWidget& target) : m_target(target) { qApp->installEventFilter(this); }
    ~DragOverSeen() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) && widget &&
            (widget == &m_target || m_target.isAncestorOf(widget))) {
            m_seen = true;
        }
        return false;
    }

private:
    QWidget& m_target;
    bool m_seen = false;
};

// Drags with the real pointer through XTest from `from` onto `target`'s point `to` and lets go there,
// as a hand does: a press, a few moves while the drag starts and passes over the target, and on the
// target small moves until its answer to the drag is out (a loaded machine may start the drag late),
// then a pause for the answer to reach the dragging program. The window's event loop turns throughout.
bool dragWithThePointer(const QString& display, QPoint from, QWidget& target, QPoint to)
{
    if (!e2e::movePointer(display, from.x(), from.y())) {
        return false;
    }
    QTest::qWait(150);
    // The button goes up however this ends, so that no later drag or test starts with it held.
    struct ButtonHeld {
        const QString& display;
        bool held = false;
        ~ButtonHeld()
        {
            if (held) {
                e2e::pressPointer(display, false);
            }
        }
        bool release()
        {
            held = false;
            return e2e::pressPointer(display, false);
        }
    } button{display};
    button.held = e2e::pressPointer(display, true);
    QTest::qWait(150);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        e2e::movePointer(display, at.x(), at.y());
        QTest::qWait(60);
    }
    DragOverSeen over(target);
    for (int wiggle = 0; wiggle < 40 && !over.seen(); ++wiggle) {
        e2e::movePointer(display, to.x() + (wiggle % 2 == 0 ? 2 : 0), to.y());
        QTest::qWait(200);
    }
    QTest::qWait(400);
    // Let go even when the target saw nothing, so that the next drag starts afresh.
    return button.release() && over.seen();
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

struct DropStores {
    WebsiteStore& websites;
    AppSettings& settings;
    WorkflowStore& workflows;
    UsageStore& usage;
    QString folder;
    WorkflowBuilderView::Services builder;
};

// The windows that take drops, in `language`, each with its drop places; one is shown at a time.
// Every crop sheet a dropped picture opens is closed once seen (the page's waits in a loop of its
// own until it closes) and counted.
class DropWindows {
public:
    DropWindows(DropStores stores, AppLanguage language)
        : m_applications(stores.folder),
          m_page({stores.websites, stores.settings, &stores.workflows, &m_applications, nullptr, {}},
                 &stores.usage),
          m_rules(stores.websites, language), m_builder(stores.builder),
          m_reminder({{}, 540, language, [] { return SchedulingDestinationList{}; }, {}, {}})
    {
        QObject::connect(&m_cropCloser, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* crop = qobject_cast<WebsiteIconCropSheet*>(window); crop && crop->isVisible()) {
                    ++m_cropSheetsSeen;
                    crop->reject();
                }
            }
        });
        m_cropCloser.start(20);

        // The websites page, a website being made: its name field and its icon.
        m_page.resize(900, 640);
        m_page.move(0, 0);
        m_page.show();
        settle();
        m_page.findChild<QPushButton*>(QStringLiteral("websites-add"))->click();
        settle();
        QLineEdit* siteName = m_page.editor()->nameField();
        QWidget* siteIcon = nullptr;
        for (const WebsiteIconView* icon : m_page.editor()->findChildren<WebsiteIconView*>()) {
            siteIcon = icon->parentWidget()->acceptDrops() ? icon->parentWidget() : siteIcon;
        }

        // The icon rules sheet and its tile.
        m_rules.move(0, 0);
        m_rules.show();
        QWidget* tile = nullptr;
        for (QAbstractButton* button : m_rules.findChildren<QAbstractButton*>()) {
            tile = button->acceptDrops() ? button : tile;
        }

        // The builder, a step's text in its inspector, and its search field.
        m_builder.resize(1000, 700);
        m_builder.move(0, 0);
        m_builder.show();
        settle();
        WorkflowBuilderSession& session = m_builder.session();
        session.selectStep(session.draft()->steps[0].id);
        settle();
        auto* stepText = m_builder.findChild<SafePasteTextEdit*>(QStringLiteral("templateEditor"));
        QLineEdit* search = m_builder.findChild<WorkflowListPane*>()->searchField();

        // The reminder sheet's title.
        m_reminder.move(0, 0);
        m_reminder.show();
        settle();
        SheetTitleField* title = m_reminder.titleField();

        const auto cropSheets = [this] { return QString::number(m_cropSheetsSeen); };
        const auto pageTold = [this] { return dropPlaceTold(m_page.model().message()); };
        const auto builderTold = [&session] { return session.statusMessage(); };
        m_places = {
            {"the websites page's name field", siteName, false, [siteName] { return siteName->text(); },
             pageTold},
            {"the site editor's icon", siteIcon, true, cropSheets, pageTold},
            {"the icon rules sheet's tile", tile, true, cropSheets,
             [this] { return dropPlaceTold(m_rules.errorMessage()); }},
            {"the builder's step text", stepText, false,
             [&session] { return session.draft()->steps[0].value; }, builderTold},
            {"the builder's search field", search, false, [search] { return search->text(); }, builderTold},
            {"the reminder's title", title, false, [title] { return title->text(); },
             [this] {
                 const std::optional<SettingsSaveBarStatus> status = m_reminder.saveBar()->status();
                 return status ? status->text : QString();
             }},
        };
    }

    const std::vector<DropPlace>& places() const { return m_places; }
    const DropPlace& place(const char* name) const
    {
        const auto found = std::find_if(m_places.cbegin(), m_places.cend(), [name](const DropPlace& each) {
            return QByteArray(each.name) == name;
        });
        return *found;
    }

    // Shows the place's window alone, the place scrolled into view, and drags from `source` onto it
    // with the pointer.
    void dropOn(const DropPlace& place, DropTestDragSource& source)
    {
        ASSERT_NE(place.target, nullptr) << place.name;
        QWidget* window = place.target->window();
        for (QWidget* each : std::initializer_list<QWidget*>{&m_page, &m_rules, &m_builder, &m_reminder}) {
            each->setVisible(each == window);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        const std::optional<QPoint> at = source.ready();
        ASSERT_TRUE(at);
        // Scrolled to once the window has settled: a place out of its pane's view would send the
        // pointer onto whatever shows there instead.
        for (QWidget* around = place.target->parentWidget(); around; around = around->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(around)) {
                scroll->ensureWidgetVisible(place.target);
            }
        }
        const QPoint middle = place.target->rect().center();
        ASSERT_TRUE(eventually([&] { return place.target->visibleRegion().contains(middle); }, 3000));
        // The dragging program says whether it made the drop. One that had not yet heard that the
        // place takes the drag when the button went up (a loaded machine may run it late) made
        // none: nothing reached the place, and the hand drags again, as a user would.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qsizetype cancelled = source.timesCancelled();
            ASSERT_TRUE(dragWithThePointer(qEnvironmentVariable("DISPLAY"), *at, *place.target,
                                           place.target->mapToGlobal(middle)))
                << "the drag never came over the place";
            ASSERT_TRUE(
                eventually([&] { return source.saidDropped() || source.timesCancelled() > cancelled; }, 8000))
                << "the dragging program said: " << source.said().toStdString();
            if (source.saidDropped()) {
                return;
            }
        }
        FAIL() << "no drop was made: " << source.said().toStdString();
    }

private:
    ApplicationAliasStore m_applications;
    WebsiteSettingsPage m_page;
    WebsiteIconRulesSheet m_rules;
    WorkflowBuilderView m_builder;
    ReminderEditorSheet m_reminder;
    std::vector<DropPlace> m_places;
    int m_cropSheetsSeen = 0;
    QTimer m_cropCloser;
};

// Whether a label of the window shows `word`, whole.
bool windowShowsWord(const QWidget& window, const QString& word)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const auto* elided = qobject_cast<const ElidedLabel*>(label);
        if (label->isVisible() && (elided ? elided->fullText() : label->text()).contains(word)) {
            return true;
        }
    }
    return false;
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
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(m_pictureFile));
    }
    void TearDown() override { TextPaste::setClipboardReader(nullptr); }

    std::unique_ptr<DropWindows> windowsIn(AppLanguage language)
    {
        m_settings->setAppLanguage(language);
        TextPaste::setLanguage(language);
        return std::make_unique<DropWindows>(DropStores{*m_websites, *m_settings, *m_store, *m_usage,
                                                        m_folder.path(), builderServices(language)},
                                             language);
    }

    QTemporaryDir m_pictures;
    const QString m_pictureFile = m_pictures.filePath(QStringLiteral("icon.png"));
    const QString m_dragged = QStringLiteral("ドロップ dropped");
};

} // namespace

TEST_F(DropFromAnotherProgramInnerTest, DISABLED_LandsOnQtsConnectionUnderAWindowManager)
{
    const std::unique_ptr<DropWindows> windows = windowsIn(AppLanguage::japanese);
    const QStringList failures{
        TextPaste::cutMessage(TextPaste::Cut::dropNotHandedOver, AppLanguage::japanese),
        TextPaste::cutMessage(TextPaste::Cut::dropSourceGone, AppLanguage::japanese),
        TextPaste::cutMessage(TextPaste::Cut::dropNotAnswered, AppLanguage::japanese)};
    // Whether what was dropped went in once, to what the place held before.
    const auto landed = [this](const DropPlace& place, const QString& before) {
        const QString now = place.holds();
        return place.files ? now.toInt() == before.toInt() + 1
                           : now.count(m_dragged) == before.count(m_dragged) + 1;
    };

    std::vector<DropTestDragSource::Kind> sources{DropTestDragSource::Kind::qt};
    if (gtkDragSourceRuns()) {
        sources.push_back(DropTestDragSource::Kind::gtk);
    } else {
        ADD_FAILURE()
            << "no GTK 3 bindings for python3: scripts/setup installs python3-gi and gir1.2-gtk-3.0";
    }
    for (const DropTestDragSource::Kind kind : sources) {
        for (const DropPlace& place : windows->places()) {
            SCOPED_TRACE(std::string(place.name) + ", dragged from a " +
                         (kind == DropTestDragSource::Kind::qt ? "Qt" : "GTK") + " program");
            const QString before = place.holds();
            DropTestDragSource from(kind, place.files ? "file" : "text",
                                    place.files ? m_pictureFile : m_dragged);
            ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, from));
            EXPECT_TRUE(eventually([&] { return landed(place, before); }, 8000))
                << place.holds().toStdString() << ", told: " << place.told().toStdString();
            EXPECT_TRUE(eventually([&from] { return from.saidDropped(); }, 3000));
            EXPECT_FALSE(failures.contains(place.told())) << place.told().toStdString();
        }
    }
}

// A Qt program that quits as it is asked for what it dropped, and a GTK program that refuses to hand
// it over: a text field and an icon area of each kind of window say so, and nothing goes in. Pictures
// of each window with its word, in both languages.
TEST_F(DropFromAnotherProgramInnerTest, DISABLED_FailedDropIsToldWhereItLanded)
{
    ASSERT_TRUE(gtkDragSourceRuns()) << "scripts/setup installs python3-gi and gir1.2-gtk-3.0";
    using Kind = DropTestDragSource::Kind;
    struct Failing {
        Kind kind;
        const char* mode;
        const char* place;
        QList<TextPaste::Cut> told;
    };
    const QList<TextPaste::Cut> gone{TextPaste::Cut::dropSourceGone};
    const Failing cases[] = {
        {Kind::qt, "quit-text", "the builder's step text", gone},
        {Kind::qt, "quit-file", "the site editor's icon", gone},
        {Kind::gtk, "refuse-text", "the reminder's title", {TextPaste::Cut::dropNotHandedOver}},
        {Kind::gtk, "refuse-file", "the icon rules sheet's tile", {TextPaste::Cut::dropNotHandedOver}},
    };
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        const std::unique_ptr<DropWindows> windows = windowsIn(language);
        QStringList words;
        for (const TextPaste::Cut cut : {TextPaste::Cut::dropNotHandedOver, TextPaste::Cut::dropSourceGone,
                                         TextPaste::Cut::dropNotAnswered}) {
            words.append(TextPaste::cutMessage(cut, language));
        }
        // Each window takes one failing drop, so the word seen is this drop's.
        for (const Failing& failing : cases) {
            const DropPlace& place = windows->place(failing.place);
            SCOPED_TRACE(std::string(failing.mode) + " on " + place.name +
                         (language == AppLanguage::japanese ? ", in Japanese" : ", in English"));
            ASSERT_FALSE(words.contains(place.told()));
            const QString before = place.holds();
            const bool files = QByteArray(failing.mode).endsWith("file");
            DropTestDragSource from(failing.kind, failing.mode, files ? m_pictureFile : m_dragged);
            ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, from));
            ASSERT_TRUE(eventually([&] { return words.contains(place.told()); }, 8000))
                << place.told().toStdString();
            QStringList expected;
            for (const TextPaste::Cut cut : failing.told) {
                expected.append(TextPaste::cutMessage(cut, language));
            }
            EXPECT_TRUE(expected.contains(place.told())) << place.told().toStdString();
            EXPECT_TRUE(
                eventually([&] { return windowShowsWord(*place.target->window(), place.told()); }, 3000));
            EXPECT_EQ(place.holds(), before);
            QTest::qWait(200);
            saveScreenshot(*place.target->window(),
                           QStringLiteral("failed-drop-%1-%2")
                               .arg(QString::fromLatin1(failing.mode), language == AppLanguage::japanese
                                                                           ? QStringLiteral("ja")
                                                                           : QStringLiteral("en")));
        }
    }
}

// A link dragged from a browser, which offers it in its link forms and as text but refuses a URI
// list: the site's icon says it takes a file on this computer only, and the icon rules sheet's tile
// takes the link's address as its URL (and refuses it, as no picture on this computer), as they do
// for any address that is no file.
TEST_F(DropFromAnotherProgramInnerTest, DISABLED_ALinkGivesItsAddress)
{
    ASSERT_TRUE(gtkDragSourceRuns()) << "scripts/setup installs python3-gi and gir1.2-gtk-3.0";
    const AppLanguage language = AppLanguage::english;
    const std::unique_ptr<DropWindows> windows = windowsIn(language);
    const struct {
        const char* place;
        QString told;
    } cases[] = {
        {"the site editor's icon", siteText(SiteText::notAFile, language)},
        {"the icon rules sheet's tile",
         description(WebsiteStoreError{WebsiteStoreError::Kind::invalidImage, {}}, language)},
    };
    for (const auto& each : cases) {
        const DropPlace& place = windows->place(each.place);
        SCOPED_TRACE(place.name);
        const QString before = place.holds();
        DropTestDragSource from(DropTestDragSource::Kind::gtk, "link", "https://example.com/page");
        ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, from));
        EXPECT_TRUE(eventually([&] { return place.told() == each.told; }, 8000))
            << place.told().toStdString();
        EXPECT_EQ(place.holds(), before);
    }
}

// A drop onto a field whose earlier drop is still awaited (its program does not answer) is read, and
// goes in in that one's place, as a later paste takes the place of an earlier one: the earlier drop
// is let go without a word, and nothing of it comes in later.
TEST_F(DropFromAnotherProgramInnerTest, DISABLED_TheLaterDropTakesThePlaceOfTheAwaitedOne)
{
    // The program that does not answer is waited for long enough for the second drag to be made.
    TextPaste::setClipboardReader(
        std::make_shared<X11ClipboardTextReader>(qEnvironmentVariable("DISPLAY").toLocal8Bit(), 120000));
    const std::unique_ptr<DropWindows> windows = windowsIn(AppLanguage::english);
    for (const char* name : {"the reminder's title", "the builder's search field"}) {
        const DropPlace& place = windows->place(name);
        SCOPED_TRACE(place.name);
        const QString before = place.holds();
        DropTestDragSource hanging(DropTestDragSource::Kind::qt, "hang-text", "awaited");
        DropTestDragSource answering(DropTestDragSource::Kind::qt, "text", m_dragged, {1180, 460});
        ASSERT_TRUE(answering.ready());
        ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, hanging));
        ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, answering));
        EXPECT_TRUE(
            eventually([&] { return place.holds().count(m_dragged) == before.count(m_dragged) + 1; }, 8000))
            << place.holds().toStdString() << ", told: " << place.told().toStdString();
        EXPECT_FALSE(place.holds().contains(QStringLiteral("awaited")));
        EXPECT_EQ(place.told().toStdString(), std::string());
    }
}

// A program that proposes a Move (an editor dragging its selection) and stops for a while when asked
// for what it dropped, longer than the read waits: every place answers its drop with a Copy, so that
// the program keeps its original though nothing of it came in.
TEST_F(DropFromAnotherProgramInnerTest, DISABLED_AMoveIsAnsweredAsACopy)
{
    TextPaste::setClipboardReader(
        std::make_shared<X11ClipboardTextReader>(qEnvironmentVariable("DISPLAY").toLocal8Bit(), 1000));
    const std::unique_ptr<DropWindows> windows = windowsIn(AppLanguage::english);
    const QString notAnswered = TextPaste::cutMessage(TextPaste::Cut::dropNotAnswered, AppLanguage::english);
    for (const DropPlace& place : windows->places()) {
        SCOPED_TRACE(place.name);
        const QString before = place.holds();
        DropTestDragSource from(DropTestDragSource::Kind::qt, place.files ? "late-file" : "late-text",
                                place.files ? m_pictureFile : m_dragged);
        ASSERT_NO_FATAL_FAILURE(windows->dropOn(place, from));
        ASSERT_TRUE(eventually([&from] { return !from.took().isEmpty(); }, 8000))
            << from.said().toStdString();
        EXPECT_EQ(from.took().toStdString(), "copy");
        // The read gave up before the program answered; it is killed only then.
        EXPECT_TRUE(eventually([&] { return place.told() == notAnswered; }, 8000))
            << place.told().toStdString();
        EXPECT_EQ(place.holds(), before);
    }
}
