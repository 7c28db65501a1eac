/*
 * Drives the whole dashboard page over stores kept in a temporary home, then the share-card sheet
 * on its own. A page test records uses at times counted back from the test clock, sets the
 * language and the dock, and only then calls page(), which takes the inputs as they stand. Results
 * are read from the page's summary and from child widgets found by object name. A change in a
 * store reaches an open page after the event loop has run, while a change of period shows at once.
 * The sheet tests skip the page and start from a summary built by hand.
 */
#include "Views/Dashboard/DashboardPage.h"
#include "Core/DockPolicy.h"
#include "Models/InterfaceText.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/LauncherStoresTest.h"
#include "Support/SitesReadLater.h"
#include "Support/SymbolPictures.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dashboard/DashboardHeatMapView.h"
#include "Views/Dashboard/DashboardRankingCard.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Dashboard/ShareCardPainter.h"
#include "Views/Dashboard/ShareCardSheet.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Shared/DrawnLayout.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/SidewaysScrollArea.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <optional>

namespace {

// Searches at every depth below the root, and one name may belong to several labels, so the result
// is a list. Callers compare the whole list, which also catches a label too many or too few.
QStringList labelTexts(const QWidget& root, const QString& objectName)
{
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>(objectName)) {
        texts << label->text();
    }
    return texts;
}

// Gives each test six installed applications, one command, an empty dock and an empty history. The
// stores are members, so they outlive a page held in a test's body. Any test that brings its own
// website store sets m_websites before calling page() and clears it again before that store goes.
class DashboardPageTest : public LauncherStoresTest {
protected:
    DashboardPageTest()
    {
        const char* names[][2] = {
            {"Terminal", "utilities-terminal"},       {"Text Editor", "accessories-text-editor"},
            {"Calculator", "accessories-calculator"}, {"Files", "system-file-manager"},
            {"Web Browser", "web-browser"},           {"Mail", "internet-mail"}};
        for (int i = 0; i < 6; ++i) {
            // The ids tool0.desktop to tool5.desktop follow the order of the names above, so tool0
            // is Terminal and tool1 is Text Editor. The icon name is filed under the full path
            // because that is what the icon cache asks with.
            const QString id = QStringLiteral("tool%1.desktop").arg(i);
            const QString path = m_home.dataHome() + "/applications/" + id;
            m_iconNames.insert(path, names[i][1]);
            m_applications << IndexedApplication(names[i][0], id, QUrl::fromLocalFile(path));
        }
        WorkflowDefinition command;
        command.id = QStringLiteral("user.report");
        command.name = QStringLiteral("Daily Report");
        command.isEnabled = true;
        command.steps = {WorkflowStep{WorkflowStep::Kind::openURL, "https://example.com/report"}};
        // A false result means the command was taken: later tests find it ranked as Daily Report.
        EXPECT_FALSE(m_workflows.add(command));
        CandidateIconProvider::installThemeFallbacks();
        // The cache is shared and can outlive this fixture, so the function carries its own copy
        // of the table instead of reaching through this. The copy is made here, after the loop has
        // filled the table. A path that is not in it gives an empty name.
        UsageItemIconCache::shared().setDesktopEntryIconName(
            [names = m_iconNames](const QString& path) { return names.value(path); });
    }

    // A month of use ending at the fixed clock's time: mornings on weekdays, more on Tuesdays.
    void generateMonthOfUse()
    {
        const QDateTime now = m_clock.now();
        // Day 0 is 27 days ago and day 27 is today, so the uses span 28 days, or four of each
        // weekday.
        for (int day = 0; day < 28; ++day) {
            const QDate date = now.date().addDays(-27 + day);
            const int weekday = date.dayOfWeek();
            // Qt counts Monday as 1, so 6 and 7 are the weekend with one use a day, 2 is Tuesday
            // with six, and the other weekdays get three.
            const int uses = weekday >= 6 ? 1 : (weekday == 2 ? 6 : 3);
            for (int k = 0; k < uses; ++k) {
                // Hours run from 9 to 17: day 1 with k = 2 gives 9 + 7 % 9 = 16, so 16:10. On a
                // Tuesday the six uses fall on three hours, two on each, because k × 3 repeats
                // after 9.
                const QDateTime at(date, QTime(9 + (k * 3 + day) % 9, 10), QTimeZone("Asia/Tokyo"));
                // Today's later hours would lie in the future of the test clock, so they are left
                // out.
                if (at > now) {
                    continue;
                }
                // Only k = 3 meets the condition, and only Tuesdays reach it, so the command is
                // used about once a week. For the applications the operators work from left to
                // right: k = 1 on day 3 gives 4 × 2 % 6 = 2, so tool2. The result stays within 0
                // to 5, the six installed ones.
                const QString id =
                    k % 4 == 3 ? QStringLiteral("workflow:user.report")
                               : QStringLiteral("app:tool%1.desktop").arg((k + day) % 6 * (k % 2 + 1) % 6);
                use(id, at);
            }
        }
    }
    // Both stores get the same call with the same time, as the page is built on both. Recording in
    // one alone would let their figures disagree.
    void use(const QString& id, const QDateTime& at)
    {
        m_activity.record(id, at);
        m_usage.record(id, QString(), at);
    }

    // Takes m_websites as it is at the moment of the call, null unless a test has set it. The
    // application list is fetched through a function instead, so it is read whenever the page
    // asks. The first empty slot after it is where another test passes its scan function. The page
    // comes back hidden, at a fixed size, and owned by the caller, who can end it before a store
    // it reads.
    std::unique_ptr<DashboardPage> page()
    {
        auto page = std::make_unique<DashboardPage>(DashboardPage::Inputs{m_settings,
                                                                          m_usage,
                                                                          &m_activity,
                                                                          &m_dockStore,
                                                                          m_websites,
                                                                          &m_workflows,
                                                                          m_clock.clock(),
                                                                          [this] { return m_applications; },
                                                                          {},
                                                                          {},
                                                                          {},
                                                                          "Asia/Tokyo"});
        page->resize(900, 1100);
        return page;
    }

