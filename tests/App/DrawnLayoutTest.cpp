#include "Views/Shared/DrawnLayout.h"
#include "App/AppComposition.h"
#include "App/AppStores.h"
#include "App/InterfaceFont.h"
#include "App/SettingsWindowController.h"
#include "App/UnreadableDataNotice.h"
#include "Core/CandidateIdentifier.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Dashboard/DashboardPage.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Dock/DockSettingsPage.h"
#include "Views/Scheduling/CalendarEditorSheet.h"
#include "Views/Scheduling/ReminderEditorSheet.h"
#include "Views/Settings/PlainTextCandidateSection.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWindowLayout.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Settings/WebsiteRuleOverwriteSheet.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/ScreenFittedSheet.h"
#include "Views/Shared/TextPaste.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The screens the settings window meets: a common one, where it has its natural size, and the
// smallest the program supports.
struct DrawnScreen {
    const char* name;
    QSize visible;
};
constexpr DrawnScreen kDrawnScreens[] = {{"1440x900", {1440, 875}}, {"800x600", {800, 575}}};

struct DrawnPageCase {
    SettingsPage page;
    AppLanguage language;
    DrawnScreen screen;
};

void PrintTo(const DrawnPageCase& c, std::ostream* out)
{
    *out << toRaw(c.page).toStdString() << " in " << c.language.rawValue().toStdString() << " on "
         << c.screen.name;
}

std::string drawnCaseName(const testing::TestParamInfo<DrawnPageCase>& info)
{
    QString name =
        toRaw(info.param.page) + "_" + info.param.language.rawValue() + "_" + info.param.screen.name;
    return name.replace(QLatin1Char('x'), QLatin1Char('_')).toStdString();
}

std::vector<DrawnPageCase> drawnPageCases()
{
    std::vector<DrawnPageCase> cases;
    for (SettingsPage page : SettingsPages::allCases()) {
        for (AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            for (const DrawnScreen& screen : kDrawnScreens) {
                cases.push_back({page, language, screen});
            }
        }
    }
    return cases;
}

QStringList drawnFaults(const QWidget* root)
{
    QStringList lines;
    for (const DrawnLayout::Fault& fault : DrawnLayout::faults(root)) {
        lines << DrawnLayout::describe(fault);
    }
    return lines;
}

// The whole program on fakes, with two applications installed and a default icon by address.
class DrawnLayoutFixture : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        // The program's own font: Japanese lines are taller in it than in the desktop's Latin one.
        InterfaceFont::apply();
        const QString folder = m_home.dataHome() + "/applications/";
        for (const char* name : {"テキストエディタ", "Calculator"}) {
            m_fakes.applications->applications.append(
                IndexedApplication(QString::fromUtf8(name), QString::fromUtf8(name) + ".desktop",
                                   QUrl::fromLocalFile(folder + QString::fromUtf8(name) + ".desktop")));
        }
        m_environment = m_fakes.environment(m_home.dataFolder());
        m_composition = std::make_unique<AppComposition>(m_environment);
        // The tutorial is a sheet of its own, judged when it is asked for.
        m_composition->settings().setInitialSetupCompleted(true);
        QSignalSpy scanned(&m_composition->searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
        m_composition->searchCoordinator().refreshApplications();
        ASSERT_TRUE(scanned.wait(5000));
        ASSERT_FALSE(m_composition->stores().websites->upsertIconRule(
            {QUuid::createUuid(), QStringLiteral("docs.google.com"), QStringLiteral("docs.png")}, false));
    }

    void TearDown() override
    {
        m_composition.reset();
        QApplication::setFont(m_font);
    }

    // The window as it is shown on that screen, on the page, in the language.
    SettingsView& show(const DrawnPageCase& c)
    {
        m_composition->settings().setAppLanguage(c.language);
        SettingsWindowController& controller = m_composition->settingsWindow();
        controller.show();
        QWidget* window = controller.window();
        window->setMinimumSize(SettingsWindowLayout::minimumContentSize(c.screen.visible));
        window->resize(SettingsWindowLayout::contentSizeForPresentation(
            SettingsWindowLayout::naturalContentSize, c.screen.visible));
        controller.view()->selectPage(c.page);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(laidOut(window));
        return *controller.view();
    }

    // The page shown in the active window, whose controls draw their rings as the keyboard moves.
    SettingsView& showWithTheKeyboard(const DrawnPageCase& c)
    {
        SettingsView& view = show(c);
        QWidget* window = m_composition->settingsWindow().window();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        return view;
    }

    QFont m_font = QApplication::font();
    FakeAppEnvironment m_fakes;
    AppEnvironment m_environment;
    std::unique_ptr<AppComposition> m_composition;
};

