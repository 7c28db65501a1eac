#include "App/AppComposition.h"
#include "App/LauncherPanelController.h"
#include "App/SettingsWindowController.h"
#include "App/StatusMenuController.h"
#include "Core/QuorlinJson.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Services/Dock/DockStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/SearchCoordinator.h"
#include "Services/ShortcutLibraryMirror.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/Eventually.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dashboard/DashboardPage.h"
#include "Views/Dock/DockSettingsPage.h"
#include "Views/Launcher/LauncherResultList.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Settings/CandidateOrderSection.h"
#include "Views/Settings/GeneralSettingsPage.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A feature that only records how it was installed and adds one tray entry.
class RecordingFeature : public FeatureModule {
public:
    explicit RecordingFeature(QList<SearchCoordinator*>& installs) : m_installs(installs) {}
    void install(FeatureInstallation& installation) override
    {
        m_installs.append(&installation.search);
        installation.addTrayAction({[](AppLanguage) { return QStringLiteral("Recorded"); }, [] {}});
    }

private:
    QList<SearchCoordinator*>& m_installs;
};

// Sites of the user's own, each at an address of its own.
QList<RegisteredWebsite> usersOwnSites(std::initializer_list<const char*> names)
{
    QList<RegisteredWebsite> sites;
    for (const char* name : names) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = QString::fromUtf8(name);
        site.urlString = QStringLiteral("https://%1.example/").arg(site.id.toString(QUuid::WithoutBraces));
        sites.append(site);
    }
    return sites;
}

// The id of a site's mirror in the shortcut library.
QString siteMirrorID(const QUuid& id)
{
    return QStringLiteral("website.") + id.toString(QUuid::WithoutBraces).toLower();
}

// The shortcut library's profiles on disk, by id.
QHash<QString, QJsonObject> libraryProfilesOnDisk(const QString& folder)
{
    QHash<QString, QJsonObject> profiles;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(readWholeFile(folder + "/shortcut-library.json")).array()) {
        profiles.insert(value.toObject().value("id").toString(), value.toObject());
    }
    return profiles;
}

// The sites mirrored into the library, with a shortcut recorded in each mirror as the user would.
void recordAShortcutForEachSite(const QString& folder, const QList<RegisteredWebsite>& sites)
{
    ASSERT_FALSE(ShortcutLibraryMirror(folder).mirror(sites, {}));
    WorkflowShortcutLibraryStore library(folder);
    // A copy: each upsert replaces the store's list.
    const QList<CustomShortcutProfile> stored = library.profiles();
    for (CustomShortcutProfile profile : stored) {
        profile.shortcuts = {
            {QStringLiteral("row"), QStringLiteral("新規"), QStringLiteral("ctrl+n"), {}, 0.5}};
        ASSERT_FALSE(library.upsert(profile));
    }
}

class AppCompositionTest : public TemporaryHomeTest {
protected:
    // One installed application, "Tool", as the scan finds it.
    void installTool()
    {
        const QString entry = m_home.dataHome() + "/applications/org.example.Tool.desktop";
        m_fakes.applications->applications = {
            IndexedApplication("Tool", "org.example.Tool.desktop", QUrl::fromLocalFile(entry))};
    }

    // The launcher's index made, as after start-up.
    static void indexApplications(AppComposition& composition)
    {
        QSignalSpy refreshed(&composition.searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
        composition.searchCoordinator().refreshApplications();
        ASSERT_TRUE(refreshed.wait(5000));
    }

    FakeAppEnvironment m_fakes;
};

TEST_F(AppCompositionTest, EverythingIsBuiltOnTheGivenEnvironmentAndEachFeatureInstalledOnce)
{
    const QString entry = m_home.dataHome() + "/applications/org.example.Notes.desktop";
    const QString iconFile = m_home.home() + "/notes.png";
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(iconFile, "PNG"));
    m_fakes.applications->applications = {
        IndexedApplication("Notes", "org.example.Notes.desktop", QUrl::fromLocalFile(entry))};
    m_fakes.applications->icons.insert(entry, iconFile);
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());

    QList<SearchCoordinator*> installs;
    AppComposition::Features features;
    features.push_back(std::make_unique<RecordingFeature>(installs));
    {
        AppComposition composition(environment, std::move(features));
        EXPECT_EQ(installs, QList<SearchCoordinator*>{&composition.searchCoordinator()});
        ASSERT_EQ(composition.trayActions().size(), 1);

        // The application scan is the environment's, and running applications are named after it.
        QSignalSpy refreshed(&composition.searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
        composition.searchCoordinator().refreshApplications();
        ASSERT_TRUE(refreshed.wait(5000));
        EXPECT_EQ(m_fakes.applications->scans, 1);
        RunningApplication running;
        running.windowClass = "org.example.Notes";
        const auto named = (*environment.runningApplicationNames)(running);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->path, entry);

        // The panel asks the environment's window system.
        composition.launcherPanel().show();
        EXPECT_FALSE(m_fakes.panel->prepared.isEmpty());

        // Application rows draw the icon the environment names.
        composition.launcherModel().queryEdited("Notes");
        const LauncherResultListModel& rows = composition.launcherPanel().view()->resultList()->listModel();
        bool sawApplication = false;
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.candidate(row).id == "app:org.example.Notes.desktop") {
                sawApplication = true;
                EXPECT_FALSE(rows.index(row).data(LauncherResultListModel::IconRole).value<QIcon>().isNull());
            }
        }
        EXPECT_TRUE(sawApplication);
        composition.launcherPanel().hide();
    }
}