    QHash<QString, QString> m_iconNames;
    QList<IndexedApplication> m_applications;
    DockStore m_dockStore{m_home.dataFolder()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    // Null in most tests. The fixture does not own what it points to.
    WebsiteStore* m_websites = nullptr;
};

// The page drawn while a long list of sites is still read at start: the websites' card says they are
// being read, not that the period has no records (their calls are counted already), and a site used
// is named there once the sites are in, without the page being opened again.
TEST_F(DashboardPageTest, ASiteReadAfterThePageWasDrawnJoinsTheRankings)
{
    const QString path = QDir(m_home.dataFolder()).filePath("websites.json");
    const QString id = SitesReadLater::storeOneSite(path);
    for (int i = 1; i <= 3; ++i) { // fewer calls show the empty state
        use(id, m_clock.now().addSecs(-60 * i));
    }
    const SitesReadLater later;
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        WebsiteStore websites(path);
        m_websites = &websites;
        auto dashboard = page();
        // The store must still be unread at this point, otherwise the waiting text checked below
        // would have no chance to appear.
        EXPECT_FALSE(websites.isLoaded());
        const QWidget* card = dashboard->findChild<QWidget*>("dashboard-ranking-website");
        ASSERT_TRUE(card);
        EXPECT_EQ(labelTexts(*card, "dashboard-ranking-empty"),
                  QStringList{language.text(UiText::viewWebsitesLoading)});
        saveScreenshot(*dashboard, "dashboard-sites-coming-" + language.rawValue());
        // Looks through the page's rows afresh on each call, since a redraw may replace the row
        // widgets. Rows are told apart by their candidateID property, not by the title shown.
        const auto ranked = [&dashboard, &id] {
            const auto rows = dashboard->findChildren<QAbstractButton*>("dashboard-ranking-row");
            return std::any_of(rows.cbegin(), rows.cend(), [&id](const QAbstractButton* row) {
                return row->property("candidateID") == id;
            });
        };
        // Checked before waiting, so that the row found afterwards can only come from a later
        // redraw.
        EXPECT_FALSE(ranked());
        EXPECT_TRUE(eventually(ranked)) << "the page was not drawn again once the sites were in";
        // The page goes before the store it reads. The fixture's pointer is cleared as well,
        // because the store ends with this pass of the loop.
        dashboard.reset();
        m_websites = nullptr;
    }
}

// A site list saved over one that could not be read lacks the user's own sites while their list lies
// kept aside beside the file: the dashboard words a used or docked site of that list as the dock page
// does, not as unused or gone; an uninstalled application is still called missing.
TEST_F(DashboardPageTest, SitesOfAListKeptAsideAreNotCalledUnusedOrGone)
{
    const QString path = QDir(m_home.dataFolder()).filePath("websites.json");
    const QString id = SitesReadLater::storeOneSiteThenKeepItsListAside(path);
    for (int i = 1; i <= 3; ++i) {
        use(id, m_clock.now().addSecs(-60 * i));
    }
    // One docked site from the list kept aside and one application that is not installed, in this
    // order, so the two kinds of unresolved item can be compared side by side below.
    m_dockStore.apply(DockMode::manual, 5, {id, "app:uninstalled.desktop"});
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        WebsiteStore websites(path);
        ASSERT_TRUE(websites.isLoaded() && websites.listMayLackSites());
        m_websites = &websites;
        auto dashboard = page();
        const QWidget* card = dashboard->findChild<QWidget*>("dashboard-ranking-website");
        ASSERT_TRUE(card);
        // The notice is filled in with 1 although the site was used three times, so the number
        // does not count calls.
        EXPECT_EQ(labelTexts(*card, "dashboard-ranking-empty"),
                  QStringList{dockText(DockText::keptAsideNotice, language, {"1"})});
        const QList<QWidget*> docked = dashboard->findChildren<QWidget*>("dashboard-dock-item");
        ASSERT_EQ(docked.size(), 2);
        EXPECT_EQ(docked[0]->toolTip(), dockText(DockText::keptAsideTitle, language) + "\n" +
                                            dockText(DockText::keptAsideCaption, language));
        // The site kept aside has an explaining tooltip but no warning mark; the mark is left for
        // the application that was not found.
        EXPECT_FALSE(docked[0]->findChild<QWidget*>("dashboard-dock-warning"));
        EXPECT_EQ(docked[1]->toolTip(), dashboardText(DashboardText::dockNotFound, language));
        EXPECT_TRUE(docked[1]->findChild<QWidget*>("dashboard-dock-warning"));
        saveScreenshot(*dashboard, "dashboard-sites-kept-aside-" + language.rawValue());
        dashboard.reset();
        m_websites = nullptr;
    }
}

TEST_F(DashboardPageTest, AMonthOfUseShowsTilesHeatMapAndRankings)
{
    generateMonthOfUse();
    // The first two entries resolve, one as an application and one as a command. The third matches
    // nothing installed and stands for an item that has gone.
    m_dockStore.apply(DockMode::manual, 5, {"app:tool0.desktop", "workflow:user.report", "app:gone.desktop"});
    auto dashboard = page();
    const UsageDashboardSummary& summary = dashboard->summary();
    // Below three calls the page shows its empty state and has no tiles, so the test stops here if
    // the generated month is too small.
    ASSERT_GE(summary.total, 3);
    EXPECT_TRUE(dashboard->shareButton()->isEnabled());
    EXPECT_EQ(labelTexts(*dashboard, "dashboard-tile-value"),
              (QStringList{DashboardPage::countText(summary.total, AppLanguage::japanese),
                           DashboardPage::busiestText(summary.heatMap, AppLanguage::japanese),
                           QString::number(summary.distinctItems) + "個"}));
    EXPECT_TRUE(dashboard->findChild<DashboardHeatMapView*>());
    EXPECT_FALSE(dashboard->findChild<QWidget*>("dashboard-empty"));
    // Only the item that no longer resolves carries the warning.
    QList<bool> warned;
    for (const QWidget* item : dashboard->findChildren<QWidget*>("dashboard-dock-item")) {
        warned << (item->findChild<QWidget*>("dashboard-dock-warning") != nullptr);
    }
    // The order follows the dock as applied above, so only the third item, app:gone.desktop, is
    // marked.
    EXPECT_EQ(warned, (QList<bool>{false, false, true}));
    saveScreenshot(*dashboard, "dashboard-month-ja");

    dashboard->setPalette(darkTestPalette());
    saveScreenshot(*dashboard, "dashboard-month-ja-dark");
    m_settings.setAppLanguage(AppLanguage::english);
    auto english = page();
    // Selects the top ranked item, so the picture also shows a chosen row. On an empty ranking
    // value(0) would give a default entry instead of failing.
    english->toggleSelected(english->summary().combinedRanking().value(0).item.id);
    QCoreApplication::processEvents();
    saveScreenshot(*english, "dashboard-month-en");
    english->setPalette(darkTestPalette());
    saveScreenshot(*english, "dashboard-month-en-dark");

    // All time: no heat map, the busiest tile says why.
    english->setPeriod(UsageDashboardPeriod::allTime);
    // No events are processed after setPeriod(), so the page must have been rebuilt by the time it
    // returns. A heat map still among the page's children, even one waiting to be deleted, would
    // be found by the next check.
    EXPECT_FALSE(english->summary().heatMap);
    EXPECT_FALSE(english->findChild<DashboardHeatMapView*>());
    EXPECT_TRUE(labelTexts(*english, "dashboard-tile-value").contains("—"));
    EXPECT_TRUE(labelTexts(*english, "dashboard-tile-caption").contains("Not available for All Time"));
}

