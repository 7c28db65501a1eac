#include "App/SettingsWindowController.h"
#include "Models/AppSettings.h"
#include "Services/QuickCommandStore.h"
#include "Services/WebsiteLibraryMirroring.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TabReadingOrder.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Settings/AliasRowsField.h"
#include "Views/Settings/CandidateOrderSection.h"
#include "Views/Settings/DisplaySettingsSection.h"
#include "Views/Settings/GeneralSettingsModel.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/PlainTextCandidateSection.h"
#include "Views/Settings/SearchSettingsPage.h"
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/WebsiteSettingsModel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Google Test builds a new fixture for each test, so a value stored by one test is not seen by the
// next. The defaults are declared first because the settings are constructed over them and must be
// destroyed before them.
struct SettingsFixture : ::testing::Test {
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
};

using DisplaySettingsTest = SettingsFixture;

TEST_F(DisplaySettingsTest, OptionsAreFixedAndAStrayStoredValueShowsNoChoiceUntilOneIsPicked)
{
    using Row = DisplaySettingsSection::Row;
    // Zero has a different meaning per row: for recent items it reads as showing none, for pinned
    // items as showing all of them. The label therefore depends on the row as well as on the
    // number.
    EXPECT_EQ(DisplaySettingsSection::optionLabel(Row::recentItems, 0, AppLanguage::japanese), "表示しない");
    EXPECT_EQ(DisplaySettingsSection::optionLabel(Row::pinnedItems, 0, AppLanguage::japanese), "すべて");
    EXPECT_EQ(DisplaySettingsSection::optionLabel(Row::visibleRows, 7, AppLanguage::japanese), "7行");
    EXPECT_EQ(DisplaySettingsSection::optionLabel(Row::resultLimit, 60, AppLanguage::english), "60 items");

    settings.setResultLimit(200); // read unchecked from the defaults
    DisplaySettingsSection section(settings);
    // The pickers are named by position: 0 holds the visible row count and 3 the result limit, as
    // the values checked below show.
    auto* rows = section.findChild<QComboBox*>("display-picker-0");
    auto* results = section.findChild<QComboBox*>("display-picker-3");
    ASSERT_TRUE(rows && results);
    EXPECT_EQ(rows->currentData().toInt(), 7); // the defaults are among the options
    EXPECT_EQ(results->currentIndex(), -1);
    EXPECT_EQ(settings.resultLimit(), 200);
    // QComboBox emits activated for a user's choice and not for a change made by code, so this
    // emission stands in for a pick. Index 2 is the option for 100, and picking it replaces the
    // stray 200 that building the section had left alone.
    emit results->activated(2);
    EXPECT_EQ(settings.resultLimit(), 100);
    settings.setEmptyStateVisibleRows(12); // a change made elsewhere shows at once
    EXPECT_EQ(rows->currentData().toInt(), 12);
}

TEST(CandidateOrderSectionTest, ExclusionLabelsNameApplicationsWebsitesAndTheRest)
{
    // The website's id is written in upper case here and in lower case in the exclusion keys
    // below, so the match has to be made on the id's value and not on its spelling.
    RegisteredWebsite site;
    site.id = QUuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    site.name = "社内Wiki";
    // The lookup gets the application id without its "app:" prefix. An application it does not
    // know is labelled with that bare id, as "gone.desktop" is.
    const auto applicationName = [](const QString& id) -> std::optional<QString> {
        return id == "org.example.Editor.desktop" ? std::optional<QString>("Editor") : std::nullopt;
    };
    const QList<RecommendationExclusionLabel> labels = CandidateOrderSection::labels(
        {"app:gone.desktop", "app:org.example.Editor.desktop", "file:/tmp/a.txt",
         "website:6f9619ff-8b86-d011-b42d-00c04fc964ff", "website:00000000-0000-0000-0000-000000000001"},
        {site}, applicationName, AppLanguage::japanese);
    // The labels keep the order of the keys. A website id that matches no registered site gets a
    // general name for a deleted website, while a file key is shown whole with an empty kind.
    const QList<RecommendationExclusionLabel> expected{
        {"app:gone.desktop", "gone.desktop", "アプリ"},
        {"app:org.example.Editor.desktop", "Editor", "アプリ"},
        {"file:/tmp/a.txt", "file:/tmp/a.txt", ""},
        {"website:6f9619ff-8b86-d011-b42d-00c04fc964ff", "社内Wiki", "Webサイト"},
        {"website:00000000-0000-0000-0000-000000000001", "削除したWebサイト", "Webサイト"},
    };
    EXPECT_EQ(labels, expected);
}

