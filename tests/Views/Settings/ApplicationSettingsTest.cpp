/*
 * Checks how applications are listed, searched, edited, given shortcuts, docked and pinned,
 * through the settings page or its model directly. Both work over real stores kept in a temporary
 * folder, with the user defaults faked, so a test can change a store behind the page's back or
 * read from it what the page saved. Making a page starts a scan on another thread; tests that read
 * the list or the selection first wait until the model stops loading. One test skips the scan by
 * handing its list to the model, and another holds the scan to see what the page does meanwhile.
 */
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/HeldWork.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Settings/ApplicationEditorPane.h"
#include "Views/Settings/ApplicationListModel.h"
#include "Views/Settings/ApplicationSettingsModel.h"
#include "Views/Settings/ApplicationSettingsPage.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/KeyCombinationRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <atomic>

namespace {

// The identifier does double duty: "mail.desktop" becomes the last part of the file's path, which
// is what the model selects by, and with "app:" in front it is the key for usage, pins and the
// dock.
IndexedApplication application(const QString& name, const QString& id)
{
    return IndexedApplication(name, id, QUrl::fromLocalFile("/usr/share/applications/" + id));
}

// Keeps the order, so one comparison checks both which applications are there and how they are
// sorted.
QStringList names(const QList<IndexedApplication>& applications)
{
    QStringList result;
    for (const IndexedApplication& app : applications) {
        result << app.name;
    }
    return result;
}

class ApplicationSettingsTest : public ::testing::Test {
protected:
    ApplicationSettingsModel::Inputs inputs()
    {
        // The scan reads the installed list when it runs, not when the inputs are made, so a test
        // may change the list before making a page or reloading. It reads on the scan's thread:
        // change the list only while no scan is running.
        return {aliases, settings, &usage, &workflows, &websites, [this] { return installed; }};
    }