// Every address of the settings window leads to a page of its own: none is left empty.
TEST_F(AppCompositionTest, EverySettingsPageAndCategoryIsRegistered)
{
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    const SettingsPageRegistry& pages = composition.settingsPages();
    for (SettingsPage page : SettingsPages::allCases()) {
        // The settings page itself is the window's own category picker.
        EXPECT_TRUE(page == SettingsPage::settings || pages.factory(page)) << toRaw(page).toStdString();
    }
    for (SettingsCategory category : SettingsCategories::allCases()) {
        EXPECT_TRUE(pages.categoryFactory(category)) << toRaw(category).toStdString();
    }
    EXPECT_TRUE(pages.tutorialSheet());
}

// A page host that goes nowhere.
class CompositionTestPageHost : public SettingsPageHost {
public:
    void selectPage(std::optional<SettingsPage>) override {}
    void selectCategory(SettingsCategory) override {}
    void showLifecycleError(const QString&, const QString&) override {}
};

// The dashboard names applications from the launcher's index: one used and since uninstalled is
// left out as before, without a walk of the desktop entries at each drawing of the page.
TEST_F(AppCompositionTest, DashboardNamesApplicationsFromTheLaunchersIndexWithoutScanning)
{
    installTool();
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    ASSERT_NO_FATAL_FAILURE(indexApplications(composition));
    const int scansOfTheIndex = m_fakes.applications->scans;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= 3; ++i) {
        for (const QString id : {"app:org.example.Tool.desktop", "app:org.example.Gone.desktop"}) {
            composition.stores().usage->record(id, QString(), now.addSecs(-60 * i));
            composition.stores().usageActivity->record(id, now.addSecs(-60 * i));
        }
    }
    SettingsContext context(composition.settings());
    CompositionTestPageHost host;
    const SettingsPageFactory* factory = composition.settingsPages().factory(SettingsPage::dashboard);
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> made((*factory)(context, host));
    auto* dashboard = qobject_cast<DashboardPage*>(made.get());
    ASSERT_TRUE(dashboard);
    for (const UsageDashboardPeriod period : {UsageDashboardPeriod::days7, UsageDashboardPeriod::allTime}) {
        dashboard->setPeriod(period);
        QStringList titles;
        for (const UsageRankingEntry& ranked : dashboard->summary().ranking(UsageItemKind::application)) {
            titles << ranked.item.title;
        }
        EXPECT_EQ(titles, QStringList{"Tool"});
    }
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex);
}

// The dashboard's links, clicked, lead to the history section and to the dock page. The window
// replaces the page that holds the link, and the closure the link calls with it.
TEST_F(AppCompositionTest, TheDashboardsLinksOpenThePagesTheyName)
{
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    composition.settingsWindow().show();
    SettingsView* view = composition.settingsWindow().view();
    struct LinkCase {
        const char* link;
        SettingsPage page;
        SettingsCategory category; // the dock link leaves the one chosen before
        const char* pageClass;
    };
    for (const LinkCase& link :
         {LinkCase{"dashboard-open-history", SettingsPage::settings, SettingsCategory::history,
                   "ActivityHistoryPage"},
          LinkCase{"dashboard-open-dock", SettingsPage::dock, SettingsCategory::basic, "DockSettingsPage"}}) {
        SCOPED_TRACE(link.link);
        view->selectCategory(SettingsCategory::basic);
        view->selectPage(SettingsPage::dashboard);
        auto* dashboard = qobject_cast<DashboardPage*>(view->currentPage());
        ASSERT_TRUE(dashboard);
        // Ninety days shown where the history keeps thirty: the history note shows its link.
        dashboard->setPeriod(UsageDashboardPeriod::days90);
        auto* button = dashboard->findChild<QPushButton*>(link.link);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(eventually(
            [&] { return view->selectedPage() == link.page && view->selectedCategory() == link.category; }));
        QList<QWidget*> shown = view->currentPage()->findChildren<QWidget*>();
        shown << view->currentPage();
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(),
                                [&](const QWidget* widget) { return widget->inherits(link.pageClass); }));
    }
}