// The calls tile's "sum", the notes' "info.circle" and the privacy line's "lock" are the program's
// own pictures in the secondary colour, light and dark, whatever the desktop's icon theme offers.
TEST_F(DashboardPageTest, TheTileAndNoteSymbolsAreTheProgramsOwnInTheSecondaryColour)
{
    const ColourfulIconTheme theme;
    generateMonthOfUse();
    // Switched off only after the month has been recorded, so the page has both figures to show
    // and a note about the history.
    m_settings.setActivityHistoryEnabled(false); // a note row
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        auto dashboard = page();
        dashboard->show();
        ASSERT_TRUE(laidOut(dashboard.get()));
        for (const bool dark : {false, true}) {
            if (dark) {
                dashboard->setPalette(darkTestPalette());
                // The change of palette can set off new layout work, so the page has to settle
                // again before its symbols are grabbed.
                ASSERT_TRUE(laidOut(dashboard.get()));
            }
            saveScreenshot(*dashboard, "dashboard-notes-" + language.rawValue() + (dark ? "-dark" : ""));
            QStringList seen;
            // Searched again in each pass, so no pointer is kept from before the change of
            // palette.
            for (DashboardSymbol* symbol : dashboard->findChildren<DashboardSymbol*>()) {
                if (symbol->symbol() != "sum" && symbol->symbol() != "info.circle" &&
                    symbol->symbol() != "lock") {
                    continue;
                }
                seen << symbol->symbol();
                // The placeholder colour of the symbol's own palette serves as the secondary
                // colour. It is read after the palette was set, so the dark pass compares with the
                // dark shade.
                const QColor secondary = symbol->palette().color(QPalette::PlaceholderText);
                EXPECT_TRUE(
                    showsSymbol(symbol->grab().toImage(), symbol->symbol(), secondary, symbol->width()))
                    << symbol->symbol().toStdString() << (dark ? " dark" : " light");
            }
            // The order of the widgets is not under test, so the names are sorted. The exact list
            // still catches a symbol that is missing or shown twice.
            seen.sort();
            EXPECT_EQ(seen, (QStringList{"info.circle", "lock", "sum"})) << (dark ? "dark" : "light");
        }
    }
}

// On the smallest screen, where the page has 542 across: the header's controls go under its title,
// and tiles, rankings and the dock fit across, each text whole, in either language; so does the
// page with nothing recorded yet and an empty dock.
TEST_F(DashboardPageTest, ThePageFitsAcrossTheSmallestScreen)
{
    // The unused pass has to come first: what the second pass records stays in the stores, and
    // there would be no empty page left to test.
    for (const bool used : {false, true}) {
        if (used) {
            generateMonthOfUse();
            m_dockStore.apply(DockMode::manual, 5, {"app:tool0.desktop", "workflow:user.report"});
        }
        for (const auto& [language, suffix] :
             {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
            m_settings.setAppLanguage(language);
            const QString name =
                QStringLiteral("dashboard-%1-narrow-%2").arg(used ? "month" : "empty", suffix);
            auto dashboard = page();
            dashboard->resize(542, 470);
            dashboard->show();
            QCoreApplication::processEvents();
            auto* scroll = dashboard->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << name.toStdString();
            QStringList faults;
            // Each part of the page scrolled into view, as the user reads down it.
            for (int at = 0;; at += scroll->viewport()->height()) {
                scroll->verticalScrollBar()->setValue(at);
                QCoreApplication::processEvents();
                for (const DrawnLayout::Fault& fault : DrawnLayout::faults(dashboard.get())) {
                    // A tile's figure gives way by a smaller font first: judged by what it draws.
                    const QString described = DrawnLayout::describe(fault);
                    if (!described.contains(QLatin1String("dashboard-tile-value"))) {
                        faults << described;
                    }
                }
                if (at >= scroll->verticalScrollBar()->maximum()) {
                    break;
                }
            }
            // Makes up for the tile figures left out above: the font may have shrunk, but the text
            // drawn has to be the whole text, without an ellipsis.
            for (const DashboardTileValue* value : dashboard->findChildren<DashboardTileValue*>()) {
                EXPECT_EQ(value->shownText(), value->text()) << name.toStdString();
            }
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join('\n').toStdString();
            // Takes the scroll area's content, not the page, so the picture is not limited to the
            // part scrolled into view.
            saveScreenshot(*scroll->widget(), name);
        }
    }
}

// The period choices, the chosen one filled with the accent, and the link to the history settings
// (a button drawn by a style sheet) each show the keyboard's ring, in either appearance.
TEST_F(DashboardPageTest, ThePeriodChoicesAndTheHistoryLinkShowTheRing)
{
    generateMonthOfUse();
    m_settings.setActivityHistoryEnabled(false); // the note with the link
    for (const bool dark : {false, true}) {
        auto dashboard = page();
        if (dark) {
            dashboard->setPalette(darkTestPalette());
        }
        dashboard->show();
        QApplication::setActiveWindow(dashboard.get());
        // Qt styles draw the focus frame only in a window marked as used by keyboard. Focus set
        // from code does not count as a key press, so the mark is set by hand.
        dashboard->setAttribute(Qt::WA_KeyboardFocusChange);
        // 30 days is the period chosen at the start, so the first two names cover a choice that is
        // not filled and one that is.
        for (const char* name :
             {"dashboard-period-days7", "dashboard-period-days30", "dashboard-open-history"}) {
            auto* control = dashboard->findChild<QAbstractButton*>(name);
            ASSERT_TRUE(control) << name;
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            // Filled in by the check and printed on failure, so a ring that is too faint can be
            // told from one that is missing.
            int changed = 0;
            EXPECT_TRUE(FocusRing::focusVisible(control, &changed))
                << name << (control->isChecked() ? " chosen" : "") << (dark ? " dark" : " light") << ": "
                << changed << " pixels changed";
            saveScreenshot(*dashboard,
                           QStringLiteral("dashboard-focus-%1%2")
                               .arg(QString::fromLatin1(name), dark ? QStringLiteral("-dark") : QString()));
        }
    }
}

// The period choices are one stop for Tab, as radio buttons are: Tab lands on the chosen period,
// whichever it is, however it was chosen, and before the action bar below the page (the page
// drawn again comes in the Tab order where it is seen); the arrows move to the next choice and
// choose it.
TEST_F(DashboardPageTest, TabLandsOnTheChosenPeriodAndArrowsMoveAmongThem)
{
    generateMonthOfUse();
    auto dashboard = page();
    dashboard->show();
    QApplication::setActiveWindow(dashboard.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dashboard.get()));
    // Where the keyboard is in the page's window. The bare X server of the tests (no window
    // manager) may take the activation from the window when the page is drawn again; the arrows
    // act only in the active window, so it is made active again before each key.
    const auto keyboard = [&] {
        if (!dashboard->isActiveWindow()) {
            QApplication::setActiveWindow(dashboard.get());
        }
        return dashboard->focusWidget();
    };
    // Starts from the page itself and presses Tab until a period choice has the focus, then
    // returns its name. Reaching the action bar first gives a text that says so, and twenty
    // presses without either give an empty string. Both differ from any expected name, so a
    // failure tells what went wrong.
    const auto tabIntoPicker = [&] {
        dashboard->setFocus(Qt::OtherFocusReason);
        for (int press = 0; press < 20; ++press) {
            QWidget* focus = keyboard();
            if (focus && focus->objectName().startsWith(QLatin1String("dashboard-period-"))) {
                return focus->objectName();
            }
            if (focus && dashboard->actionBar()->isAncestorOf(focus)) {
                return QStringLiteral("the action bar first: ") + focus->objectName();
            }
            // The key goes to the widget that has the focus, or to the page while none has it.
            QTest::keyClick(focus ? focus : dashboard.get(), Qt::Key_Tab);
        }
        return QString();
    };
    EXPECT_EQ(tabIntoPicker().toStdString(), "dashboard-period-days30");
    // Chosen elsewhere (not with the keyboard on the choices).
    dashboard->setFocus(Qt::OtherFocusReason);
    // The period is set from code while the focus is on the page, so Tab has to find the chosen
    // button by its state and not by where the focus was last.
    dashboard->setPeriod(UsageDashboardPeriod::days90);
    EXPECT_EQ(tabIntoPicker().toStdString(), "dashboard-period-days90");

    QTest::keyClick(keyboard(), Qt::Key_Right);
    // The key press does not promise that the period has changed when it returns, so the test
    // waits for it. Right leads from 90 days to all time.
    EXPECT_TRUE(eventually([&] { return dashboard->period() == UsageDashboardPeriod::allTime; }));
    ASSERT_TRUE(keyboard());
    // The focus has to follow the choice to its button after the redraw; otherwise the Left press
    // below would go nowhere.
    EXPECT_EQ(keyboard()->objectName(), "dashboard-period-allTime");
    QTest::keyClick(keyboard(), Qt::Key_Left);
    EXPECT_TRUE(eventually([&] { return dashboard->period() == UsageDashboardPeriod::days90; }));
    EXPECT_EQ(tabIntoPicker().toStdString(), "dashboard-period-days90");
}