class DrawnLayoutTest : public DrawnLayoutFixture, public testing::WithParamInterface<DrawnPageCase> {};

// Every page as it is drawn: each control whole inside what holds it or in a pane that scrolls to
// it, each text whole.
TEST_P(DrawnLayoutTest, EveryControlOfThePageIsDrawnWhole)
{
    const DrawnPageCase c = GetParam();
    SettingsView& view = show(c);
    const QString name = QStringLiteral("drawn-%1-%2-%3")
                             .arg(toRaw(c.page), c.language.rawValue(), QString::fromLatin1(c.screen.name));
    QStringList faults;
    if (c.page == SettingsPage::hotkeys) {
        // A service of the user's own being added: the list shows both its headings.
        auto* library = view.currentPage()->findChild<ShortcutLibraryEditorSheet*>();
        if (!library) {
            library = qobject_cast<ShortcutLibraryEditorSheet*>(view.currentPage());
        }
        ASSERT_NE(library, nullptr);
        library->beginNewWebService();
        ASSERT_TRUE(laidOut(m_composition->settingsWindow().window()));
        auto* list = library->findChild<QListView*>(QStringLiteral("libraryServices"));
        ASSERT_NE(list, nullptr);
        list->scrollToTop();
        settle();
        saveScreenshot(*m_composition->settingsWindow().window(), name + QStringLiteral("-list-top"));
    }
    if (c.page == SettingsPage::commands) {
        // The command's step in each of its kinds, as the inspector shows it.
        auto* builder = qobject_cast<WorkflowBuilderView*>(view.currentPage());
        ASSERT_NE(builder, nullptr);
        WorkflowBuilderSession& session = builder->session();
        ASSERT_TRUE(session.draft() && !session.draft()->steps.isEmpty());
        const QUuid step = session.draft()->steps.first().id;
        for (WorkflowStep::Kind kind : WorkflowStep::allKinds()) {
            session.changeStepKind(step, kind);
            session.selectStep(step);
            ASSERT_TRUE(laidOut(m_composition->settingsWindow().window()));
            for (const QString& fault : drawnFaults(m_composition->settingsWindow().window())) {
                faults << WorkflowStep::title(kind) + QStringLiteral(": ") + fault;
            }
        }
        saveScreenshot(*m_composition->settingsWindow().window(), name + QStringLiteral("-step"));
        // Then the trigger with rows in its lists.
        WorkflowBuilderDraft draft = *session.draft();
        draft.keywords = {"translate"};
        draft.triggerPhrases = {"翻訳して"};
        draft.removablePhrases = {"ください"};
        session.editFields(draft);
        session.selectTrigger();
        settle();
        // The shortcut field while it records: its prompt cut short with the whole of it as its tooltip.
        auto* recorder =
            builder->findChild<KeyCombinationRecorder*>(QStringLiteral("builder-shortcut-recorder"));
        ASSERT_NE(recorder, nullptr);
        recorder->startRecording();
        settle();
        saveScreenshot(*m_composition->settingsWindow().window(), name + QStringLiteral("-recording"));
        faults << drawnFaults(m_composition->settingsWindow().window());
        recorder->stopRecording();
        settle();
        // A paste cut to a field's limit, told on the builder's status line: the whole message,
        // and the title beside it whole too.
        session.showNotice(TextPaste::cutMessage(TextPaste::Cut::shortened, c.language));
        ASSERT_TRUE(laidOut(m_composition->settingsWindow().window()));
        saveScreenshot(*m_composition->settingsWindow().window(), name + QStringLiteral("-cut-paste"));
        for (const QString& fault : drawnFaults(m_composition->settingsWindow().window())) {
            faults << QStringLiteral("cut paste: ") + fault;
        }
        session.showMessages({}, {});
    }
    ASSERT_TRUE(laidOut(m_composition->settingsWindow().window()));
    saveScreenshot(*m_composition->settingsWindow().window(), name);
    // The editor's lower groups too, scrolled to its foot.
    for (QAbstractScrollArea* area : view.currentPage()->findChildren<QAbstractScrollArea*>()) {
        if (area->isVisible() && area->objectName().endsWith(QStringLiteral("-editor-scroll"))) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            settle();
            saveScreenshot(*m_composition->settingsWindow().window(), name + QStringLiteral("-foot"));
            faults << drawnFaults(m_composition->settingsWindow().window());
            area->verticalScrollBar()->setValue(0);
        }
    }
    faults << drawnFaults(m_composition->settingsWindow().window());
    // Every page fits across on both screens: no pane needs to scroll sideways. On the smallest one
    // the lists give way, editors' rows stack, rows of buttons wrap and the builder's inspector
    // goes under its canvas.
    for (const QAbstractScrollArea* area :
         m_composition->settingsWindow().window()->findChildren<QAbstractScrollArea*>()) {
        if (area->isVisible() && area->horizontalScrollBar()->isVisible()) {
            faults << QStringLiteral("%1 %2 inside %3 scrolls across")
                          .arg(QString::fromLatin1(area->metaObject()->className()), area->objectName(),
                               area->parentWidget()->objectName());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join('\n').toStdString();
}

// Where the rules are moved: on the settings page of the window on a screen, or (none) in their
// section alone, in a pane that ends just below the first rule's row.
struct MovedRuleCase {
    std::optional<DrawnPageCase> window;
};

void PrintTo(const MovedRuleCase& c, std::ostream* out)
{
    if (c.window) {
        PrintTo(*c.window, out);
    } else {
        *out << "a pane ending below the first rule";
    }
}

class KeyboardMovedRowTest : public DrawnLayoutFixture, public testing::WithParamInterface<MovedRuleCase> {};

// A rule moved with its ↓ arrow below the visible part of the pane that scrolls it: the pane follows
// it, so the keyboard's control is in view after every press, as soon as the rows are laid out and
// before the window is painted. The keyboard stays on the rule's ↓, and once the rule reaches the
// last row (where its ↓ can no longer be pressed) on its ↑.
TEST_P(KeyboardMovedRowTest, TheRuleMovedDownStaysInView)
{
    const MovedRuleCase c = GetParam();
    QScrollArea shortPane;
    QWidget* window = &shortPane;
    if (c.window) {
        showWithTheKeyboard(*c.window);
        window = m_composition->settingsWindow().window();
    } else {
        ASSERT_GE(m_composition->stores().quickCommands->fallbackRules().size(), 4);
        shortPane.setWidgetResizable(true);
        shortPane.setWidget(
            new PlainTextCandidateSection(m_composition->settings(), *m_composition->stores().quickCommands));
        shortPane.resize(640, 400);
        shortPane.show();
        QApplication::setActiveWindow(&shortPane);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shortPane));
        shortPane.setAttribute(Qt::WA_KeyboardFocusChange);
    }
    ASSERT_TRUE(window->isActiveWindow());
    const auto shownDown = [&](int index) -> QToolButton* {
        QList<QToolButton*> downs;
        for (QToolButton* each : window->findChildren<QToolButton*>()) {
            if (each->isVisible() && each->objectName().startsWith(QLatin1String("settings-rule-down-"))) {
                downs.append(each);
            }
        }
        std::sort(downs.begin(), downs.end(), [](const QWidget* a, const QWidget* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        return downs.value(index);
    };
    // Where the keyboard is can be seen: inside every pane around it that scrolls.
    const auto inView = [] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !focus->isVisible()) {
            return false;
        }
        for (QWidget* pane = focus->parentWidget(); pane; pane = pane->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(pane);
            if (area && !area->viewport()->rect().contains(
                            QRect(focus->mapTo(area->viewport(), QPoint()), focus->size()))) {
                return false;
            }
        }
        return true;
    };
    QToolButton* first = shownDown(0);
    ASSERT_TRUE(first);
    if (!c.window) {
        // The pane ends just below the first rule's row: each move takes the rule further down.
        const QWidget* row = first->parentWidget();
        shortPane.resize(640, row->mapTo(shortPane.widget(), QPoint(0, row->height())).y() +
                                  2 * shortPane.frameWidth() + 2);
        ASSERT_TRUE(laidOut(&shortPane));
    }
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(eventually(inView));
    const QString name = c.window
                             ? QStringLiteral("moved-rule-%1-%2")
                                   .arg(c.window->language.rawValue(), QLatin1String(c.window->screen.name))
                             : QStringLiteral("moved-rule-pane");
    for (int press = 1; press <= 3; ++press) {
        const QString moved = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // What the press posted is handled (the rows laid out in their new places), as the
        // window's next painting finds it: judged then, not once anything later has scrolled.
        QCoreApplication::processEvents();
        // The keyboard went with the rule to its new row.
        ASSERT_TRUE(eventually([&] {
            QToolButton* now = shownDown(press);
            if (!now || now->objectName() != moved) {
                return false;
            }
            const QWidget* expected =
                now->isEnabled() ? now
                                 : now->parentWidget()->findChild<QToolButton*>(QString(moved).replace(
                                       QLatin1String("-down-"), QLatin1String("-up-")));
            return QApplication::focusWidget() == expected;
        })) << "press "
            << press << ": "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "nothing");
        EXPECT_TRUE(inView()) << name.toStdString() << " press " << press;
        saveScreenshot(*window, name + QStringLiteral("-%1").arg(press));
    }
}