// The dock page names its items from the launcher's index too: an uninstalled dock item is shown
// as missing without a walk of the desktop entries, neither when the page opens nor when it draws
// again after a store's change or a switch of mode.
TEST_F(AppCompositionTest, DockPageNamesItsItemsFromTheLaunchersIndexWithoutScanning)
{
    installTool();
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    ASSERT_NO_FATAL_FAILURE(indexApplications(composition));
    const int scansOfTheIndex = m_fakes.applications->scans;

    const QStringList items{"app:org.example.Gone.desktop", "app:org.example.Tool.desktop",
                            "app:org.example.Removed.desktop"};
    ASSERT_FALSE(composition.stores().dock->apply(DockMode::manual, 5, items));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& id : items) {
        composition.stores().usage->record(id, QString(), now.addSecs(-60));
    }
    SettingsContext context(composition.settings());
    CompositionTestPageHost host;
    const SettingsPageFactory* factory = composition.settingsPages().factory(SettingsPage::dock);
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> made((*factory)(context, host));
    auto* page = qobject_cast<DockSettingsPage*>(made.get());
    ASSERT_TRUE(page);
    page->resize(900, 700);
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->shownRows(), (QStringList{"1 ?", "2 Tool ⌘1", "3 ?"}));
    EXPECT_EQ(page->model().missingCount(), 2);

    // A use recorded and a switch to the automatic preview and back: each draws the page again.
    composition.stores().usage->record("app:org.example.Tool.desktop", QString(), now);
    QCoreApplication::processEvents();
    page->model().setMode(DockMode::automatic);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->shownRows(), QStringList{"1 Tool ⌘1"});
    page->model().setMode(DockMode::manual);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex);
}

// The other pages that name installed applications take them from the launcher's index as well:
// the general page's recommendation exclusions (an uninstalled one among them) and the hotkeys page.
TEST_F(AppCompositionTest, PagesNamingApplicationsOpenWithoutScanning)
{
    installTool();
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    QSignalSpy refreshed(&composition.searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
    composition.searchCoordinator().refreshApplications();
    ASSERT_TRUE(refreshed.wait(5000));
    const int scansOfTheIndex = m_fakes.applications->scans;
    for (const QString id : {"app:org.example.Tool.desktop", "app:org.example.Gone.desktop"}) {
        composition.stores().usage->record(id, QString(), QDateTime::currentDateTimeUtc());
        composition.stores().usage->forget(id);
    }
    ASSERT_EQ(composition.stores().usage->excludedRecommendationIDs().size(), 2);

    SettingsContext context(composition.settings());
    context.usage = composition.stores().usage.get();
    context.applications = environment.applications.get();
    context.dataFolder = m_home.dataFolder();
    CompositionTestPageHost host;
    const SettingsPageFactory* general = composition.settingsPages().categoryFactory(SettingsCategory::basic);
    ASSERT_TRUE(general);
    std::unique_ptr<QWidget> generalPage((*general)(context, host));
    QStringList texts;
    for (const QLabel* label : generalPage->findChildren<QLabel*>()) {
        // A name cut to the room of a page never shown reads whole in its label.
        const auto* elided = qobject_cast<const ElidedLabel*>(label);
        texts << (elided ? elided->fullText() : label->text());
    }
    EXPECT_TRUE(texts.contains("Tool"));
    EXPECT_TRUE(texts.contains("org.example.Gone.desktop"));

    const SettingsPageFactory* hotkeys = composition.settingsPages().factory(SettingsPage::hotkeys);
    ASSERT_TRUE(hotkeys);
    std::unique_ptr<QWidget> hotkeysPage((*hotkeys)(context, host));
    hotkeysPage->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex);

    // Its reload button asks the launcher's index to scan again, off the main thread.
    QToolButton* reload = nullptr;
    for (QToolButton* button : hotkeysPage->findChildren<QToolButton*>()) {
        if (button->toolTip() == libraryText(LibraryText::reloadHelp, composition.settings().appLanguage())) {
            reload = button;
        }
    }
    ASSERT_TRUE(reload);
    reload->click();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex + 1);
}