class PlainTextCandidateTest : public SettingsFixture {
protected:
    // The shown arrow of the rule now on `row` (the rows made before stay, hidden, until the next
    // turn of the event loop).
    static QToolButton* shownArrow(const QWidget& section, const QuickCommandStore& store, qsizetype row,
                                   bool down)
    {
        // The row is looked up in the store and not in the layout, so after a move this finds the
        // arrow of whichever rule now stands there.
        const QString id = store.fallbackRules().at(row).id.toString(QUuid::WithoutBraces);
        const QList<QToolButton*> named = section.findChildren<QToolButton*>(
            (down ? QStringLiteral("settings-rule-down-") : QStringLiteral("settings-rule-up-")) + id);
        // A widget counts as visible only when its window is shown too, so the section must be
        // shown before this is called; otherwise the result is null even though the arrow exists.
        const auto shown =
            std::find_if(named.cbegin(), named.cend(), [](QToolButton* each) { return each->isVisible(); });
        return shown == named.cend() ? nullptr : *shown;
    }
};

TEST_F(PlainTextCandidateTest, RuleTitlesFollowTheChosenServices)
{
    QuickCommandRule rule;
    struct Case {
        QuickCommandRule::ActionKind action;
        const char* expected;
    };
    settings.setSearchEngine(SearchEngine::bing);
    settings.setAiSearchEngine(AISearchEngine::claude);
    // The stored name is set for every case, so the first four also prove that their titles ignore
    // it; the web action is the one here that shows it.
    rule.name = "stored name";
    const Case cases[] = {
        {QuickCommandRule::ActionKind::google, "Bingで検索"},
        {QuickCommandRule::ActionKind::aiSearch, "Claudeで検索"},
        {QuickCommandRule::ActionKind::memo, "Appleメモに保存"},
        {QuickCommandRule::ActionKind::reminder, "リマインダーに登録"},
        {QuickCommandRule::ActionKind::web, "stored name"},
    };
    for (const Case& c : cases) {
        rule.action = c.action;
        EXPECT_EQ(PlainTextCandidateSection::title(rule, settings), QString::fromUtf8(c.expected));
    }
    rule.action = QuickCommandRule::ActionKind::web;
    EXPECT_EQ(PlainTextCandidateSection::symbol(rule), "command");
    settings.setAppLanguage(AppLanguage::english);
    rule.action = QuickCommandRule::ActionKind::google;
    EXPECT_EQ(PlainTextCandidateSection::title(rule, settings), "Search with Bing");
}

TEST_F(PlainTextCandidateTest, ArrowsAtTheEndsAreDisabledAndMovesReachTheStore)
{
    QTemporaryDir folder;
    QuickCommandStore store(folder.path(), FixedClock().clock());
    const QList<QuickCommandRule> before = store.fallbackRules();
    // With a single rule the first row would also be the last, both its arrows would be disabled,
    // and there would be no second rule to swap with.
    ASSERT_GE(before.size(), 2);
    PlainTextCandidateSection section(settings, store);
    const QList<QToolButton*> arrows = section.findChildren<QToolButton*>();
    // Each row contributes two buttons, up before down, so row n has its up arrow at 2n and its
    // down arrow at 2n + 1. That is why index 1 below is "down" on the first row.
    ASSERT_EQ(arrows.size(), before.size() * 2);
    EXPECT_FALSE(arrows.first()->isEnabled()); // up on the first row
    EXPECT_FALSE(arrows.last()->isEnabled());  // down on the last row
    arrows.at(1)->click();                     // down on the first row
    // The press swaps the first two rules, and the result is read from the store, so it shows that
    // the move was saved there and not just drawn.
    EXPECT_EQ(store.fallbackRules().at(1).id, before.at(0).id);
    EXPECT_EQ(store.fallbackRules().at(0).id, before.at(1).id);
}