// One page in either language on either screen.
std::vector<DrawnPageCase> drawnLanguageScreenCases(SettingsPage page)
{
    std::vector<DrawnPageCase> cases;
    for (AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (const DrawnScreen& screen : kDrawnScreens) {
            cases.push_back({page, language, screen});
        }
    }
    return cases;
}

std::vector<MovedRuleCase> movedRuleCases()
{
    std::vector<MovedRuleCase> cases{{std::nullopt}};
    for (const DrawnPageCase& c : drawnLanguageScreenCases(SettingsPage::settings)) {
        cases.push_back({c});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesScreens, KeyboardMovedRowTest, testing::ValuesIn(movedRuleCases()),
    [](const testing::TestParamInfo<MovedRuleCase>& info) {
        return info.param.window ? drawnCaseName({*info.param.window, info.index}) : std::string("pane");
    });

class BuilderCutPasteInViewTest : public DrawnLayoutFixture,
                                  public testing::WithParamInterface<DrawnPageCase> {};

// Whether the whole of `widget` can be seen: shown, and inside the visible part of every pane
// around it that scrolls.
bool drawnWhollyInView(const QWidget* widget)
{
    if (!widget || !widget->isVisible()) {
        return false;
    }
    for (const QWidget* pane = widget->parentWidget(); pane; pane = pane->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(pane);
        if (area && !area->viewport()->rect().contains(
                        QRect(widget->mapTo(area->viewport(), QPoint()), widget->size()))) {
            return false;
        }
    }
    return true;
}

// A paste cut to the limit of an inspector field the keyboard went to: the builder says so under
// the canvas's title, and the title, the message and the field can all be seen at once, also on
// the smallest screen, where the builder's page scrolls across.
TEST_P(BuilderCutPasteInViewTest, TheMessageTheTitleAndTheFieldAreAllInView)
{
    const DrawnPageCase c = GetParam();
    SettingsView& view = showWithTheKeyboard(c);
    QWidget* window = m_composition->settingsWindow().window();
    ASSERT_TRUE(window->isActiveWindow());
    auto* builder = qobject_cast<WorkflowBuilderView*>(view.currentPage());
    ASSERT_NE(builder, nullptr);
    builder->session().selectTrigger();
    settle();
    QLineEdit* field = nullptr;
    for (QLineEdit* each :
         builder->inspectorPane().findChildren<QLineEdit*>(QStringLiteral("string-list-field"))) {
        if (each->isVisible()) {
            field = each;
            break;
        }
    }
    ASSERT_NE(field, nullptr);
    // A keyword field as long as the longest keyword the store takes: the paste cut to it is still
    // a keyword, which the quiet save after the edit stores, keeping the notice. (A longer one is
    // refused, and a failed save clears the status line for its error.)
    field->setMaxLength(24);
    // The keyboard arrives at the field, as Tab brings it there.
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    ASSERT_TRUE(TextPaste::insert(*field, QString(field->maxLength() + 10, QLatin1Char('a'))));
    QLabel* status = builder->canvasPane().statusLine();
    auto* title = builder->canvasPane().findChild<QLabel*>(QStringLiteral("builder-canvas-title"));
    ASSERT_NE(title, nullptr);
    WorkflowBuilderSession& session = builder->session();
    const auto judge = [&](TextPaste::Cut cut, const QString& name) {
        const QString message = TextPaste::cutMessage(cut, c.language);
        // Judged once the quiet save that follows an edit is done, as the page then stays however
        // fast the machine: the notice outlives the save.
        ASSERT_TRUE(eventually([&] { return !session.autoSavePending(); }));
        ASSERT_TRUE(eventually([&] { return status->isVisible() && status->text() == message; }));
        EXPECT_TRUE(session.errorMessage().isEmpty()) << session.errorMessage().toStdString();
        eventually([&] {
            return drawnWhollyInView(title) && drawnWhollyInView(status) && drawnWhollyInView(field);
        });
        settle();
        saveScreenshot(*window, name);
        EXPECT_TRUE(drawnWhollyInView(title)) << name.toStdString() << ": the canvas's title";
        EXPECT_EQ(status->text(), message) << name.toStdString();
        EXPECT_TRUE(drawnWhollyInView(status)) << name.toStdString() << ": the message";
        EXPECT_TRUE(drawnWhollyInView(field)) << name.toStdString() << ": the field";
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(drawnFaults(window).isEmpty()) << drawnFaults(window).join('\n').toStdString();
    };
    const QString name =
        QStringLiteral("builder-cut-paste-%1-%2").arg(c.language.rawValue(), QLatin1String(c.screen.name));
    judge(TextPaste::Cut::shortened, name);
    // The page scrolled back to its start (by the wheel or its bar), then a paste the full field
    // refuses: the message comes into view with the field again.
    auto* page = view.findChild<QScrollArea*>(QStringLiteral("settings-page-fit"));
    ASSERT_NE(page, nullptr);
    page->horizontalScrollBar()->setValue(0);
    TextPaste::insert(*field, QStringLiteral("more"));
    judge(TextPaste::Cut::refused, name + QStringLiteral("-refused"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesScreens, BuilderCutPasteInViewTest,
                         testing::ValuesIn(drawnLanguageScreenCases(SettingsPage::commands)), drawnCaseName);

// A sheet as the user opens it from its page, at its own size, in either language.
struct DrawnSheetCase {
    const char* name;
    SettingsPage page;
    std::function<void(SettingsView&, AppLanguage)> open;
    // Texts the sheet draws itself (not through a label): each must be in a shown label, so that
    // the walk judges it whole. [0] Japanese, [1] English.
    std::array<const char*, 2> shownText = {nullptr, nullptr};
    // Whether it is judged on the smallest screen too: a sheet larger than that screen.
    bool onSmallScreen = false;
    AppLanguage language = AppLanguage::japanese;
    DrawnScreen screen = kDrawnScreens[0];
};

void PrintTo(const DrawnSheetCase& c, std::ostream* out)
{
    *out << c.name << " in " << c.language.rawValue().toStdString() << " on " << c.screen.name;
}

SchedulingDestinationList drawnDestinations()
{
    return {{QStringLiteral("仕事"), QStringLiteral("家族")},
            QStringLiteral("仕事"),
            SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::calendar,
                                                 SchedulingPermissionState::granted)};
}

void drawnNoFiles(QWidget*, const std::function<void(const QList<QUrl>&)>&) {}

QDateTime drawnNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(8, 0));
}