// A general page built before the start-up scan ends (the settings window opened at once) names an
// excluded application by its file id until then, and by its name as soon as the scan lands.
TEST_F(AppCompositionTest, AnExcludedApplicationIsNamedOnceTheScanEndsOnAPageBuiltBeforeIt)
{
    installTool();
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    const QString id = QStringLiteral("app:org.example.Tool.desktop");
    composition.stores().usage->record(id, QString(), QDateTime::currentDateTimeUtc());
    composition.stores().usage->forget(id);
    SettingsContext context(composition.settings());
    context.usage = composition.stores().usage.get();
    context.applications = environment.applications.get();
    context.dataFolder = m_home.dataFolder();
    CompositionTestPageHost host;
    const SettingsPageFactory* general = composition.settingsPages().categoryFactory(SettingsCategory::basic);
    ASSERT_TRUE(general);
    const auto shownPage = [&] {
        std::unique_ptr<QWidget> page((*general)(context, host));
        page->resize(760, 1400);
        page->show();
        return page;
    };
    const auto shownNames = [](const QWidget& page) {
        QStringList names;
        const auto* list = page.findChild<QWidget*>(QStringLiteral("settings-exclusions"));
        for (const QLabel* label : list ? list->findChildren<QLabel*>() : QList<QLabel*>()) {
            names << label->text();
        }
        return names;
    };
    const auto picture = [](QWidget& page, const char* name) {
        QWidget* section = page.findChild<CandidateOrderSection*>();
        ASSERT_TRUE(section);
        saveScreenshot(*section, QString::fromLatin1(name));
    };
    std::unique_ptr<QWidget> page = shownPage();
    EXPECT_TRUE(shownNames(*page).contains("org.example.Tool.desktop")) << "before the scan";

    ASSERT_NO_FATAL_FAILURE(indexApplications(composition));
    settle();
    const QStringList names = shownNames(*page);
    EXPECT_TRUE(names.contains("Tool")) << names.join(" | ").toStdString();
    EXPECT_FALSE(names.contains("org.example.Tool.desktop")) << names.join(" | ").toStdString();
    picture(*page, "settings-exclusions-after-scan-ja");
    composition.settings().setAppLanguage(AppLanguage::english);
    std::unique_ptr<QWidget> english = shownPage();
    settle();
    picture(*english, "settings-exclusions-after-scan-en");
}

// The tutorial's call-word example, typed into the launcher of a new install in the tutorial's
// language, makes the reminder it names; each call word it shows leads to what its label says.
TEST_F(AppCompositionTest, TheTutorialsCallWordExamplesDoWhatTheySayInEitherLanguage)
{
    FixedClock clock; // Thursday 11 June 2026, 10:20
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    environment.clock = clock.clock();
    AppComposition composition(environment);
    const auto tokyo = [](int day, int hour) {
        return QDateTime(QDate(2026, 6, day), QTime(hour, 0), QTimeZone("Asia/Tokyo"));
    };
    struct ExampleCase {
        AppLanguage language;
        QString title;
        QDateTime due;
        bool allDay;
    };
    const ExampleCase examples[] = {
        {AppLanguage::japanese, "牛乳を買う", tokyo(12, 0), true}, // tomorrow
        {AppLanguage::english, "buy milk", tokyo(11, 18), false},
    };
    const QRegularExpression quoted(QStringLiteral("[「“](.+)[」”]"));
    for (const ExampleCase& c : examples) {
        composition.settings().setAppLanguage(c.language);
        const QString shown = onboardingText(OnboardingText::callWordExample, c.language);
        const QRegularExpressionMatch example = quoted.match(shown);
        ASSERT_TRUE(example.hasMatch()) << shown.toStdString();
        const QString typed = example.captured(1);
        ASSERT_TRUE(typed.startsWith(QStringLiteral("r "))) << typed.toStdString();
        const QList<SearchCandidate> rows = composition.searchCoordinator().localCandidates(typed);
        ASSERT_FALSE(rows.isEmpty()) << typed.toStdString();
        EXPECT_EQ(rows.first().id, "callword:reminder") << typed.toStdString();
        const auto* reminder = std::get_if<CandidateActions::CreateReminder>(&rows.first().action);
        ASSERT_TRUE(reminder) << typed.toStdString();
        EXPECT_EQ(reminder->draft.title, c.title) << typed.toStdString();
        EXPECT_EQ(reminder->draft.dueDate, c.due) << typed.toStdString();
        EXPECT_EQ(reminder->draft.isAllDay, c.allDay) << typed.toStdString();

        // The chips beside it: r, c and m with the same text. The note word is the built-in
        // "Appleメモへ保存" command's keyword, which then saves it.
        const QString text = typed.mid(2);
        const std::pair<QString, QString> chips[] = {{"r", "callword:reminder"},
                                                     {"c", "callword:calendar"},
                                                     {"m", "workflow:quorlin.default.apple-note"}};
        for (const auto& [word, id] : chips) {
            const QList<SearchCandidate> chipRows =
                composition.searchCoordinator().localCandidates(word + QLatin1Char(' ') + text);
            ASSERT_FALSE(chipRows.isEmpty()) << word.toStdString();
            EXPECT_EQ(chipRows.first().id, id) << (word + QLatin1Char(' ') + text).toStdString();
        }
    }
}