// Commands whose one destination is a note, a reminder, an event or a Notion page are ranked and
// docked with that destination's symbol, not a blank document.
TEST_F(DashboardPageTest, CommandsToANoteReminderEventOrNotionShowTheirSymbol)
{
    const struct {
        const char* id;
        const char* name;
        WorkflowStep::Kind kind;
        const char* symbol;
    } commands[] = {{"memo", "Memo", WorkflowStep::Kind::saveAppleNote, "note.text"},
                    {"remind", "Remind", WorkflowStep::Kind::createReminder, "checklist"},
                    {"meet", "Meet", WorkflowStep::Kind::createCalendarEvent, "calendar"},
                    {"page", "Page", WorkflowStep::Kind::saveToNotion, "square.grid.2x2"}};
    const QDateTime now = m_clock.now();
    QStringList docked;
    int uses = 0;
    for (const auto& command : commands) {
        WorkflowDefinition made;
        made.id = command.id;
        made.name = command.name;
        made.isEnabled = true;
        made.steps = {WorkflowStep{command.kind, "{input}"}};
        ASSERT_FALSE(m_workflows.add(made));
        // The first command is used once, the second twice, and so on up to four times, which
        // fixes the ranking as Page, Meet, Remind, Memo.
        for (int i = 0; i <= uses; ++i) {
            // Each command has its own block of four ten-minute slots, so no two uses share a
            // time. The second command gets slots 5 and 6, or 50 and 60 minutes ago. The most used
            // command is also the one used longest ago, so the order can only come from the
            // counts.
            use(QStringLiteral("workflow:") + command.id, now.addSecs(-600 * (uses * 4 + i + 1)));
        }
        ++uses;
        docked << QStringLiteral("workflow:") + command.id;
    }
    m_dockStore.apply(DockMode::manual, 5, docked);
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        auto dashboard = page();
        QStringList ranked;
        for (const UsageRankingEntry& entry : dashboard->summary().combinedRanking()) {
            ranked << entry.item.title + " " + entry.item.icon.value;
            EXPECT_EQ(entry.item.icon.kind, UsageItemIcon::Kind::symbol) << entry.item.title.toStdString();
        }
        // The title and symbol are compared as one string, so this checks the ranking order and
        // each command's symbol together. Daily Report is missing because it was never used here.
        EXPECT_EQ(ranked, (QStringList{"Page square.grid.2x2", "Meet calendar", "Remind checklist",
                                       "Memo note.text"}));
        saveScreenshot(*dashboard, "dashboard-command-symbols-" + language.rawValue());
    }
}