// The rules' symbols are in the secondary colour, even where the desktop's icon theme has a coloured
// picture under the same name.
TEST_F(PlainTextCandidateTest, TheRuleSymbolsAreInTheSecondaryColourWhateverTheIconTheme)
{
    // A small but complete icon theme is written to disk: an index file naming one directory, and
    // in it solid green pictures under two icon names. If a rule took its symbol from the theme
    // unchanged, the green would show up in the pixel check.
    QTemporaryDir themes;
    const QString theme = themes.filePath("colourful");
    ASSERT_TRUE(QDir().mkpath(theme + "/16x16/actions"));
    QFile index(theme + "/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=colourful\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage coloured(16, 16, QImage::Format_ARGB32);
    coloured.fill(Qt::green);
    for (const char* name : {"edit-find", "accessories-text-editor"}) {
        ASSERT_TRUE(coloured.save(theme + "/16x16/actions/" + name + ".png"));
    }
    // The icon theme is state of the whole process, so it is put back even when an ASSERT leaves
    // the test early. The old values are captured here, before the two setters below run, and the
    // guard is destroyed before the temporary folder it was declared after.
    const auto restore = qScopeGuard([paths = QIcon::themeSearchPaths(), name = QIcon::themeName()] {
        QIcon::setThemeName(name);
        QIcon::setThemeSearchPaths(paths);
    });
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName("colourful");
    // Without this check a theme that failed to load would let the test pass without proving
    // anything about themed icons.
    ASSERT_TRUE(QIcon::hasThemeIcon("edit-find"));

    QTemporaryDir folder;
    QuickCommandStore store(folder.path(), FixedClock().clock());
    PlainTextCandidateSection section(settings, store);
    const QColor secondary = section.palette().color(QPalette::PlaceholderText);
    int symbols = 0;
    for (QWidget* row : section.findChildren<QWidget*>("settings-plain-text-rule")) {
        const QImage picture =
            row->findChildren<QLabel*>().first()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Faint edge pixels are left out. Where colour is stored multiplied by alpha it is
                // rounded, and at alpha 64 one step is already about 4 of 255, so fainter pixels
                // give back too inexact a colour to compare.
                if (pixel.alpha() >= 64) {
                    ++drawn;
                    // The limit of 12 is for the three channel differences added together, which
                    // allows about 4 per channel. Pure green against a middle grey of 128 would
                    // give 128 + 127 + 128 = 383.
                    ASSERT_LE(std::abs(pixel.red() - secondary.red()) +
                                  std::abs(pixel.green() - secondary.green()) +
                                  std::abs(pixel.blue() - secondary.blue()),
                              12)
                        << "symbol " << symbols << " at " << x << "," << y;
                }
            }
        }
        // A fully transparent picture would pass the colour check with no pixel compared, so at
        // least one pixel must have been drawn.
        EXPECT_GT(drawn, 0) << "symbol " << symbols;
        ++symbols;
    }
    EXPECT_GE(symbols, 2);
    // This part asserts nothing: it builds the section again in each language and saves a picture
    // of it. The language is set first so that the new section is made with it.
    for (const AppLanguage language : AppLanguage::allCases()) {
        settings.setAppLanguage(language);
        PlainTextCandidateSection pictured(settings, store);
        pictured.resize(640, pictured.sizeHint().height());
        saveScreenshot(pictured, "plain-text-rules-" + language.rawValue());
    }
}