// The browser choice is the launcher's index's, made off the main thread with each scan: the page
// opens without a walk of the desktop entries, and its refresh button asks for a new scan whose
// browsers the open page shows when it lands.
TEST_F(AppCompositionTest, GeneralPageListsTheIndexsBrowsersWithoutScanning)
{
    const auto application = [this](const QString& name, const QString& id, bool opensWebAddresses) {
        IndexedApplication indexed(name, id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id));
        indexed.opensWebAddresses = opensWebAddresses;
        return indexed;
    };
    m_fakes.applications->applications = {application("Firefox", "firefox.desktop", true),
                                          application("Editor", "editor.desktop", true),
                                          application("Chrome", "chrome.desktop", false)};
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    QSignalSpy refreshed(&composition.searchCoordinator(), &SearchCoordinator::applicationsRefreshed);
    composition.searchCoordinator().refreshApplications();
    ASSERT_TRUE(refreshed.wait(5000));
    const int scansOfTheIndex = m_fakes.applications->scans;

    composition.settingsWindow().show();
    composition.settingsWindow().view()->selectPage(SettingsPage::settings);
    composition.settingsWindow().view()->selectCategory(SettingsCategory::basic);
    QCoreApplication::processEvents();
    auto* page = composition.settingsWindow().view()->findChild<GeneralSettingsPage*>();
    ASSERT_TRUE(page);
    const auto pickerTexts = [page] {
        QStringList texts;
        for (int i = 1; i < page->browserPicker()->count(); ++i) {
            texts << page->browserPicker()->itemText(i);
        }
        return texts;
    };
    EXPECT_EQ(pickerTexts(), QStringList{"Firefox"});
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex);

    m_fakes.applications->applications.append(application("Chromium", "chromium.desktop", true));
    QPushButton* refresh = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->text() ==
            settingsText(SettingsText::refreshBrowsers, composition.settings().appLanguage())) {
            refresh = button;
        }
    }
    ASSERT_TRUE(refresh);
    refresh->click();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(m_fakes.applications->scans, scansOfTheIndex + 1);
    EXPECT_EQ(pickerTexts(), (QStringList{"Chromium", "Firefox"}));
}

RunningApplication runningApplication(qint32 processId, const QString& name)
{
    RunningApplication app;
    app.processId = processId;
    app.name = name;
    app.windowClass = name;
    return app;
}

QStringList quitRowNames(const QList<SearchCandidate>& rows)
{
    QStringList names;
    for (const SearchCandidate& row : rows) {
        if (const auto* quit = std::get_if<CandidateActions::QuitApplication>(&row.action)) {
            names.append(quit->name);
        }
    }
    return names;
}

QStringList snapshotNames(const QList<RunningApplicationSnapshot>& snapshot)
{
    QStringList names;
    for (const RunningApplicationSnapshot& app : snapshot) {
        names.append(app.name);
    }
    return names;
}