// A full dock is wider than the page: a mouse wheel turning up and down over its strip brings the
// last items in; over a strip that fits, the turn is left to the page.
TEST_F(DashboardPageTest, AWheelTurnMovesAFullDockStripSideways)
{
    const QDateTime now = m_clock.now();
    // Three uses are enough to leave the empty state, so the page is drawn with its dock strip.
    for (int i = 0; i < 3; ++i) {
        use(QStringLiteral("app:tool%1.desktop").arg(i), now.addSecs(-3600 * (i + 1)));
    }
    const auto turn = [](QWidget* strip) {
        const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
        // One notch of an ordinary mouse wheel, purely vertical: a delta of -120 and no scroll
        // phase, which a touchpad would send. The strip has to turn this into sideways movement by
        // itself.
        QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip, &wheel);
        // A widget that has no use for a wheel event leaves it unaccepted, and it passes on to its
        // parent. The flag therefore tells whether the strip kept the turn.
        return wheel.isAccepted();
    };
    m_dockStore.apply(DockMode::manual, 5, {"app:tool0.desktop", "app:tool1.desktop"});
    {
        auto dashboard = page();
        dashboard->show();
        QCoreApplication::processEvents();
        auto* strip = dashboard->findChild<SidewaysScrollArea*>();
        ASSERT_TRUE(strip);
        EXPECT_FALSE(turn(strip->viewport())) << "a strip that fits leaves the turn to the page";
    }
    // The three used applications and seventeen since uninstalled.
    QStringList full{"app:tool0.desktop", "app:tool1.desktop", "app:tool2.desktop"};
    // Three applications and seventeen ids that match nothing make twenty, the number at which the
    // dock is full.
    for (int i = 0; i < 17; ++i) {
        full << QStringLiteral("app:gone%1.desktop").arg(i);
    }
    m_dockStore.apply(DockMode::manual, 5, full);
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        auto dashboard = page();
        dashboard->show();
        QCoreApplication::processEvents();
        auto* strip = dashboard->findChild<SidewaysScrollArea*>();
        ASSERT_TRUE(strip);
        QScrollBar* along = strip->horizontalScrollBar();
        ASSERT_GT(along->maximum(), 0) << "twenty items are wider than the page";
        // Each turn made before the end is reached has to be accepted. The limit of 100 keeps a
        // strip that does not move from looping for ever; the check after the loop then fails.
        for (int i = 0; i < 100 && along->value() < along->maximum(); ++i) {
            EXPECT_TRUE(turn(strip->viewport()));
        }
        EXPECT_EQ(along->value(), along->maximum());
        saveScreenshot(*dashboard, "dashboard-dock-strip-turned-to-the-end-" + language.rawValue());
    }
}

TEST_F(DashboardPageTest, FewerThanThreeCallsShowTheEmptyState)
{
    const QDateTime now = m_clock.now();
    // Two calls, one fewer than the page needs to leave its empty state.
    use("app:tool0.desktop", now.addSecs(-3600));
    use("app:tool1.desktop", now.addSecs(-7200));
    auto dashboard = page();
    EXPECT_TRUE(dashboard->findChild<QWidget*>("dashboard-empty"));
    EXPECT_FALSE(dashboard->shareButton()->isEnabled());
    saveScreenshot(*dashboard, "dashboard-empty-ja");

    // The third call is made by a call word, neither an application nor a command, and still
    // counts towards the three. The same page object is kept, so it has to leave the empty state
    // by itself.
    use("callword:r", now.addSecs(-60));
    QCoreApplication::processEvents(); // the page redraws after the store's change
    EXPECT_FALSE(dashboard->findChild<QWidget*>("dashboard-empty"));
    EXPECT_TRUE(dashboard->shareButton()->isEnabled());
}

TEST_F(DashboardPageTest, TextsOfTilesAndNotes)
{
    UsageDashboardSummary summary;
    // No count is given for websites, and the breakdown leaves that kind out instead of showing a
    // zero. The empty summary below gives an empty text.
    summary.countsByKind = {{UsageItemKind::application, 1234}, {UsageItemKind::command, 2}};
    EXPECT_EQ(DashboardPage::breakdown(summary, AppLanguage::japanese), "アプリ 1,234 · コマンド 2");
    EXPECT_EQ(DashboardPage::breakdown({}, AppLanguage::english), "");
    EXPECT_EQ(DashboardPage::countText(1234, AppLanguage::japanese), "1,234回");
    EXPECT_EQ(DashboardPage::countText(1234, AppLanguage::english), "1,234");

    UsageHeatMap map;
    map.cells[1][9] = 4;
    // Row 1 is Tuesday, as row 0 is Monday. With no calls at all there is no busiest hour, and a
    // dash takes its place.
    EXPECT_EQ(DashboardPage::busiestText(map, AppLanguage::japanese), "火曜 · 9時台");
    EXPECT_EQ(DashboardPage::busiestText(map, AppLanguage::english), "Tue · 9:00");
    EXPECT_EQ(DashboardPage::busiestText(UsageHeatMap{}, AppLanguage::english), "—");

    struct Case {
        bool enabled;
        int retention;
        UsageDashboardPeriod period;
        QString note;
    };
    const QString off = dashboardText(DashboardText::historyOff, AppLanguage::japanese);
    // A note is due when the period is longer than the history kept: 14 days cover a week but not
    // 30 or 90 days. A retention of 0 is treated as 1 day. All time has no such note, even with 1
    // day kept. With the history switched off that notice comes instead, whatever the period.
    const Case cases[] = {
        {true, 14, UsageDashboardPeriod::days7, ""},
        {true, 14, UsageDashboardPeriod::days30,
         "実行履歴の保持期間が14日のため、それより前は集計に含まれません。"},
        {true, 14, UsageDashboardPeriod::days90,
         "実行履歴の保持期間が14日のため、それより前は集計に含まれません。"},
        {true, 0, UsageDashboardPeriod::days7,
         "実行履歴の保持期間が1日のため、それより前は集計に含まれません。"},
        {true, 120, UsageDashboardPeriod::days90, ""},
        {true, 1, UsageDashboardPeriod::allTime, ""},
        {false, 90, UsageDashboardPeriod::days7, off},
        {false, 90, UsageDashboardPeriod::allTime, off},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DashboardPage::activityNote(c.enabled, c.retention, c.period, AppLanguage::japanese),
                  c.note)
            << c.retention << " " << toRaw(c.period).toStdString();
    }
    EXPECT_TRUE(dashboardTextTableIsInKeyOrder());

    // English counts one day in the singular, in the note and in the retention choices alike.
    EXPECT_EQ(DashboardPage::activityNote(true, 1, UsageDashboardPeriod::days7, AppLanguage::english),
              "Activity history is kept for 1 day, so earlier use is not included.");
    EXPECT_EQ(DashboardPage::activityNote(true, 14, UsageDashboardPeriod::days30, AppLanguage::english),
              "Activity history is kept for 14 days, so earlier use is not included.");
    QStringList choices;
    for (const int days : {1, 7, 30, 90}) {
        for (const AppLanguage language : {AppLanguage::english, AppLanguage::japanese}) {
            choices << dashboardText(DashboardText::historyRetentionDays, language, {QString::number(days)});
        }
    }
    // The languages alternate for each number, so the list pairs 1 day with its Japanese form
    // first. Only 1 takes the singular in English.
    EXPECT_EQ(choices, QStringList({"1 day", "1日", "7 days", "7日", "30 days", "30日", "90 days", "90日"}));
}