// An arrow moves its rule: the keyboard goes with the rule, to the same arrow on the row it reached,
// or to its other arrow where that one is now disabled (the rule reached the top or the bottom), so
// that Space does not swap the two rules back.
TEST_F(PlainTextCandidateTest, TheKeyboardFollowsTheRuleItsArrowMoved)
{
    QTemporaryDir folder;
    QuickCommandStore store(folder.path(), FixedClock().clock());
    const qsizetype count = store.fallbackRules().size();
    // The first step needs a middle row. With two rules, moving down from the first would reach
    // the last row, where the down arrow is disabled, and the expected focus would be wrong.
    ASSERT_GE(count, 3);
    struct Step {
        const char* name;
        qsizetype row;
        bool down;
        qsizetype rowAfter;
        bool downAfter;
    };
    // The steps run one after another on the same store, so each acts on the order the one before
    // left. With rules A B C D the order becomes B A C D, then B A D C, then A B D C, and the last
    // step brings back A B C D.
    const Step steps[] = {
        {"down from the first", 0, true, 1, true},
        {"down to the last", count - 2, true, count - 1, false},
        {"up to the first", 1, false, 0, true},
        {"up from the last", count - 1, false, count - 2, false},
    };
    PlainTextCandidateSection section(settings, store);
    section.show();
    QApplication::setActiveWindow(&section);
    // Qt sets this attribute on a window when the user moves focus with the keyboard. Focus is
    // given by code here, so the test sets it to make the window count as one in keyboard use.
    section.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    const auto arrow = [&](qsizetype row, bool down) { return shownArrow(section, store, row, down); };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The rule's id is kept from before the key press because its row changes; comparing ids
        // afterwards shows that this very rule moved to the expected row.
        const QUuid moved = store.fallbackRules().at(step.row).id;
        QToolButton* pressed = arrow(step.row, step.down);
        ASSERT_TRUE(pressed && pressed->isEnabled());
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
        QCoreApplication::processEvents();
        ASSERT_EQ(store.fallbackRules().at(step.rowAfter).id, moved);
        // The arrow is looked up afresh, since the button that was pressed may by now be a hidden
        // one from the old rows. Comparing against the visible one fails if focus stayed behind on
        // it.
        EXPECT_EQ(QApplication::focusWidget(), arrow(step.rowAfter, step.downAfter))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "nothing");
    }
}

// Rows made before the view is first shown come in the Tab order where they are seen, not after the
// controls below them.
TEST_F(SettingsFixture, RowsMadeBeforeTheFirstShowingComeInTheTabOrderWhereTheyAreSeen)
{
    QTemporaryDir folder;
    QuickCommandStore store(folder.path(), FixedClock().clock());
    // The search page is given two search folders and one excluded path, so that it has rows to
    // place in the Tab order before it is ever shown.
    settings.setFileSearchEnabled(true);
    settings.setSearchScopes({"/srv/one", "/srv/two"});
    settings.setExcludedPaths({"/srv/old"});
    // Each view is made by a function so that it is built inside the loop, before its window is
    // shown. Adding it to the layout makes it a child of that window, which deletes it at the end
    // of the pass.
    struct View {
        const char* name;
        std::function<QWidget*()> make;
    };
    const View views[] = {
        {"search folders", [&]() -> QWidget* { return new SearchSettingsPage(settings, {}); }},
        {"plain text rules", [&]() -> QWidget* { return new PlainTextCandidateSection(settings, store); }},
        {"alias rows",
         []() -> QWidget* {
             auto* aliases = new AliasRowsField(AppLanguage::japanese);
             aliases->setRows({AliasRow{QUuid::createUuid(), "mail"}, AliasRow{QUuid::createUuid(), "post"}});
             return aliases;
         }},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QLineEdit(QStringLiteral("above")));
        QWidget* made = view.make();
        column->addWidget(made);
        column->addWidget(new QLineEdit(QStringLiteral("below")));
        window.resize(760, 900);
        window.show();
        QCoreApplication::processEvents();
        // The order check below could pass on a view with hardly anything to reach by Tab, so a
        // minimum number of stops is required first. Two alias rows, for example, give a field and
        // a remove button each, plus the button that adds a row.
        EXPECT_GE(TabReadingOrder::stops(made).size(), 4);
        // An empty text means no step ran against the order seen; comparing joined text instead of
        // a count makes a failure print the offending steps.
        EXPECT_EQ(TabReadingOrder::stepsAgainstTheOrderSeen(&window).join('\n').toStdString(), "");
    }
}

using SearchSettingsTest = SettingsFixture;