// Listing the running applications is a round trip per window: one search lists them once for
// both its quit rows and the launcher's snapshot, and a search that asks for neither lists nothing.
TEST_F(AppCompositionTest, OneSearchListsTheRunningApplicationsOnce)
{
    m_fakes.running->applications = {runningApplication(41, "Editor"), runningApplication(42, "Player")};
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment);
    LauncherModel& model = composition.launcherModel();
    for (const QString& text : {QStringLiteral("quit"), QStringLiteral("終了"), QStringLiteral("quit Ed")}) {
        SCOPED_TRACE(text.toStdString());
        const int listed = m_fakes.running->listings;
        model.queryEdited(text);
        EXPECT_EQ(m_fakes.running->listings, listed + 1);
    }
    EXPECT_EQ(quitRowNames(model.presentedResults()), QStringList{"Editor"});
    EXPECT_EQ(snapshotNames(model.runningApplicationsSnapshot()), (QStringList{"Editor", "Player"}));

    const int listed = m_fakes.running->listings;
    model.queryEdited("Editor");
    model.queryEdited("Edi");
    EXPECT_EQ(m_fakes.running->listings, listed);

    // A refresh (as after a quit) lists afresh each time, and the rows and snapshot agree.
    model.queryEdited("quit");
    m_fakes.running->applications.removeFirst();
    model.refresh();
    EXPECT_EQ(quitRowNames(model.presentedResults()), QStringList{"Player"});
    EXPECT_EQ(snapshotNames(model.runningApplicationsSnapshot()), QStringList{"Player"});
    model.queryEdited("Edi");
    const int beforeRefresh = m_fakes.running->listings;
    model.refresh();
    EXPECT_EQ(m_fakes.running->listings, beforeRefresh + 1);
}

TEST_F(AppCompositionTest, FeatureTrayActionsFollowTheFirstGroupInTheInterfaceLanguage)
{
    AppSettings settings(*m_fakes.defaults);
    int opened = 0;
    int featureRuns = 0;
    TrayAction feature{[](AppLanguage language) {
                           return language == AppLanguage::english ? QStringLiteral("Feature")
                                                                   : QStringLiteral("機能");
                       },
                       [&featureRuns] { ++featureRuns; }};
    StatusMenuController controller(settings, {[&opened] { ++opened; }, {}, {}, {}}, {feature}, false);
    controller.install();
    EXPECT_EQ(menuTexts(controller.menu()),
              (QStringList{"Quorlinを開く", "設定…", "機能", "-", "再起動", "終了"}));

    controller.menu()->actions().at(2)->trigger();
    controller.menu()->actions().at(0)->trigger();
    controller.menu()->actions().at(4)->trigger(); // an entry without an action does nothing
    EXPECT_EQ(featureRuns, 1);
    EXPECT_EQ(opened, 1);

    settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(menuTexts(controller.menu()),
              (QStringList{"Open Quorlin", "Settings…", "Feature", "-", "Restart", "Quit"}));
}

} // namespace

TEST_F(AppCompositionTest, WebsiteIconsGoThroughTheEnvironmentsNameServiceAndTransport)
{
    m_fakes.hostResolver->answer("example.com", {WebsiteIconNetworkPolicy::Address{{93, 184, 216, 34}}});
    m_fakes.hostResolver->answer("intranet.example.com", {WebsiteIconNetworkPolicy::Address{{10, 1, 2, 3}}});
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    m_fakes.iconTransport->answer("example.com/",
                                  QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
    m_fakes.iconTransport->answer("example.com/apple-touch-icon.png",
                                  "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(png.size()) +
                                      "\r\n\r\n" + png);
    AppEnvironment environment = m_fakes.environment(m_home.dataFolder());
    AppComposition composition(environment, {});

    const auto fetched =
        composition.websiteIconFetcher().fetchIconPNG(QStringLiteral("https://example.com/"));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(fetched));
    EXPECT_EQ(QImage::fromData(std::get<QByteArray>(fetched)).size(), QSize(512, 512));
    EXPECT_EQ(m_fakes.hostResolver->lookups("example.com"), 2);
    EXPECT_EQ(m_fakes.iconTransport->exchanges().value(0).address,
              (WebsiteIconNetworkPolicy::Address{{93, 184, 216, 34}}));

    const auto blocked =
        composition.websiteIconFetcher().fetchIconPNG(QStringLiteral("https://intranet.example.com/"));
    EXPECT_EQ(std::get<WebsiteIconFetchError>(blocked), WebsiteIconFetchError::blockedDestination);
    EXPECT_EQ(m_fakes.iconTransport->exchanges().size(), 2);
}