TEST_F(DashboardPageTest, ChosenRowsArePinnedOrDockedAndTheTopFillsFreePlaces)
{
    const QDateTime now = m_clock.now();
    // Terminal and the command get three uses each and Text Editor gets one, so the first two are
    // tied and the third place is clear.
    for (int i = 0; i < 3; ++i) {
        use("app:tool0.desktop", now.addSecs(-60 * (i + 1)));
        use("workflow:user.report", now.addSecs(-600 * (i + 1)));
    }
    use("app:tool1.desktop", now.addSecs(-5000));
    auto dashboard = page();
    dashboard->toggleSelected("workflow:user.report");
    EXPECT_FALSE(dashboard->actionBar()->pinButton()->isEnabled()) << "commands cannot be pinned";
    dashboard->toggleSelected("app:tool0.desktop");
    // This id was never used and so is not ranked. It can be toggled, but chosenIDs() lists only
    // ranked items, as the next check shows.
    dashboard->toggleSelected("app:unranked.desktop");
    // Equal counts: by title, "Daily Report" before "Terminal".
    EXPECT_EQ(dashboard->chosenIDs(), (QStringList{"workflow:user.report", "app:tool0.desktop"}));
    // One application among the chosen items is enough to allow pinning, even though the command
    // beside it cannot be pinned.
    EXPECT_TRUE(dashboard->actionBar()->pinButton()->isEnabled());

    // The application is pinned and drops out of the selection. The command is refused and stays,
    // so the user can still do something else with it.
    dashboard->pin(dashboard->chosenIDs());
    EXPECT_TRUE(m_usage.pinnedCandidateIDs().contains("app:tool0.desktop"));
    EXPECT_EQ(dashboard->chosenIDs(), QStringList{"workflow:user.report"})
        << "the refused command stays chosen";
    ASSERT_TRUE(dashboard->status());

    // A period change clears the status line but keeps the selection.
    dashboard->setPeriod(UsageDashboardPeriod::days7);
    EXPECT_FALSE(dashboard->status());
    EXPECT_TRUE(dashboard->selection().contains("workflow:user.report"));

    // 18 of 20 places taken, one of them by the top item: the next two ranked items fill the rest.
    QStringList taken{"app:tool0.desktop"};
    for (int i = 0; i < 17; ++i) {
        taken << QStringLiteral("app:other%1.desktop").arg(i);
    }
    m_dockStore.apply(DockMode::manual, 5, taken);
    dashboard->addTopToDock();
    // The ranking is the command, Terminal, Text Editor. Terminal is in the dock already, so the
    // other two go to indexes 18 and 19, after the items that were there.
    EXPECT_EQ(m_dockStore.activeItemIDs().mid(18),
              (QStringList{"workflow:user.report", "app:tool1.desktop"}));
    // All twenty places are taken now, so a second call can add nothing and has to report an
    // error.
    dashboard->addTopToDock();
    ASSERT_TRUE(dashboard->status());
    EXPECT_TRUE(dashboard->status()->isError);
    EXPECT_EQ(dashboard->status()->text, "ドックはいっぱいです（20個）。");
}

// Runs `act` on the first shown window of type T once it is on screen (inside the modal loop of
// whatever opened it).
template <typename T> void whenShown(std::function<void(T*)> act)
{
    // The timer lives on the heap because this function returns before the window appears. It
    // fires in whichever event loop is running by then, including one started by a dialog.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(window); found && found->isVisible()) {
                // Stopped before the action runs: the action may itself start an event loop, in
                // which this timer would fire again and act a second time. Deletion is deferred
                // because the timer is still sending its signal.
                poll->stop();
                poll->deleteLater();
                act(found);
                return;
            }
        }
    });
    poll->start();
}

TEST_F(DashboardPageTest, SavingTheShareCardAsksBeforeReplacingTheFileReallyWritten)
{
    generateMonthOfUse();
    auto dashboard = page();
    dashboard->show();
    // The guarded pointer turns null if the sheet is destroyed, so the check below would not read
    // a dead object.
    QPointer<ShareCardSheet> sheet = dashboard->openShareCard();
    ASSERT_TRUE(sheet);
    const QString folder = m_home.home() + "/cards";
    QDir().mkpath(folder);
    const QString existing = folder + "/card.png";
    // The same file as the one named above, reached by a path relative to the home. It holds plain
    // text, so it can be told apart from a PNG written over it.
    m_home.writeFile("cards/card.png", "the user's own picture");

    // Types a name without ".png" into the real dialog's name field, which has the keyboard as
    // when the user types, presses Return and answers the overwrite question when one is expected.
    const auto saveAs = [&](const QString& typed, std::optional<QMessageBox::StandardButton> answer) {
        QString question;
        // Set up before save(), so the poll is ready when the dialog opens. The question is
        // captured by reference, which holds because this function waits until the dialog has
        // closed.
        whenShown<QFileDialog>([&, typed, answer](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            QApplication::setActiveWindow(dialog);
            name->setFocus();
            ASSERT_TRUE(name->hasFocus());
            name->setText(folder + "/" + typed);
            saveScreenshot(*dialog, "share-card-save-dialog-ja");
            if (answer) {
                // Has to be set up before Return is pressed, since the overwrite question may run
                // a loop of its own and the key press would then not return until it is answered.
                whenShown<QMessageBox>([&, dialog, answer, name](QMessageBox* box) {
                    question = box->text();
                    saveScreenshot(*box, "share-card-overwrite-question-ja");
                    box->button(*answer)->click();
                    if (*answer == QMessageBox::No) {
                        // The dialog stays open with the name field ready; then it is cancelled.
                        QTimer::singleShot(0, dialog, [dialog, name] {
                            EXPECT_TRUE(dialog->isVisible());
                            EXPECT_EQ(dialog->focusWidget(), name);
                            dialog->reject();
                        });
                    }
                });
            }
            QTest::keyClick(name, Qt::Key_Return);
        });
        sheet->save();
        // The dialog waits as a box of the window, without a loop of its own: the answer is in
        // once it is gone.
        const auto dialogOpen = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
                return qobject_cast<const QFileDialog*>(window) && window->isVisible();
            });
        };
        EXPECT_TRUE(dialogOpen());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogOpen(); }, 20000));
        return question;
    };

    // Only "card" was typed, yet the question names card.png, so the ending is added before the
    // check for an existing file. After No the old content is intact and the sheet reports
    // nothing.
    EXPECT_TRUE(saveAs("card", QMessageBox::No).contains("card.png"));
    EXPECT_EQ(readWholeFile(existing), "the user's own picture");
    EXPECT_FALSE(sheet->status());

    EXPECT_TRUE(saveAs("card", QMessageBox::Yes).contains("card.png"));
    EXPECT_FALSE(QImage(existing).isNull());
    // Nothing may be written under the bare name that was typed.
    EXPECT_FALSE(QFileInfo::exists(folder + "/card"));
    ASSERT_TRUE(sheet->status());
    EXPECT_EQ(sheet->status()->text, "画像を保存しました。");

    // A name with another ending gets ".png" too, before any question.
    m_home.writeFile("cards/card.v2.png", "another picture");
    EXPECT_TRUE(saveAs("card.v2", QMessageBox::No).contains("card.v2.png"));
    EXPECT_EQ(readWholeFile(folder + "/card.v2.png"), "another picture");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"card.png", "card.v2.png"}));

    // "pic.jpg" is written as "pic.jpg.png": PNG data never goes into a file named for JPEG.
    EXPECT_TRUE(saveAs("pic.jpg", std::nullopt).isEmpty());
    // The format is given so that the content is read as PNG, whatever the name suggests.
    EXPECT_FALSE(QImage(folder + "/pic.jpg.png", "PNG").isNull());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"card.png", "card.v2.png", "pic.jpg.png"}));
}