TEST(SearchSettingsRulesTest, ExtensionsAndPathsAreShownAsTheUserExpects)
{
    // The text is split at commas, each part is trimmed and empty parts are dropped. Case and a
    // leading dot are kept as typed: " log ,TMP,, .iso " gives "log", "TMP" and ".iso".
    EXPECT_EQ(SearchSettingsPage::parsedExtensions(" log ,TMP,, .iso "), QStringList({"log", "TMP", ".iso"}));
    EXPECT_TRUE(SearchSettingsPage::parsedExtensions(" , ,").isEmpty());
    // A semicolon does not separate extensions, and a repeated one is not removed.
    EXPECT_EQ(SearchSettingsPage::parsedExtensions("log,log;tmp"), QStringList({"log", "log;tmp"}));
    EXPECT_EQ(SearchSettingsPage::displayPath("/home/u/Documents", "/home/u"), "~/Documents");
    EXPECT_EQ(SearchSettingsPage::displayPath("/home/u", "/home/u"), "~");
    // "/home/user2/x" begins with the same characters as "/home/u" but is not inside it, so the
    // home folder must match up to a path separator before "~" replaces it.
    EXPECT_EQ(SearchSettingsPage::displayPath("/home/user2/x", "/home/u"), "/home/user2/x");
    EXPECT_EQ(SearchSettingsPage::displayPath("node_modules", "/home/u"), "node_modules");
}

TEST_F(SearchSettingsTest, TheCommaJustTypedStaysWhileTheFieldHasFocus)
{
    SearchSettingsPage page(settings, {});
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QLineEdit* field = page.extensionField();
    field->setFocus();
    // The settings are updated while typing. After "log," they hold just "log", and writing that
    // back into the focused field would remove the comma, so the next extension could not be
    // typed.
    QTest::keyClicks(field, "log,");
    EXPECT_EQ(field->text(), "log,");
    EXPECT_EQ(settings.excludedExtensions(), QStringList({"log"}));
    QTest::keyClicks(field, " tmp");
    EXPECT_EQ(settings.excludedExtensions(), QStringList({"log", "tmp"}));
    emit field->editingFinished(); // leaving the field shows the stored form
    EXPECT_EQ(field->text(), "log,tmp");
}

TEST_F(SearchSettingsTest, FoldersAreAddedAtTheEndAndRemovedByPosition)
{
    settings.setSearchScopes({"/a", "/b", "/c"});
    settings.setFileSearchEnabled(true); // with file search off the folder list cannot be used
    // This stands for the folder dialog's answer. The page's callback captures it by reference, so
    // resetting it later makes the next call return without an answer, which is how a cancelled
    // dialog looks to the page.
    std::optional<QString> chosen = "/a";
    SearchSettingsPage page(settings, [&](QWidget*, const QString&, const auto& answer) {
        if (chosen) {
            answer(*chosen);
        }
    });
    page.addFolder(false);
    EXPECT_EQ(settings.searchScopes(), QStringList({"/a", "/b", "/c", "/a"})); // no check for repeats
    chosen.reset();
    page.addFolder(true);
    EXPECT_EQ(settings.excludedPaths().size(), 4); // cancelled: unchanged defaults
    // Objects passed to deleteLater live until this event is delivered, and with no event loop
    // running processEvents may leave them. Delivering it here keeps the search below from finding
    // a button of a discarded row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The row of "/b" removes "/b", not the last entry.
    QToolButton* removeB = nullptr;
    // The buttons are told apart by the path label that shares their parent, so the test does not
    // depend on the order in which the rows were made.
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        const QList<QLabel*> labels = button->parentWidget()->findChildren<QLabel*>();
        if (std::any_of(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "/b"; })) {
            removeB = button;
        }
    }
    ASSERT_TRUE(removeB);
    removeB->click();
    // The list was /a, /b, /c, /a, and just the entry at position 1 is gone. Both copies of "/a"
    // stay, which removal by an unrelated match or from the end would not give.
    EXPECT_EQ(settings.searchScopes(), QStringList({"/a", "/c", "/a"}));
    settings.setSearchScopes({});
    QCoreApplication::processEvents();
    auto* empty = page.findChild<QLabel*>("settings-path-list-empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), "検索対象がありません");
}