// A websites file that cannot be read is kept as it is, and the built-in sites stand in for it for
// the run. What follows the list is then left as the user's own list made it: opening the settings
// window (which mirrors the sites into the shortcut library), a first start's call words (which
// leave out the defaults a site's name owns) and the launcher's use of the sites write none of the
// files made from the user's sites.
TEST_F(AppCompositionTest, AnUnreadableWebsitesFileLeavesWhatFollowsTheListAsItWas)
{
    const QString folder = m_home.dataFolder();
    const QList<RegisteredWebsite> mine = usersOwnSites({"Mine", "Team wiki", "Reports"});
    const auto candidateID = [](const RegisteredWebsite& site) {
        return QStringLiteral("website:") + site.id.toString(QUuid::WithoutBraces).toLower();
    };
    {
        ASSERT_FALSE(ShortcutLibraryMirror(folder).mirror(mine, {}));
        UsageStore usage(folder);
        usage.record(candidateID(mine.first()), QStringLiteral("mine"), QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(usage.togglePinned(candidateID(mine.first())));
        usage.forget(candidateID(mine.last()));
        usage.flushPendingWrites();
        DockStore dock(folder);
        dock.add({candidateID(mine.first())});
    }
    // The user's list, cut off in the middle of its last site.
    const QByteArray websites = QuorlinJson::encode(WebsiteJson::encodeWebsites(mine)).chopped(40);
    m_home.writeFile(".local/share/Quorlin Public/websites.json", websites);
    const QStringList followers{"shortcut-library.json",          "usage.json", "pinned-candidates.json",
                                "recommendation-exclusions.json", "dock.json",  "call-words.json"};
    const auto contents = [&folder](const QString& name) -> std::optional<QByteArray> {
        QFile file(folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    };
    QHash<QString, std::optional<QByteArray>> before;
    for (const QString& name : followers) {
        before.insert(name, contents(name));
    }
    ASSERT_TRUE(before.value("shortcut-library.json"));
    ASSERT_FALSE(before.value("call-words.json")) << "a first start of the call words";

    AppEnvironment environment = m_fakes.environment(folder);
    {
        AppComposition composition(environment);
        ASSERT_EQ(composition.stores().websites->websites(), DefaultWebsites::values());
        composition.settingsWindow().show();
        composition.launcherPanel().show();
        composition.launcherModel().queryEdited(QStringLiteral("Mine"));
        ASSERT_TRUE(afterTimersDueWithin(1500));
        composition.launcherPanel().hide();
    }
    for (const QString& name : followers) {
        EXPECT_EQ(contents(name), before.value(name)) << name.toStdString();
    }
    EXPECT_EQ(readWholeFile(folder + "/websites.json"), websites);
}

// A list saved over an unreadable websites file is the user's from then on, but the sites it lacks
// were never removed: the shortcuts recorded for them stay in the library in the runs that follow,
// and come back with the sites when the kept file is put back. A site removed from the new list
// takes its mirror along.
TEST_F(AppCompositionTest, ASiteListSavedOverAnUnreadableOneKeepsTheShortcutsOfTheSitesItLacks)
{
    const QString folder = m_home.dataFolder();
    const QList<RegisteredWebsite> mine = usersOwnSites({"Mine", "Team wiki"});
    ASSERT_NO_FATAL_FAILURE(recordAShortcutForEachSite(folder, mine));
    const QHash<QString, QJsonObject> recorded = libraryProfilesOnDisk(folder);
    ASSERT_EQ(recorded.value(siteMirrorID(mine.first().id)).value("shortcuts").toArray().size(), 1);
    const QByteArray cut = QuorlinJson::encode(WebsiteJson::encodeWebsites(mine)).chopped(40);
    m_home.writeFile(".local/share/Quorlin Public/websites.json", cut);

    RegisteredWebsite added;
    added.id = QUuid::createUuid();
    added.name = QStringLiteral("Added");
    added.urlString = QStringLiteral("https://added.example/");
    AppEnvironment environment = m_fakes.environment(folder);
    const auto run = [&](const std::function<void(WebsiteStore&)>& change) {
        AppComposition composition(environment);
        change(*composition.stores().websites);
        composition.settingsWindow().show();
        ASSERT_TRUE(afterTimersDueWithin(1500));
    };
    run([&](WebsiteStore& websites) { ASSERT_FALSE(websites.upsert(added)); });
    const QStringList kept = QDir(folder).entryList({"websites.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readWholeFile(folder + "/" + kept.first()), cut);

    // The next start: the list on disk is the built-in sites and the one added.
    run([](WebsiteStore&) {});
    for (const RegisteredWebsite& site : mine) {
        EXPECT_EQ(libraryProfilesOnDisk(folder).value(siteMirrorID(site.id)),
                  recorded.value(siteMirrorID(site.id)))
            << site.name.toStdString();
    }
    EXPECT_TRUE(libraryProfilesOnDisk(folder).contains(siteMirrorID(added.id)));
    run([&](WebsiteStore& websites) { ASSERT_FALSE(websites.remove(added.id)); });
    EXPECT_FALSE(libraryProfilesOnDisk(folder).contains(siteMirrorID(added.id)))
        << "a removed site kept its mirror";
    EXPECT_EQ(libraryProfilesOnDisk(folder).value(siteMirrorID(mine.first().id)),
              recorded.value(siteMirrorID(mine.first().id)));

    // The kept file put back, mended: the sites are there with their shortcuts.
    ASSERT_TRUE(QFile::remove(folder + "/" + kept.first()));
    m_home.writeFile(".local/share/Quorlin Public/websites.json",
                     QuorlinJson::encode(WebsiteJson::encodeWebsites(mine)));
    run([&](WebsiteStore& websites) { ASSERT_EQ(websites.websites(), mine); });
    for (const RegisteredWebsite& site : mine) {
        EXPECT_EQ(libraryProfilesOnDisk(folder).value(siteMirrorID(site.id)).value("shortcuts"),
                  recorded.value(siteMirrorID(site.id)).value("shortcuts"))
            << site.name.toStdString();
    }
}

// A restore of the built-in sites keeps the list it replaces beside the file: the shortcuts recorded
// for its sites stay in the library while the copy lies there, in that run and the next, and come
// back with the sites when the copy is put back in the list's place.
TEST_F(AppCompositionTest, RestoringTheDefaultSitesKeepsTheShortcutsOfTheListItKeeps)
{
    const QString folder = m_home.dataFolder();
    const QList<RegisteredWebsite> mine = usersOwnSites({"Mine", "Team wiki"});
    ASSERT_NO_FATAL_FAILURE(recordAShortcutForEachSite(folder, mine));
    const QHash<QString, QJsonObject> recorded = libraryProfilesOnDisk(folder);
    ASSERT_EQ(recorded.value(siteMirrorID(mine.last().id)).value("shortcuts").toArray().size(), 1);
    m_home.writeFile(".local/share/Quorlin Public/websites.json",
                     QuorlinJson::encode(WebsiteJson::encodeWebsites(mine)));
    const auto keepsTheShortcuts = [&] {
        const QHash<QString, QJsonObject> library = libraryProfilesOnDisk(folder);
        for (const RegisteredWebsite& site : mine) {
            EXPECT_EQ(library.value(siteMirrorID(site.id)).value("shortcuts"),
                      recorded.value(siteMirrorID(site.id)).value("shortcuts"))
                << site.name.toStdString();
        }
    };

    AppEnvironment environment = m_fakes.environment(folder);
    {
        AppComposition composition(environment);
        composition.settingsWindow().show();
        composition.settingsWindow().view()->selectPage(SettingsPage::websites);
        auto* page = composition.settingsWindow().view()->findChild<WebsiteSettingsPage*>();
        ASSERT_TRUE(page);
        page->model().restoreDefaults();
        ASSERT_EQ(composition.stores().websites->websites(), DefaultWebsites::values());
        ASSERT_TRUE(afterTimersDueWithin(1500));
    }
    const QStringList kept = QDir(folder).entryList({"websites.json.replaced-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    keepsTheShortcuts();
    // The next start, the copy still beside the list.
    {
        AppComposition composition(environment);
        composition.settingsWindow().show();
        ASSERT_TRUE(afterTimersDueWithin(1500));
    }
    keepsTheShortcuts();

    // The copy put back: the sites are there with their shortcuts.
    ASSERT_TRUE(QFile::remove(folder + "/websites.json"));
    ASSERT_TRUE(QFile::rename(folder + "/" + kept.first(), folder + "/websites.json"));
    {
        AppComposition composition(environment);
        ASSERT_EQ(composition.stores().websites->websites(), mine);
        composition.settingsWindow().show();
        ASSERT_TRUE(afterTimersDueWithin(1500));
    }
    keepsTheShortcuts();
}