// The names are kept between drawings: a command renamed or removed shows at the next drawing.
TEST_F(DashboardPageTest, ACommandsChangeReachesTheNextDrawing)
{
    generateMonthOfUse();
    auto dashboard = page();
    const auto commandTitles = [&dashboard] {
        QStringList titles;
        for (const UsageRankingEntry& entry : dashboard->summary().ranking(UsageItemKind::command)) {
            titles << entry.item.title;
        }
        return titles;
    };
    EXPECT_EQ(commandTitles(), QStringList{"Daily Report"});
    // A copy of the stored command, which keeps its id. Adding it again therefore replaces the old
    // entry, and the ranking shows one title, not two.
    WorkflowDefinition command = m_workflows.workflows().constFirst();
    command.name = "Weekly Report";
    ASSERT_FALSE(m_workflows.add(command));
    QCoreApplication::processEvents();
    EXPECT_EQ(commandTitles(), QStringList{"Weekly Report"});
    // The recorded uses of the command are left in place, but without its definition it can no
    // longer be named and drops out of the ranking.
    ASSERT_FALSE(m_workflows.remove("user.report"));
    QCoreApplication::processEvents();
    EXPECT_EQ(commandTitles(), QStringList());
}

TEST_F(DashboardPageTest, ApplicationsMissingFromTheListCostOneScanPerDrawing)
{
    const QDateTime now = m_clock.now();
    // Seven used ids are missing from the application list, these six and app:late.desktop, and
    // two of them are in the dock as well. Scanning once for each would show clearly in the
    // counter.
    for (int i = 0; i < 6; ++i) {
        use(QStringLiteral("app:gone%1.desktop").arg(i), now.addSecs(-600 * (i + 1)));
    }
    use("app:late.desktop", now.addSecs(-60));
    use("app:tool0.desktop", now.addSecs(-90));
    m_dockStore.apply(DockMode::manual, 5, {"app:gone0.desktop", "app:late.desktop"});
    int scans = 0;
    const auto scan = [&scans, this] {
        // The scan finds only the late application. The six others stay unknown, so the ranking
        // leaves them out.
        ++scans;
        return QList<IndexedApplication>{IndexedApplication(
            "Late", "late.desktop", QUrl::fromLocalFile(m_home.dataHome() + "/late.desktop"))};
    };
    DashboardPage::Inputs inputs{m_settings,
                                 m_usage,
                                 &m_activity,
                                 &m_dockStore,
                                 nullptr,
                                 &m_workflows,
                                 m_clock.clock(),
                                 [this] { return m_applications; },
                                 scan,
                                 {},
                                 {},
                                 "Asia/Tokyo"};
    DashboardPage dashboard(std::move(inputs));
    // Building the page draws it once, and that drawing shares a single scan between the rankings
    // and the dock.
    EXPECT_EQ(scans, 1);
    QStringList titles;
    for (const UsageRankingEntry& entry : dashboard.summary().ranking(UsageItemKind::application)) {
        titles << entry.item.title;
    }
    // Each has one use. The late application gets its name from the scan, Terminal from the
    // ordinary list.
    EXPECT_EQ(titles, (QStringList{"Late", "Terminal"}));
    dashboard.setPeriod(UsageDashboardPeriod::days7);
    // A new period means a new drawing, and the ids still missing from the list cost one more
    // scan.
    EXPECT_EQ(scans, 2);
    // Choosing a row redraws only its card: no scan.
    dashboard.findChild<DashboardRankingCard*>("dashboard-ranking-application")->toggle("app:late.desktop");
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(dashboard.chosenIDs(), QStringList{"app:late.desktop"});
    EXPECT_TRUE(dashboard.actionBar()->pinButton()->isEnabled());
}

} // namespace