// Plays the desktop for the general settings: loginState is what the desktop holds, and
// loginError, when set, makes each change fail. The actions capture the fixture, so a test can
// alter either field after a model or page has been built on the context.
struct GeneralSettingsTest : SettingsFixture {
    LaunchAtLoginService::State loginState = LaunchAtLoginService::State::disabled;
    std::optional<QString> loginError;
    SettingsContext context{settings};

    void SetUp() override
    {
        context.actions.loginItemState = [this] { return loginState; };
        context.actions.setLaunchAtLogin = [this](bool enabled) {
            // A failing change leaves the state as it was, so a toggle that reads the state back
            // must show the old value.
            if (!loginError) {
                loginState =
                    enabled ? LaunchAtLoginService::State::enabled : LaunchAtLoginService::State::disabled;
            }
            return loginError;
        };
        context.actions.browserApplications = [] {
            return QList<IndexedApplication>{
                {"Firefox", "firefox.desktop", QUrl::fromLocalFile("/apps/firefox.desktop")}};
        };
    }
};

TEST_F(GeneralSettingsTest, AStoredBrowserThatIsGoneStaysVisibleAsMissing)
{
    using Option = GeneralSettingsModel::BrowserOption;
    const QList<IndexedApplication> browsers{
        {"Firefox", "firefox.desktop", QUrl::fromLocalFile("/apps/firefox.desktop")}};
    // An empty stored path means the system default, which heads the list, so no "not found" entry
    // is added even when no browser is installed.
    EXPECT_EQ(GeneralSettingsModel::browserOptions("", {}, AppLanguage::japanese),
              QList<Option>({{"システムのデフォルト", ""}}));
    EXPECT_EQ(GeneralSettingsModel::browserOptions("/apps/firefox.desktop", browsers, AppLanguage::japanese),
              QList<Option>({{"システムのデフォルト", ""}, {"Firefox", "/apps/firefox.desktop"}}));
    // A stored path that matches no browser is put second, between the default and the installed
    // ones, and keeps its path as the value so that the stored choice can still be shown as
    // selected.
    EXPECT_EQ(GeneralSettingsModel::browserOptions("/gone.desktop", browsers, AppLanguage::english),
              QList<Option>({{"System default", ""},
                             {"Selected browser not found", "/gone.desktop"},
                             {"Firefox", "/apps/firefox.desktop"}}));
}

TEST_F(GeneralSettingsTest, LoginItemChangesReadTheStateBackAndFailuresSayWhatFailed)
{
    GeneralSettingsModel model(context);
    model.refresh();
    EXPECT_FALSE(model.loginToggleIsOn());
    // No value means success; on failure the returned text is the message to show.
    EXPECT_EQ(model.setLaunchAtLogin(true), std::nullopt);
    EXPECT_TRUE(model.loginToggleIsOn());

    loginError = "disk full";
    EXPECT_EQ(model.setLaunchAtLogin(false), "ログイン項目を変更できませんでした：disk full");
    EXPECT_TRUE(model.loginToggleIsOn()); // the toggle shows what the desktop still holds
    // The same model is used on after the switch, so the message's language must be taken from the
    // settings at each call and not fixed at construction.
    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(model.setLaunchAtLogin(false), "Couldn’t change the login item: disk full");

    // A login item waiting for approval counts as on, and refresh is what makes the model pick up
    // a state changed outside it.
    loginState = LaunchAtLoginService::State::requiresApproval;
    model.refresh();
    EXPECT_TRUE(model.loginToggleIsOn());
}