void openDrawnSheet(QDialog* sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Many data files found unreadable at once, each kept in its own way.
QList<UnreadableDataFiles::Entry> drawnUnreadableFiles()
{
    using Keeping = UnreadableDataFiles::Keeping;
    const QString folder = QStringLiteral("/home/user/.local/share/Quorlin Public/");
    const char* names[] = {"websites.json",
                           "quick-commands.json",
                           "usage.json",
                           "dock.json",
                           "call-words.json",
                           "snippets.json",
                           "Workflows/user.morning-routine.json"};
    QList<UnreadableDataFiles::Entry> files;
    for (int round = 0; round < 4; ++round) {
        for (const char* name : names) {
            const QString path =
                folder + QString::fromUtf8(name) + (round ? QString::number(round) : QString());
            UnreadableDataFiles::Entry entry{
                path, {FileProblem::Kind::notJSON, path, 0, 120 + round, {}}, {}};
            if (round == 1) {
                entry.problem = {FileProblem::Kind::unexpectedContent, path, 0, -1,
                                 QStringLiteral("\"hotKey\": expected a string")};
                entry.keptAside = path + QStringLiteral(".unreadable-20260305-080000");
            }
            if (QString::fromUtf8(name).startsWith(QLatin1String("Workflows/")) || round == 3) {
                entry.keeping = Keeping::inPlace;
            }
            files.append(entry);
        }
    }
    return files;
}

template <typename Page> Page* drawnPage(SettingsView& view)
{
    auto* page = view.currentPage()->findChild<Page*>();
    return page ? page : qobject_cast<Page*>(view.currentPage());
}

std::vector<DrawnSheetCase> drawnSheetCases()
{
    const std::vector<DrawnSheetCase> sheets = {
        {"iconRules",
         SettingsPage::websites,
         [](SettingsView& view, AppLanguage) {
             emit drawnPage<WebsiteEditorPane>(view)->iconRulesRequested();
         },
         {"またはドロップ", "or drop"},
         true},
        {"bulkImport", SettingsPage::websites,
         [](SettingsView& view, AppLanguage) {
             view.currentPage()->findChild<QPushButton*>(QStringLiteral("websites-bulk-import"))->click();
         }},
        {"dockPicker", SettingsPage::dock,
         [](SettingsView& view, AppLanguage) { drawnPage<DockSettingsPage>(view)->openPicker(); }},
        {"shareCard", SettingsPage::dashboard,
         [](SettingsView& view, AppLanguage) { drawnPage<DashboardPage>(view)->openShareCard(); }},
        {"applicationPicker", SettingsPage::commands,
         [](SettingsView& view, AppLanguage) {
             drawnPage<WorkflowBuilderView>(view)->pickApplication(ResourcePickerTarget::firstOpen());
         }},
        {"websitePicker", SettingsPage::commands,
         [](SettingsView& view, AppLanguage) {
             drawnPage<WorkflowBuilderView>(view)->pickWebsite(ResourcePickerTarget::firstOpen());
         }},
        {"shortcutLibrary",
         SettingsPage::commands,
         [](SettingsView& view, AppLanguage) {
             ShortcutLibraryContext chrome;
             chrome.name = QStringLiteral("Google Chrome");
             drawnPage<WorkflowBuilderView>(view)->openShortcutLibrary(chrome);
         },
         {},
         true},
        {"tutorial",
         SettingsPage::settings,
         [](SettingsView& view, AppLanguage) { view.showFirstRunTutorial(); },
         {},
         true},
        {"permissions",
         SettingsPage::settings,
         [](SettingsView& view, AppLanguage) { view.showPermissionSetup(); },
         {},
         true},
        {"accessibilityHelp",
         SettingsPage::settings,
         [](SettingsView& view, AppLanguage) {
             view.currentPage()->findChild<QPushButton*>(QStringLiteral("settings-permission-help"))->click();
         },
         {},
         true},
        {"iconCrop",
         SettingsPage::websites,
         [](SettingsView& view, AppLanguage language) {
             QImage wide(96, 48, QImage::Format_ARGB32);
             wide.fill(Qt::darkCyan);
             openDrawnSheet(new WebsiteIconCropSheet(
                 wide, [](const QByteArray&) { return std::optional<QString>(); }, language, view.window()));
         },
         {},
         true},
        {"iconRuleOverwrite", SettingsPage::websites,
         [](SettingsView& view, AppLanguage language) {
             WebsiteStore& store = drawnPage<WebsiteSettingsPage>(view)->model().store();
             WebsiteIconRule incoming = store.iconRules().first();
             incoming.id = QUuid::createUuid();
             openDrawnSheet(new WebsiteRuleOverwriteSheet(store, {store.iconRules().first(), incoming},
                                                          language, view.window()));
         }},
        {"calendarEditor", SettingsPage::scheduling,
         [](SettingsView& view, AppLanguage language) {
             CalendarEditDraft draft;
             draft.title = QStringLiteral("四半期の振り返りミーティング（全体）");
             draft.startDate = QDateTime(QDate(2026, 3, 6), QTime(15, 0));
             draft.endDate = draft.startDate.addSecs(3600);
             draft.calendarTitle = QStringLiteral("仕事");
             draft.urlString = QStringLiteral("https://chat.example.com/room/42");
             draft.attachmentURLs = {QUrl::fromLocalFile("/home/user/資料/議事次第.pdf")};
             openDrawnSheet(new CalendarEditorSheet(
                 {draft, language, drawnDestinations, drawnNoFiles, drawnNow}, view.window()));
         }},
        // The alert that lists the data files that could not be read: the list scrolls, the
        // button stays in view.
        {"unreadableDataAlert",
         SettingsPage::settings,
         [](SettingsView&, AppLanguage language) {
             QtAlertPresenter(ScreenFittedSheet::room, QuorlinProductIcon::alertImage)
                 .run(unreadableDataAlert(language, drawnUnreadableFiles()));
         },
         {},
         true},
        // A login item the desktop refused to change, under the restart alert's title.
        {"lifecycleAlert", SettingsPage::settings,
         [](SettingsView& view, AppLanguage language) {
             view.showLifecycleError(
                 language.text(UiText::restartFailed),
                 settingsText(SettingsText::loginItemFailed, language,
                              {QStringLiteral("~/.config/autostart/quorlin.desktop: Permission denied")}));
         }},
        {"reminderEditor", SettingsPage::scheduling,
         [](SettingsView& view, AppLanguage language) {
             ReminderEditDraft draft;
             draft.title = QStringLiteral("牛乳を買う");
             draft.dueDate = QDateTime(QDate(2026, 3, 6), QTime(0, 0));
             draft.hasDueDate = true;
             draft.addsAlert = true;
             draft.listTitle = QStringLiteral("仕事");
             openDrawnSheet(new ReminderEditorSheet(
                 {draft, 540, language, drawnDestinations, drawnNoFiles, drawnNow}, view.window()));
         }},
    };
    std::vector<DrawnSheetCase> cases;
    for (const DrawnSheetCase& sheet : sheets) {
        for (AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            for (const DrawnScreen& screen : kDrawnScreens) {
                if (screen.visible != kDrawnScreens[0].visible && !sheet.onSmallScreen) {
                    continue;
                }
                DrawnSheetCase c = sheet;
                c.language = language;
                c.screen = screen;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

class DrawnSheetTest : public DrawnLayoutFixture, public testing::WithParamInterface<DrawnSheetCase> {
protected:
    void TearDown() override
    {
        ScreenFittedSheet::setFreeAreaForTests(std::nullopt);
        DrawnLayoutFixture::TearDown();
    }
};

// Every sheet as it is drawn, judged as the pages are, on a common screen and (a sheet larger than
// it) on the smallest: there it fits the screen whole, its body scrolling inside. A sheet may open
// modally (its own event loop): it is judged and closed from inside that loop.
TEST_P(DrawnSheetTest, EveryControlOfTheSheetIsDrawnWhole)
{
    const DrawnSheetCase& c = GetParam();
    ScreenFittedSheet::setFreeAreaForTests(c.screen.visible);
    SettingsView& view = show({c.page, c.language, c.screen});
    QString name = QStringLiteral("drawn-sheet-%1-%2").arg(QLatin1String(c.name), c.language.rawValue());
    if (c.screen.visible != kDrawnScreens[0].visible) {
        name += QStringLiteral("-") + QLatin1String(c.screen.name);
    }
    QSet<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            before.insert(window);
        }
    }
    QStringList faults;
    bool judged = false;
    bool shown = true;
    const auto judge = [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || before.contains(window) || judged) {
                continue;
            }
            judged = true;
            saveScreenshot(*window, name);
            faults = drawnFaults(window);
            const QSize frame = window->frameGeometry().size().expandedTo(window->size());
            if (frame.width() > c.screen.visible.width() || frame.height() > c.screen.visible.height()) {
                faults << QStringLiteral("%1x%2 does not fit the screen's %3x%4")
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(c.screen.visible.width())
                              .arg(c.screen.visible.height());
            }
            if (const char* text = c.shownText[c.language == AppLanguage::english ? 1 : 0]) {
                const QList<QLabel*> labels = window->findChildren<QLabel*>();
                shown = std::any_of(labels.begin(), labels.end(), [text](const QLabel* label) {
                    return label->isVisible() && label->text().contains(QString::fromUtf8(text));
                });
            }
            if (auto* dialog = qobject_cast<QDialog*>(window)) {
                dialog->reject();
            } else {
                window->close();
            }
        }
    };
    QTimer judging;
    judging.setInterval(300);
    QObject::connect(&judging, &QTimer::timeout, judge);
    judging.start();
    c.open(view, c.language);
    ASSERT_TRUE(eventually([&] { return judged; }, 5000));
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join('\n').toStdString();
    EXPECT_TRUE(shown) << name.toStdString() << " draws its caption where the walk cannot judge it";
}

INSTANTIATE_TEST_SUITE_P(SheetsLanguages, DrawnSheetTest, testing::ValuesIn(drawnSheetCases()),
                         [](const testing::TestParamInfo<DrawnSheetCase>& info) {
                             std::string name = std::string(info.param.name) + "_" +
                                                info.param.language.rawValue().toStdString();
                             if (info.param.screen.visible != kDrawnScreens[0].visible) {
                                 name += "_small_screen";
                             }
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(PagesLanguagesScreens, DrawnLayoutTest, testing::ValuesIn(drawnPageCases()),
                         drawnCaseName);

class DrawnDashboardTest : public DrawnLayoutFixture, public testing::WithParamInterface<DrawnPageCase> {};

// The dashboard after a month of steady use of applications, websites and commands, read down as
// the user scrolls it: the calls tile's caption names three kinds with counts in the hundreds, and
// it and every other text are drawn whole, however narrow the tiles get.
TEST_P(DrawnDashboardTest, AMonthOfUseIsDrawnWhole)
{
    const DrawnPageCase c = GetParam();
    const AppStores& stores = m_composition->stores();
    ASSERT_FALSE(stores.websites->websites().isEmpty());
    ASSERT_FALSE(stores.workflows->workflows().isEmpty());
    const std::pair<QString, int> uses[] = {
        {CandidateIdentifier::application(m_fakes.applications->applications.first().bundleIdentifier), 186},
        {CandidateIdentifier::website(stores.websites->websites().first().id), 143},
        {CandidateIdentifier::workflow(stores.workflows->workflows().first().id), 105},
    };
    // In the order of time, one use an hour in turn, over the 27 days before now.
    const QDateTime start = QDateTime::currentDateTime().addDays(-27);
    int hour = 0;
    for (const auto& [id, count] : uses) {
        for (int n = 0; n < count; ++n, ++hour) {
            stores.usageActivity->record(id, start.addSecs(qint64(hour % (27 * 24)) * 3600));
        }
    }
    SettingsView& view = show(c);
    auto* dashboard = qobject_cast<DashboardPage*>(view.currentPage());
    ASSERT_NE(dashboard, nullptr);
    ASSERT_EQ(dashboard->summary().total, 186 + 143 + 105);
    auto* scroll = dashboard->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* window = m_composition->settingsWindow().window();
    const QString name = QStringLiteral("drawn-dashboard-month-%1-%2")
                             .arg(c.language.rawValue(), QString::fromLatin1(c.screen.name));
    QStringList faults;
    for (int at = 0, picture = 0;; at += scroll->viewport()->height(), ++picture) {
        scroll->verticalScrollBar()->setValue(at);
        settle();
        saveScreenshot(*window, picture == 0 ? name : name + QStringLiteral("-%1").arg(picture));
        // A tile's figure that gives way by a smaller font is judged by what it draws.
        faults << drawnFaults(window);
        if (at >= scroll->verticalScrollBar()->maximum()) {
            break;
        }
    }
    for (const DashboardTileValue* value : dashboard->findChildren<DashboardTileValue*>()) {
        if (value->shownText() != value->text()) {
            faults << QStringLiteral("figure \"%1\" drawn as \"%2\"").arg(value->text(), value->shownText());
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesScreens, DrawnDashboardTest,
                         testing::ValuesIn(drawnLanguageScreenCases(SettingsPage::dashboard)), drawnCaseName);

} // namespace