namespace {

// A ready summary for the sheet tests. The counts by kind add up to the total: 1000 + 200 + 34 =
// 1234. The range from 14 November to 13 December covers 30 calendar days with both ends included,
// as its period says.
UsageDashboardSummary cardSummary()
{
    UsageDashboardSummary summary;
    summary.period = UsageDashboardPeriod::days30;
    summary.total = 1234;
    summary.start = QDateTime(QDate(2026, 11, 14), QTime(0, 0), QTimeZone("Asia/Tokyo"));
    summary.end = QDateTime(QDate(2026, 12, 13), QTime(10, 0), QTimeZone("Asia/Tokyo"));
    summary.countsByKind = {
        {UsageItemKind::application, 1000}, {UsageItemKind::website, 200}, {UsageItemKind::command, 34}};
    const char* apps[] = {"Terminal", "Text Editor", "Files", "Web Browser", "Mail", "Calculator"};
    for (int i = 0; i < 6; ++i) {
        // The counts fall from 300 in steps of 40 to 100, so the list is already in ranking order.
        summary.rankings[UsageItemKind::application].append(
            {UsageItemInfo{QStringLiteral("app:%1").arg(i), UsageItemKind::application, apps[i],
                           UsageItemIcon::symbol("app.fill")},
             300 - 40 * i, 0.1});
    }
    // The titles of the site and the command read like private ones, so a card that shows them by
    // mistake is easy to spot.
    summary.rankings[UsageItemKind::website] = {
        {UsageItemInfo{"website:a", UsageItemKind::website, "Private Bank", UsageItemIcon::symbol("globe")},
         120, 0.1}};
    summary.rankings[UsageItemKind::command] = {
        {UsageItemInfo{"workflow:a", UsageItemKind::command, "Secret Report",
                       UsageItemIcon::symbol("command")},
         34, 0.03}};
    return summary;
}

// The sheet takes a finished summary, so these tests need a temporary home but none of the page's
// stores.
class ShareCardSheetTest : public TemporaryHomeTest {};

TEST_F(ShareCardSheetTest, SavesTheCardAtTwiceItsSizeWithNamesHiddenAtFirst)
{
    QDir().mkpath(m_home.dataFolder());
    // Captured by reference in the function below, so changing it later steers the next save:
    // first to a good path, then to one that cannot be written, then to a cancel.
    QString chosen = m_home.dataFolder() + "/card.png";
    ShareCardSheet sheet(cardSummary(), AppLanguage::japanese, UsageItemIconCache::shared(),
                         {[&](const QString& suggested, const std::function<void(const QString&)>& answer) {
                              // The summary's day in local time, not the moment of saving.
                              EXPECT_EQ(suggested, "Quorlin-2026-12-13.png");
                              // A cancelled dialog is played by not calling the answer at all.
                              if (!chosen.isEmpty()) {
                                  answer(chosen);
                              }
                          },
                          "Asia/Tokyo"});
    // Names are hidden from the start: the site appears as a numbered label instead of Private
    // Bank. Counts are shown, as their box is not ticked.
    EXPECT_EQ(sheet.content().websites.value(0).title, "Webサイト1");
    EXPECT_EQ(sheet.content().websites.value(0).icon, UsageItemIcon::symbol("globe"));
    EXPECT_EQ(sheet.content().commands.value(0).title, "コマンド1");
    EXPECT_FALSE(sheet.hideCountsBox()->isChecked());
    sheet.show();
    saveScreenshot(sheet, "share-card-sheet-ja");

    sheet.save();
    ASSERT_TRUE(sheet.status());
    EXPECT_EQ(sheet.status()->text, "画像を保存しました。");
    EXPECT_FALSE(sheet.status()->isError);
    const QImage image(chosen);
    const QSize card = ShareCardPainter::size(sheet.content(), AppLanguage::japanese);
    // The card is 640 wide and is written at twice that size.
    EXPECT_EQ(image.width(), 1280);
    EXPECT_EQ(image.size(), card * 2);
    // Converts dots per metre to dots per inch. The file stores a whole number, 5669 for 144 dpi,
    // which gives 143.99, hence the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144.0, 0.5);
    image.save(QCoreApplication::applicationDirPath() + "/../screenshots/share-card-ja.png");

    // A folder that cannot be written: the system's own words, nothing claimed.
    chosen = m_home.dataFolder() + "/missing/folder/card.png";
    sheet.save();
    ASSERT_TRUE(sheet.status());
    EXPECT_TRUE(sheet.status()->isError);
    EXPECT_NE(sheet.status()->text, "画像を保存しました。");
    // Cancelling the save changes nothing.
    chosen.clear();
    // A copy taken while the error from the failed save is still shown; the cancelled save must
    // neither clear nor replace it.
    const auto before = sheet.status();
    sheet.save();
    EXPECT_EQ(sheet.status(), before);
}

TEST_F(ShareCardSheetTest, EnglishCardShowsRealNamesWhenAskedAndNothingRankedCannotBeExported)
{
    ShareCardSheet english(cardSummary(), AppLanguage::english, UsageItemIconCache::shared(),
                           {{}, "Asia/Tokyo"});
    // Sites and commands are hidden separately: the site now has its real name, while the command
    // keeps its numbered label.
    english.hideSitesBox()->setChecked(false);
    english.hideCountsBox()->setChecked(true);
    EXPECT_EQ(english.content().websites.value(0).title, "Private Bank");
    EXPECT_EQ(english.content().commands.value(0).title, "Command 1");
    english.show();
    saveScreenshot(english, "share-card-sheet-en");
    QImage(QImage::fromData(ShareCardPainter::pngData(english.content(), AppLanguage::english,
                                                      UsageItemIconCache::shared())))
        .save(QCoreApplication::applicationDirPath() + "/../screenshots/share-card-en.png");
    english.hideCountsBox()->setChecked(false);
    QImage(QImage::fromData(ShareCardPainter::pngData(english.content(), AppLanguage::english,
                                                      UsageItemIconCache::shared())))
        .save(QCoreApplication::applicationDirPath() + "/../screenshots/share-card-en-counts.png");

    UsageDashboardSummary empty = cardSummary();
    // The total and the counts by kind stay as they were, so it is the lack of ranked items alone
    // that rules out an export.
    empty.rankings.clear();
    ShareCardSheet sheet(empty, AppLanguage::japanese, UsageItemIconCache::shared(), {});
    EXPECT_FALSE(sheet.saveBar()->saveButton()->isEnabled());
    EXPECT_FALSE(sheet.copyButton()->isEnabled());
    // Called directly, past the disabled button, to show that copy() itself declines and leaves no
    // status behind.
    sheet.copy(*QGuiApplication::clipboard());
    EXPECT_FALSE(sheet.status());
}

TEST_F(ShareCardSheetTest, AFailedCopyLeavesTheClipboardAsItWas)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("kept");
    // Both no data and data that is not a PNG have to be refused before the clipboard is touched,
    // so the text put there first survives.
    EXPECT_FALSE(ShareCardSheet::copyPNG(QByteArray(), *clipboard));
    EXPECT_FALSE(ShareCardSheet::copyPNG("not a png", *clipboard));
    EXPECT_EQ(clipboard->text(), "kept");

    const QByteArray png = ShareCardPainter::pngData(
        ShareCardComposer::compose(cardSummary(), true, false, true, AppLanguage::english),
        AppLanguage::english, UsageItemIconCache::shared());
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(ShareCardSheet::copyPNG(png, *clipboard));
    // The clipboard has to offer exactly the bytes passed in, so the PNG is not encoded a second
    // time.
    EXPECT_EQ(clipboard->mimeData()->data("image/png"), png);
}

} // namespace