// The window's one alert for the program's start and stop: a failed login-item change comes under
// the same title as a failed restart, its own message saying what failed.
TEST_F(GeneralSettingsTest, ALoginItemFailureIsShownUnderTheRestartAlertsTitle)
{
    // The host records alerts in the order they arrive and ignores navigation. It is declared
    // outside the loop so that it outlives each page that refers to it, and is cleared per
    // language.
    struct RecordingHost : SettingsPageHost {
        void selectPage(std::optional<SettingsPage>) override {}
        void selectCategory(SettingsCategory) override {}
        void showLifecycleError(const QString& title, const QString& message) override
        {
            alerts.append({title, message});
        }
        QList<std::pair<QString, QString>> alerts;
    } host;
    context.actions.restart = [] { return std::optional<QString>("no relauncher"); };
    loginError = "disk full";
    for (const AppLanguage language : AppLanguage::allCases()) {
        settings.setAppLanguage(language);
        host.alerts.clear();
        GeneralSettingsPage page(context, host, {}, {});
        // The change fails, so loginState stays disabled and the second language starts from the
        // same state as the first.
        page.loginToggle()->click();
        page.findChild<QPushButton*>("settings-restart")->click();
        const QString title =
            language == AppLanguage::english ? "Couldn’t Restart Quorlin" : "Quorlinを再起動できませんでした";
        const QString login = language == AppLanguage::english
                                  ? "Couldn’t change the login item: disk full"
                                  : "ログイン項目を変更できませんでした：disk full";
        // The alerts must come in click order and are checked without running the event loop, so
        // both clicks have to report before they return.
        EXPECT_EQ(host.alerts,
                  (QList<std::pair<QString, QString>>{{title, login}, {title, "no relauncher"}}));
    }
}

struct SettingsRouterTest : SettingsFixture {
    SettingsPageRegistry registry;
    int filesBuilt = 0;
    SettingsContext context{settings};

    void SetUp() override
    {
        // The counter tells a page built again from one that was kept, which could not be seen
        // from the look of the page.
        registry.add(SettingsPage::files, [this](SettingsContext&, SettingsPageHost&) -> QWidget* {
            ++filesBuilt;
            auto* page = new QLabel("files");
            page->setObjectName("test-files-page");
            return page;
        });
    }
};

TEST_F(SettingsRouterTest, EveryPageShowsSomethingAndIsBuiltAfreshEachTime)
{
    SettingsView view(context, registry);
    EXPECT_EQ(view.selectedPage(), SettingsPage::settings);
    EXPECT_TRUE(view.sidebar()->row(SettingsPage::settings)->isSelected());
    for (SettingsPage page : SettingsPages::allCases()) {
        view.selectPage(page);
        ASSERT_TRUE(view.currentPage()) << toRaw(page).toStdString();
        // Only the files page is registered here: every other page, and the settings page's
        // categories, stay empty.
        EXPECT_EQ(view.currentPage()->findChild<QWidget*>("settings-page-empty") != nullptr,
                  page != SettingsPage::files)
            << toRaw(page).toStdString();
    }
    view.selectPage(SettingsPage::files);
    // QPointer becomes null once the widget is deleted. A page merely waiting for deferred
    // deletion would still be non-null, so the build count below is needed as well.
    QPointer<QWidget> first = view.currentPage()->findChild<QWidget*>("test-files-page");
    view.selectPage(SettingsPage::files); // clicking the selected row again keeps the page
    EXPECT_FALSE(first.isNull());
    // The loop built the files page once and moved on, returning to it built it a second time, and
    // selecting it while it was already selected added nothing.
    EXPECT_EQ(filesBuilt, 2);

    view.selectPage(std::nullopt); // no selection shows the settings page, with no row highlighted
    for (SettingsPage page : SettingsPages::allCases()) {
        EXPECT_FALSE(view.sidebar()->row(page)->isSelected());
    }
    EXPECT_TRUE(view.currentPage()->findChild<QWidget*>("settings-category-picker"));
}

TEST_F(SettingsRouterTest, ALanguageSwitchRetitlesTheWindowAndTheSidebarAtOnce)
{
    SettingsWindowController controller(context, registry);
    EXPECT_EQ(controller.window()->windowTitle(), "Quorlin 設定");
    // The row is fetched once, before the language switch, and used after it, so the switch must
    // retitle the existing row and not replace it.
    SettingsSidebarRow* applications = controller.view()->sidebar()->row(SettingsPage::applications);
    EXPECT_EQ(applications->text(), "アプリ");
    EXPECT_EQ(applications->accessibleName(), "アプリを開く");
    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(controller.window()->windowTitle(), "Quorlin Settings");
    EXPECT_EQ(applications->text(), "Applications");
    EXPECT_EQ(applications->accessibleName(), "Open Applications");
    EXPECT_EQ(controller.view()->sidebar()->row(SettingsPage::dock)->accessibleName(), "Open Quorlin Dock");
    // The object name is an identifier and not a title, so it must not follow the language;
    // lookups by name rely on that.
    EXPECT_EQ(applications->objectName(), "settings-sidebar-applications");
}