    // The folder and the defaults are declared before the stores and settings built on them, so
    // they are made first and destroyed last.
    QTemporaryDir dir;
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    ApplicationAliasStore aliases{dir.path()};
    UsageStore usage{dir.path()};
    WorkflowStore workflows{dir.path()};
    WebsiteStore websites{dir.filePath("websites.json")};
    // Deliberately not in name order: by name, "editor 2" comes before "Editor 10". Tests refer to
    // these by position (0 Editor 10, 1 editor 2, 2 Mail, 3 Notes), which differs from the rows
    // shown, where the first two swap.
    QList<IndexedApplication> installed{
        application("Editor 10", "editor10.desktop"), application("editor 2", "editor2.desktop"),
        application("Mail", "mail.desktop"), application("Notes", "notes.desktop")};
};

TEST_F(ApplicationSettingsTest, OrdersByNameRecentUseOrUseCountWithNeverUsedLast)
{
    const QDateTime t0(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    usage.record("app:mail.desktop", "m", t0);
    usage.record("app:notes.desktop", "n", t0.addSecs(60));
    usage.record("app:mail.desktop", "m", t0); // mail: used twice, notes once but later
    using Order = ApplicationSettingsSortPolicy::Order;
    // Name order ignores case and compares numbers by value: character by character, "Editor 10"
    // would come first because "1" sorts before "2".
    EXPECT_EQ(names(ApplicationSettingsSortPolicy::sorted(installed, Order::name, &usage)),
              QStringList({"editor 2", "Editor 10", "Mail", "Notes"}));
    // Notes was used at 9:01 and Mail at 9:00, so Notes leads here, while Mail's two uses put it
    // first by count below. The two editors have no use recorded and follow in name order in both.
    EXPECT_EQ(names(ApplicationSettingsSortPolicy::sorted(installed, Order::recentlyUsed, &usage)),
              QStringList({"Notes", "Mail", "editor 2", "Editor 10"}));
    EXPECT_EQ(names(ApplicationSettingsSortPolicy::sorted(installed, Order::frequentlyUsed, &usage)),
              QStringList({"Mail", "Notes", "editor 2", "Editor 10"}));
    // An order the policy doesn't know, as a stored setting might hold, falls back to name order.
    EXPECT_EQ(ApplicationSettingsSortPolicy::order("bogus"), Order::name);
}

TEST_F(ApplicationSettingsTest, TheScanRunsOffTheMainThreadAndSearchCoversNamesAndAliases)
{
    ASSERT_EQ(aliases.save(installed.at(2), {"メール"}, std::nullopt, std::nullopt), std::nullopt);
    ApplicationSettingsPage page(inputs(), nullptr);
    ApplicationSettingsModel& model = page.model();
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(page.listState()->isHidden()) << "nothing stands in for the list while it loads";
    ASSERT_TRUE(eventually([&] { return !model.isLoading(); }, 5000));
    // That is "Editor 10", although the first row shows "editor 2".
    EXPECT_EQ(model.selectedPath(), installed.first().url.path()); // the index's first, not the shown first
    EXPECT_EQ(page.listModel()->rowCount(), 4);
    EXPECT_EQ(model.rowCaption(installed.at(2)), "メール");

    // The blank query is trimmed to nothing and so matches all four; the second shows that
    // surrounding space and case don't count.
    const struct {
        const char* query;
        QStringList expected;
    } searches[] = {{" \n", {"editor 2", "Editor 10", "Mail", "Notes"}},
                    {" MAIL\n", {"Mail"}},
                    {"mail メール", {"Mail"}}, // the name and the aliases joined by a space
                    {"mail.desktop", {}},      // not the identifier
                    {"applications", {}}};     // nor the location
    for (const auto& search : searches) {
        model.setSearchText(search.query);
        EXPECT_EQ(names(model.filteredApplications()), search.expected) << search.query;
    }

    // Reloading after the selected application went away selects the first of the new list.
    model.select(installed.at(3).url.path());
    // Notes is both the last application and the selected one, so the reload can't keep the
    // selection. The first load has ended by now, so no scan is reading the list.
    installed.removeLast();
    model.reloadApplications();
    ASSERT_TRUE(eventually([&] { return !model.isLoading(); }, 5000));
    EXPECT_EQ(model.selectedPath(), installed.first().url.path());
}

// Sorted by recent use, an application opened while the page is shown moves up at once; and the
// search finds a name whatever the composition of its accents, in the name or in the query.
TEST_F(ApplicationSettingsTest, TheListFollowsUseAndSearchesAccentsInEitherForm)
{
    installed.append(application("Caf\u00e9 Bar", "cafe.desktop"));
    installed.append(application("Re\u0301sume\u0301", "resume.desktop"));
    // Set before the page is made, so its first listing already uses this order.
    settings.setApplicationSettingsSortOrder("recentlyUsed");
    ApplicationSettingsPage page(inputs(), nullptr);
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    // Reads the row from the list model, not from the application model, so it also proves that
    // the shown rows were refreshed. No event loop turns between recording a use and reading the
    // row: the update has to be immediate.
    const auto firstRow = [&] { return page.listModel()->index(0).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ(firstRow(), "Caf\u00e9 Bar") << "never used: by name";

    const QDateTime now = QDateTime::currentDateTimeUtc();
    usage.record("app:notes.desktop", "n", now);
    EXPECT_EQ(firstRow(), "Notes");
    // Five seconds later than Notes, so that the two times can't tie and the order depends on
    // recency alone.
    usage.record("app:mail.desktop", "m", now.addSecs(5));
    EXPECT_EQ(firstRow(), "Mail");

    const struct {
        const char* query;
        QStringList expected;
    } searches[] = {{"cafe\u0301", {"Caf\u00e9 Bar"}},            // pasted decomposed
                    {"CAF\u00c9", {"Caf\u00e9 Bar"}},             // composed, in capitals
                    {"r\u00e9sum\u00e9", {"Re\u0301sume\u0301"}}, // a decomposed name
                    {"\uff2d\uff41\uff49\uff4c", {"Mail"}}};      // full-width letters
    for (const auto& search : searches) {
        // Goes through the field, as typing does, and the result is read straight away; the row
        // count below checks that the list followed the model.
        page.searchField()->setText(QString::fromUtf8(search.query));
        EXPECT_EQ(names(page.model().filteredApplications()), search.expected) << search.query;
        EXPECT_EQ(page.listModel()->rowCount(), search.expected.size()) << search.query;
    }
}

TEST_F(ApplicationSettingsTest, TheScanRunsOnThePagesOwnThreadAndIsWaitedForWhenThePageGoes)
{
    HeldWork scan;
    // Atomic because the scan's thread raises it and the test's thread reads it.
    std::atomic_int scansBack = 0;
    ApplicationSettingsModel::Inputs held = inputs();
    held.scan = [this, &scan, &scansBack] {
        scan.hold();
        ++scansBack;
        return installed;
    };
    auto page = std::make_unique<ApplicationSettingsPage>(held, nullptr);
    // Without this wait the pool check below could pass merely because the scan had not begun.
    ASSERT_TRUE(scan.waitUntilStarted());
    // A scan can take long: the toolkit's pool, which its painting waits for, stays free.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Going, the page waits for its scan, held until then.
    const HeldWork::LetGoWhenWaitedFor letGo(scan);
    page.reset();
    // The count is already 1 when the page's destructor returns, so the destructor waited. The
    // scan uses the installed list and this test's locals; a page that went without waiting would
    // leave it running on objects already destroyed.
    EXPECT_EQ(scansBack.load(), 1);
}

TEST_F(ApplicationSettingsTest, OnlyRowsInViewLookUpTheirPictures)
{
    // Makes 304 rows with the four of the fixture, far more than a window 600 pixels high can
    // show.
    for (int i = 0; i < 300; ++i) {
        installed.append(
            application(QStringLiteral("App %1").arg(i), QStringLiteral("app%1.desktop").arg(i)));
    }
    ApplicationSettingsPage page(inputs(), nullptr);
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    // Drawn once the list is laid out.
    ASSERT_TRUE(eventually([&] {
        // Pictures are looked up as rows are painted, and grabbing the page forces a paint. It is
        // repeated because an early grab may come before the list has its layout.
        page.grab();
        return page.listModel()->iconLookups() > 0;
    }));
    // Looking up every row would give 304; 60 leaves room for differing row heights while still
    // ruling that out.
    EXPECT_LT(page.listModel()->iconLookups(), 60);
}

TEST_F(ApplicationSettingsTest, SavesAliasesAndTagsAndTakesAShortcutOverAfterAsking)
{
    ApplicationSettingsModel model(inputs());
    // Hands the list over directly, so there is no scan to wait for.
    model.setApplications(installed);
    model.select(installed.at(2).url.path());
    // An application without aliases still has one row to type into.
    model.setAliasText(model.aliasRows().first().id, "めーる");
    model.setTags({"Work"});
    // Text left in the tag field is taken in by saving. Both "," and "、" separate tags, and the
    // full-width "ｗｏｒｋ" counts as the "Work" already there, whatever its width and case, so only
    // two tags are added.
    model.setTagInput("ｗｏｒｋ, 連絡、inbox");
    model.save();
    EXPECT_EQ(model.message(), siteText(SiteText::appSaved, AppLanguage::japanese));
    EXPECT_FALSE(model.status()->isError);
    EXPECT_EQ(model.tags(), QStringList({"Work", "連絡", "inbox"}));
    EXPECT_EQ(model.tagInput(), "");

    using Refused = ApplicationSettingsModel::Refused;
    using NeedsTakeover = ApplicationSettingsModel::NeedsTakeover;
    // Shift alone is not enough of a modifier for a shortcut, and below, the launcher's own key
    // can't be given away; both are refused outright, with no offer to take over.
    auto outcome = model.recordShortcut("shift+m");
    ASSERT_TRUE(std::holds_alternative<Refused>(outcome));
    outcome = model.recordShortcut("command+space");
    ASSERT_TRUE(std::holds_alternative<Refused>(outcome));
    EXPECT_EQ(std::get<Refused>(outcome).message,
              "⌘Space はランチャーの呼び出しキーです。別のキーを選んでください。");

    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Site";
    site.urlString = "https://site.example";
    // The same keys are recorded below with the modifiers the other way round: the clash must be
    // found whatever their order, and the shortcut is then stored as "command+option+m".
    site.globalShortcut = "command+option+m";
    ASSERT_EQ(websites.upsert(site), std::nullopt);
    outcome = model.recordShortcut("option+command+m");
    ASSERT_TRUE(std::holds_alternative<NeedsTakeover>(outcome));
    EXPECT_EQ(model.globalShortcutValue(), ""); // nothing stored before the answer
    // One call does both halves: it takes the shortcut from the website and stores it for the
    // selected application. It needs the takeover carried by the outcome, which says who held the
    // shortcut.
    model.takeOver(std::get<NeedsTakeover>(outcome).takeover);
    EXPECT_FALSE(websites.websites().last().globalShortcut);
    EXPECT_EQ(aliases.registration(installed.at(2))->globalShortcut, "command+option+m");
    EXPECT_EQ(model.message(), siteText(SiteText::shortcutSaved, AppLanguage::japanese));

    // Another application holding it: only its shortcut goes, its aliases stay.
    model.select(installed.at(3).url.path());
    outcome = model.recordShortcut("command+option+m");
    ASSERT_TRUE(std::holds_alternative<NeedsTakeover>(outcome));
    model.takeOver(std::get<NeedsTakeover>(outcome).takeover);
    EXPECT_EQ(aliases.registration(installed.at(2))->aliases, QStringList({"めーる"}));
    EXPECT_FALSE(aliases.registration(installed.at(2))->globalShortcut);
    // Recording the shortcut the application already holds is no clash with itself.
    EXPECT_TRUE(
        std::holds_alternative<ApplicationSettingsModel::Stored>(model.recordShortcut("command+option+m")));

    model.removeShortcut();
    EXPECT_EQ(model.message(), siteText(SiteText::shortcutRemoved, AppLanguage::japanese));
    // Notes had nothing but the shortcut, whereas Mail above keeps its registration for its alias.
    EXPECT_FALSE(aliases.registration(installed.at(3))); // nothing left: no registration
}

TEST_F(ApplicationSettingsTest, TheEditorAsksBeforeTakingOverAndBeforeRemoving)
{
    ASSERT_EQ(aliases.save(installed.at(0), {}, QStringLiteral("control+option+e"), std::nullopt),
              std::nullopt);
    ApplicationSettingsPage page(inputs(), nullptr);
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    page.model().select(installed.at(1).url.path());
    ApplicationEditorPane& editor = *page.editor();
    QStringList asked;
    bool answer = false;
    // Stands in for the alert: it notes the question and runs the confirmation only when the
    // test's answer is yes, so both outcomes can be tried without a window opening.
    editor.ask = [&](const QString& title, const QString& message, const QString&, bool,
                     const auto& confirmed) {
        asked << title + "|" + message;
        if (answer) {
            confirmed();
        }
    };
    editor.handleRecorded("control+option+e");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), "このショートカットは使われています|⌃⌥E は「Editor "
                             "10」で使われています。「Editor 10」から外して、「editor 2」に割り当てますか？");
    // The answer was no, so the application being edited gets nothing.
    EXPECT_EQ(page.model().globalShortcutValue(), "");
    answer = true;
    editor.handleRecorded("control+option+e");
    EXPECT_EQ(page.model().globalShortcutValue(), "control+option+e");
    EXPECT_EQ(editor.shortcutField()->value(), "control+option+e");
    EXPECT_FALSE(editor.removeShortcutButton()->isHidden());
    // The answer is still yes, so the removal goes through, and the button hides again as there is
    // nothing left to remove.
    editor.removeShortcutButton()->click();
    EXPECT_EQ(page.model().globalShortcutValue(), "");
    EXPECT_TRUE(editor.removeShortcutButton()->isHidden());
}

// Return in the open drop-down list of orders picks the order there and nothing else: the alias
// typed but not saved stays unsaved, as after picking with the mouse.
TEST_F(ApplicationSettingsTest, ReturnInTheOpenOrderListPicksThereAndSavesNothing)
{
    ApplicationSettingsPage page(inputs(), nullptr);
    page.resize(900, 700);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    // A copy, so the store can be asked about the same application later whatever the list does.
    const auto edited = page.model().selectedApplication();
    ASSERT_TRUE(edited);
    auto* alias = page.findChild<QLineEdit*>("alias-field");
    ASSERT_NE(alias, nullptr);
    alias->setFocus();
    QTest::keyClicks(alias, "zzz");

    auto* sort = page.findChild<QComboBox*>("applications-sort");
    ASSERT_NE(sort, nullptr);
    sort->setFocus();
    sort->showPopup();
    QAbstractItemView* popup = sort->view();
    // The keys go to the list itself, so it must be open first.
    ASSERT_TRUE(eventually([&] { return popup->isVisible(); }, 1000));
    // One step down from name order, the one in force when nothing is stored, reaches recent use.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(page.model().sortOrder(), ApplicationSettingsSortPolicy::Order::recentlyUsed) << "picked";
    EXPECT_EQ(page.model().message(), std::nullopt) << "and not saved";
    EXPECT_FALSE(aliases.registration(*edited));
    EXPECT_EQ(alias->text(), "zzz");

    // Return outside the list still saves.
    QTest::keyClick(sort, Qt::Key_Return);
    // With the list closed, Return in the same box goes on to save the page, so the alias typed
    // earlier is stored now.
    ASSERT_TRUE(aliases.registration(*edited));
    EXPECT_EQ(aliases.registration(*edited)->aliases, QStringList({"zzz"}));
}

// The removal's "外す" is the destructive button of the real alert; the take-over's is not.
TEST_F(ApplicationSettingsTest, TheRemovalAlertMarksItsButtonDestructive)
{
    ASSERT_EQ(aliases.save(installed.at(0), {}, QStringLiteral("control+option+e"), std::nullopt),
              std::nullopt);
    ApplicationSettingsPage page(inputs(), nullptr);
    page.resize(900, 700);
    page.show();
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    page.model().select(installed.at(0).url.path());
    ApplicationEditorPane& editor = *page.editor();
    ASSERT_FALSE(editor.removeShortcutButton()->isHidden());

    // Each alert is read while it is open (a box of the page's window, waiting without a loop of
    // its own), then cancelled.
    const auto answerOpenAlert = [&page](std::optional<QMessageBox::ButtonRole>& role) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here leaves only this helper, not the test; the role then stays empty and the
        // comparison after the call fails as well.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->parentWidget()->window(), page.window());
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() != QStringLiteral("キャンセル")) {
                role = box->buttonRole(button);
            }
        }
        // Closes the box as Cancel does, so the shortcut is kept for the take-over that follows
        // and the next alert found is a new one.
        box->reject();
    };
    std::optional<QMessageBox::ButtonRole> removal;
    QTest::mouseClick(editor.removeShortcutButton(), Qt::LeftButton);
    answerOpenAlert(removal);
    EXPECT_EQ(removal, QMessageBox::DestructiveRole);
    EXPECT_EQ(page.model().globalShortcutValue(), "control+option+e") << "cancelled: kept";

    // Another application has to be selected for the same keys to clash and bring up the take-over
    // alert.
    page.model().select(installed.at(1).url.path());
    std::optional<QMessageBox::ButtonRole> takeover;
    editor.handleRecorded("control+option+e");
    answerOpenAlert(takeover);
    EXPECT_EQ(takeover, QMessageBox::AcceptRole);
}

} // namespace