TEST_F(SettingsRouterTest, ShowingTheWindowAgainKeepsWhatWasImportedIntoTheShortcutLibrary)
{
    QTemporaryDir data;
    WebsiteStore websites(QDir(data.path()).filePath("websites.json"));
    RegisteredWebsite wiki;
    wiki.id = QUuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    wiki.name = "Wiki";
    wiki.urlString = "https://wiki.example.com";
    ASSERT_FALSE(websites.upsert(wiki));
    // The store and the folder are set before the controller is built on this context. Both are
    // declared earlier than the controller, so they are still there while it is being destroyed.
    context.websites = &websites;
    context.dataFolder = data.path();
    SettingsWindowController controller(context, registry);
    const QString libraryPath = QDir(data.path()).filePath("shortcut-library.json");
    // The file is read anew on each call. A missing file gives empty bytes, which parse to no
    // entries, so the helpers also work before the first mirroring.
    const auto library = [&] {
        QFile file(libraryPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto names = [&] {
        QHash<QString, QString> found; // id → name
        for (const QJsonValue& profile : QJsonDocument::fromJson(library()).array()) {
            found.insert(profile.toObject().value("id").toString(),
                         profile.toObject().value("name").toString());
        }
        return found;
    };
    // The mirrored entry's id is "website." followed by the website's id in lower case and without
    // braces, although the id was given in upper case above.
    const QString wikiMirror = "website.6f9619ff-8b86-d011-b42d-00c04fc964ff";
    // Each showing mirrors the websites off the main thread.
    const auto showAndMirror = [&] {
        // The wait matters: reading the library while mirroring is still running could see the
        // file from before it.
        controller.show();
        return eventually([&] { return controller.libraryMirroring()->isIdle(); });
    };

    ASSERT_TRUE(showAndMirror());
    EXPECT_EQ(names().value(wikiMirror), "Wiki");
    // The number of entries is taken as found, and the later sizes are checked relative to it, so
    // the test does not assume that the wiki is the sole one.
    const qsizetype mirrors = names().size();
    controller.window()->hide();
    // The hotkeys page imports a service while the window is away.
    WorkflowShortcutLibraryStore hotkeys(data.path());
    const auto imported = hotkeys.importDocument(
        {"quorlin-hotkeys",
         1,
         {{"Notes", QString("notes"), std::nullopt, std::nullopt, {{"k", "slash", {}, {}}}}}});
    // The import returns a variant, and holding this alternative means it succeeded; otherwise the
    // checks below would compare a library without the imported service.
    ASSERT_TRUE(std::holds_alternative<ShortcutLibraryImportResult>(imported));
    const QByteArray afterImport = library();
    ASSERT_EQ(names().size(), mirrors + 1);

    ASSERT_TRUE(showAndMirror()); // the websites did not change: the library is left as the import wrote it
    // Comparing the raw bytes is stricter than comparing names: a rewrite with the same entries in
    // another order or format would fail too.
    EXPECT_EQ(library(), afterImport);
    controller.window()->hide();
    wiki.name = "Team wiki";
    ASSERT_FALSE(websites.upsert(wiki));
    ASSERT_TRUE(showAndMirror()); // a renamed website is mirrored into the library as it is now
    // Renaming keeps the website's id, so its entry is updated in place: the count stays the same,
    // the name is the new one, and the imported "Notes" is still present.
    EXPECT_EQ(names().size(), mirrors + 1);
    EXPECT_EQ(names().value(wikiMirror), "Team wiki");
    EXPECT_TRUE(names().values().contains("Notes"));
}

} // namespace