TEST_F(ApplicationSettingsTest, TickedApplicationsGoToTheDockAndShowItsMarker)
{
    DockStore dock(dir.path());
    ApplicationSettingsPage page(inputs(), nullptr, &dock);
    ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
    ASSERT_EQ(page.listModel()->rowCount(), 4);
    // Rows are in name order: 0 editor 2, 1 Editor 10, 2 Mail, 3 Notes.
    const QModelIndex mail = page.listModel()->index(2);
    EXPECT_TRUE(mail.data(ApplicationListModel::tickableRole).toBool());
    const QString selected = *page.model().selectedPath();

    // Mail is ticked before "editor 2", against the order of the rows, so the dock's contents
    // below can tell list order from ticking order.
    page.toggleTick(2);
    page.toggleTick(0);
    EXPECT_TRUE(page.listModel()->index(2).data(ApplicationListModel::tickedRole).toBool());
    EXPECT_EQ(*page.model().selectedPath(), selected) << "ticking does not change the edited application";
    EXPECT_FALSE(page.bulkBar()->isHidden());

    // Sends the bar's signal directly, in place of a press on its button.
    emit page.bulkBar()->addToDockRequested();
    EXPECT_EQ(dock.itemIDs(), (QStringList{"app:editor2.desktop", "app:mail.desktop"})); // list order
    EXPECT_TRUE(page.bulkSelection().isEmpty());
    EXPECT_TRUE(page.bulkBar()->isHidden());
    EXPECT_FALSE(page.bulkFooter()->isHidden());
    EXPECT_TRUE(page.listModel()->index(2).data(ApplicationListModel::inDockRole).toBool());
    EXPECT_FALSE(page.listModel()->index(3).data(ApplicationListModel::inDockRole).toBool());

    page.toggleTick(3);
    emit page.bulkBar()->pinRequested();
    EXPECT_EQ(usage.pinnedCandidateIDs(), QStringList{"app:notes.desktop"});
    EXPECT_TRUE(page.listModel()->index(3).data(ApplicationListModel::pinnedRole).toBool());

    // Each marker says what it means when pointed at.
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QListView* list = page.list();
    // Points at every second pixel from the row's right edge to its middle and collects the
    // distinct tips, so the test needn't know where the markers are drawn.
    const auto tipsOf = [list](int row) {
        QStringList tips;
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        for (int x = rect.right(); x > rect.center().x(); x -= 2) {
            // Clears the tip of the previous point, which would otherwise still be showing and be
            // counted here.
            QToolTip::hideText();
            const QPoint at(x, rect.center().y());
            // The row's rectangle is in the viewport's coordinates, so the event is sent to the
            // viewport, with the global position worked out from it.
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            // The row's own tip (its location) is not a marker's.
            if (QToolTip::isVisible() && !tips.contains(QToolTip::text()) &&
                QToolTip::text() != index.data(Qt::ToolTipRole).toString()) {
                tips << QToolTip::text();
            }
        }
        QToolTip::hideText();
        return tips;
    };
    EXPECT_EQ(tipsOf(2), QStringList{"ドックに入っています"});
    EXPECT_EQ(tipsOf(3), QStringList{"ピン留めしています"});
    // Editor 10 was neither docked nor pinned, so pointing along its row finds no marker's tip.
    EXPECT_EQ(tipsOf(1), QStringList());
    saveScreenshot(page, "applications-markers-ja");
}

// With no application chosen (none installed) the editor column shows its empty state, pictured in
// both languages.
TEST_F(ApplicationSettingsTest, WithNoApplicationTheEditorShowsItsEmptyState)
{
    // The scan then finds nothing, which leaves no first application to select.
    installed.clear();
    for (const AppLanguage language : AppLanguage::allCases()) {
        // Set before each page is made, so every picture comes from a page built in its own
        // language.
        settings.setAppLanguage(language);
        ApplicationSettingsPage page(inputs(), nullptr);
        ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
        EXPECT_TRUE(page.editor()->showsEmptyState());
        page.resize(900, 600);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        saveScreenshot(page, "applications-empty-" + language.rawValue());
    }
}
