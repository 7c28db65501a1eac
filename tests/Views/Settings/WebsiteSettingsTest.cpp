#include "Core/CandidateIdentifier.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/WebAddressRule.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Models/WorkflowDefinition.h"
#include "Platform/DataWriteGate.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteIconFetcher.h"
#include "Services/WebsiteIconWork.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/HeldClipboardReader.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteListModel.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/CopyableLinesView.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/TextPaste.h"
#include "Views/Shared/WebsiteIconView.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace {

class WebsiteSettingsTest : public ::testing::Test {
protected:
    WebsiteSettingsTest()
    {
        // An empty registry to start from (a new store starts with the built-in sites).
        for (const RegisteredWebsite& site : QList<RegisteredWebsite>(store.websites())) {
            store.remove(site.id);
        }
    }

    RegisteredWebsite add(const QString& name, const QString& url, const QStringList& aliases = {},
                          const QStringList& tags = {})
    {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = name;
        site.urlString = url;
        site.aliases = aliases;
        site.tags = tags;
        EXPECT_EQ(store.upsert(site), std::nullopt);
        return site;
    }

    // A site "First" with a picture of its own, "old.png", on disk; the picture's path.
    QString addFirstWithPicture()
    {
        QDir().mkpath(store.iconsDirectory());
        const QString picture = QDir(store.iconsDirectory()).filePath("old.png");
        EXPECT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
        RegisteredWebsite first = add("First", "https://first.example");
        first.iconFilename = "old.png";
        EXPECT_EQ(store.upsert(first), std::nullopt);
        return picture;
    }

    WebsiteSettingsModel::Inputs inputs()
    {
        return {store, settings, &workflows, &applications, nullptr, [this] { ++mirrored; }};
    }

    static QStringList names(const QList<RegisteredWebsite>& sites)
    {
        QStringList result;
        for (const RegisteredWebsite& site : sites) {
            result << site.name;
        }
        return result;
    }

    QTemporaryDir dir;
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    WebsiteStore store{dir.filePath("websites.json")};
    WorkflowStore workflows{dir.path()};
    ApplicationAliasStore applications{dir.path()};
    int mirrored = 0;
};

// The rows of tens of thousands of sites made ahead of the page are the rows the page would make:
// taken only for the very list they were made from, with the few marked rows marked.
TEST_F(WebsiteSettingsTest, RowsMadeAheadAreTakenOnlyForTheirOwnListAndWithItsMarkers)
{
    QList<RegisteredWebsite> sites;
    for (int n = 0; n < WebsiteListModel::kRowsAheadFrom; ++n) {
        sites.append(RegisteredWebsite{QUuid::createUuid(),
                                       QStringLiteral("Site %1").arg(n),
                                       QStringLiteral("https://s%1.example").arg(n),
                                       {},
                                       {},
                                       {},
                                       {}});
    }
    const QUuid marked = sites[7].id;
    const auto markers = [&marked](const RegisteredWebsite& site) {
        return SettingsListMarkers{site.id == marked, false, true, false};
    };
    const auto rowsOf = [&](const QList<RegisteredWebsite>& list) {
        WebsiteListModel model(store);
        model.setRows(list, markers);
        QStringList rows;
        for (const WebsiteListRow& row : model.rows()) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(row.website.name)
                        .arg(row.markers.pinned)
                        .arg(row.markers.tickable);
        }
        return rows;
    };
    const QStringList made = rowsOf(sites);
    ASSERT_EQ(made.size(), sites.size());
    EXPECT_EQ(made.at(7), "Site 7 1 1");
    EXPECT_EQ(made.at(8), "Site 8 0 1");

    WebsiteListModel::prepareRowsAhead(sites);
    WebsiteListModel::waitForRowsAhead();
    EXPECT_EQ(rowsOf(sites), made);

    QList<RegisteredWebsite> renamed = sites;
    renamed[3].name = QStringLiteral("Renamed");
    WebsiteListModel::prepareRowsAhead(sites);
    WebsiteListModel::waitForRowsAhead();
    EXPECT_EQ(rowsOf(renamed).at(3), "Renamed 0 1");
}

TEST_F(WebsiteSettingsTest, ListFollowsTheStoredOrderAndSearchesNamesAddressesAndAliases)
{
    add("Item 10", "https://b.example", {}, {"work"});
    add("item 2", "https://c.example", {"docs"});
    add("Mail", "https://a.example");
    WebsiteSettingsModel model(inputs());
    const struct {
        const char* stored;
        QStringList expected;
    } orders[] = {{"name", {"item 2", "Item 10", "Mail"}},
                  {"url", {"Mail", "Item 10", "item 2"}},
                  {"something else", {"Item 10", "item 2", "Mail"}}};
    for (const auto& order : orders) {
        settings.setWebsiteSortOrder(order.stored);
        EXPECT_EQ(names(model.sortedWebsites()), order.expected) << order.stored;
    }
    const struct {
        const char* query;
        QStringList expected;
    } searches[] = {{"  ", {"Item 10", "item 2", "Mail"}},
                    {" mail https://a ", {"Mail"}}, // spans the name and the address
                    {"DOCS", {"item 2"}},
                    {"work", {}}}; // tags are not searched
    for (const auto& search : searches) {
        model.setSearchText(search.query);
        EXPECT_EQ(names(model.filteredWebsites()), search.expected) << search.query;
    }
    // The order and the search texts kept between keys follow the list: an alias added, a site
    // renamed and one deleted are found (or not) at the next key, in the order of names.
    settings.setWebsiteSortOrder("name");
    model.setSearchText("mail");
    ASSERT_EQ(names(model.filteredWebsites()), QStringList({"Mail"}));
    const auto stored = [this](const QString& name) {
        return *std::find_if(store.websites().cbegin(), store.websites().cend(),
                             [&name](const RegisteredWebsite& site) { return site.name == name; });
    };
    RegisteredWebsite aliased = stored("Item 10");
    aliased.aliases = {"mailer"};
    ASSERT_EQ(store.upsert(aliased), std::nullopt);
    EXPECT_EQ(names(model.filteredWebsites()), QStringList({"Item 10", "Mail"}));
    RegisteredWebsite renamed = stored("item 2");
    renamed.name = "A mailbox";
    ASSERT_EQ(store.upsert(renamed), std::nullopt);
    EXPECT_EQ(names(model.filteredWebsites()), QStringList({"A mailbox", "Item 10", "Mail"}));
    ASSERT_EQ(store.remove(stored("Mail").id), std::nullopt);
    EXPECT_EQ(names(model.filteredWebsites()), QStringList({"A mailbox", "Item 10"}));
}

TEST_F(WebsiteSettingsTest, AFirstSaveKeepsItsConfirmationAndAFailedOneKeepsTheEdits)
{
    add("First", "https://first.example");
    WebsiteSettingsModel model(inputs());
    model.appear();
    EXPECT_EQ(model.draft().name, "First");
    EXPECT_EQ(mirrored, 1);

    model.makeNewWebsite();
    EXPECT_FALSE(model.selectedID());
    model.setDraftName("");
    model.setDraftAddress("example.com");
    model.setTagInput("Work, 仕事、work");
    model.save();
    EXPECT_EQ(model.message(), "表示名を入力してください。");
    EXPECT_TRUE(model.status()->isError);
    EXPECT_EQ(model.draft().tags, QStringList({"Work", "仕事"}));
    EXPECT_EQ(model.tagInput(), "");

    model.setDraftName("New");
    model.save();
    EXPECT_EQ(model.message(), "URLは http:// または https:// から入力してください。");

    model.setDraftAddress(" https://new.example ");
    model.setAliasText(model.aliasRows().first().id, " にゅー ");
    model.save();
    EXPECT_EQ(model.selectedID(), model.draft().id);
    EXPECT_EQ(model.message(), siteText(SiteText::websiteSaved, AppLanguage::japanese));
    EXPECT_FALSE(model.status()->isError);
    ASSERT_TRUE(model.selectedWebsite());
    EXPECT_EQ(model.selectedWebsite()->aliases, QStringList({"にゅー"}));
    EXPECT_EQ(model.selectedWebsite()->tags, QStringList({"Work", "仕事"}));
    EXPECT_EQ(mirrored, 2);
}

TEST_F(WebsiteSettingsTest, OnlyLinesThatReportASaveAreConfirmations)
{
    // In Japanese a line is a confirmation when it begins with "保存"; an English line has the tone
    // of its Japanese twin.
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        const auto isError = [language](const QString& text) {
            return WebsiteSettingsModel::isErrorMessage(text, language);
        };
        EXPECT_FALSE(isError(siteText(SiteText::websiteSaved, language)));
        EXPECT_FALSE(isError(siteText(SiteText::defaultsRestored, language)));
        EXPECT_FALSE(isError(siteText(SiteText::bulkImported, language, {"3"})));
        EXPECT_FALSE(isError(siteText(SiteText::bulkImportedSkipped, language, {"3", "12"})));
        // The icon lines do not report a save: the fetched icon waits for "保存".
        EXPECT_TRUE(isError(siteText(SiteText::iconFetched, language)));
        EXPECT_TRUE(isError(siteText(SiteText::noMissingIcons, language)));
        EXPECT_TRUE(isError(siteText(SiteText::missingIconsFetched, language, {"12"})));
        EXPECT_TRUE(
            isError(description(WebsiteStoreError{WebsiteStoreError::Kind::emptyName, {}}, language)));
        EXPECT_TRUE(isError(description(WebsiteIconFetchError::notFound)));
    }
    EXPECT_FALSE(WebsiteSettingsModel::isErrorMessage("保存しました。", AppLanguage::japanese));
    EXPECT_TRUE(WebsiteSettingsModel::isErrorMessage("Saved.", AppLanguage::japanese));
}

TEST_F(WebsiteSettingsTest, AFetchedIconThatWaitsForSavingIsShownAsAnError)
{
    add("Site", "https://site.example");
    WebsiteIconWork work(store,
                         [](const QUrl&) { return WebsiteIconFetcher::Result(filledPng(8, 8, Qt::red)); });
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        settings.setAppLanguage(language);
        WebsiteSettingsModel::Inputs withWork = inputs();
        withWork.iconWork = &work;
        WebsiteSettingsModel model(withWork);
        model.appear();
        model.fetchDraftIcon();
        for (int waited = 0; waited < 5000 && !model.message(); waited += 20) {
            QTest::qWait(20);
        }
        EXPECT_EQ(model.message(), siteText(SiteText::iconFetched, language));
        ASSERT_TRUE(model.status());
        EXPECT_TRUE(model.status()->isError);
    }
}

TEST_F(WebsiteSettingsTest, ShortcutsNeedAModifierAndAreNotTakenFromTheirHolder)
{
    WorkflowDefinition command;
    command.id = "user.held";
    command.name = "Held Command";
    command.isEnabled = false;
    command.globalShortcut = "command+option+h";
    command.steps = {{WorkflowStep::Kind::openURL, "https://held.example"}};
    ASSERT_EQ(workflows.add(command), std::nullopt);
    RegisteredWebsite site = add("Mine", "https://mine.example");
    site.globalShortcut = "control+option+m";
    ASSERT_EQ(store.upsert(site), std::nullopt);
    WebsiteSettingsModel model(inputs());
    model.appear();
    ASSERT_EQ(model.draft().id, site.id);

    const QString modifiers = siteText(SiteText::siteUsableModifiers, AppLanguage::japanese);
    EXPECT_EQ(model.setGlobalShortcut("shift+k"), modifiers);
    EXPECT_EQ(model.setGlobalShortcut("k"), modifiers);
    EXPECT_EQ(model.setGlobalShortcut("command+space"),
              "⌘Space は「ランチャー呼び出し（⌘ "
              "Space）」で使われています。先にそちらの割り当てを変更するか、別のキーを選んでください。");
    EXPECT_EQ(model.setGlobalShortcut("option+command+h"),
              "⌘⌥H は「Held "
              "Command」で使われています。先にそちらの割り当てを変更するか、別のキーを選んでください。");
    EXPECT_EQ(model.draft().globalShortcut, "control+option+m");
    EXPECT_EQ(model.setGlobalShortcut("option+control+m"), std::nullopt); // its own, again
    settings.setHotKey(AppSettings::HotKeyChoice::optionSpace);
    EXPECT_EQ(model.setGlobalShortcut("command+space"), std::nullopt);
    EXPECT_EQ(model.draft().globalShortcut, "command+space");
    EXPECT_EQ(model.setGlobalShortcut(""), std::nullopt);
    EXPECT_FALSE(model.draft().globalShortcut);
}

TEST_F(WebsiteSettingsTest, RestoringAsksFirstAndKeepsTheReplacedListBesideIt)
{
    add("Mine", "https://mine.example");
    const QByteArray before = [this] {
        QFile file(store.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    WebsiteSettingsPage page(inputs(), nullptr);
    QStringList asked;
    bool answer = false;
    page.confirm = [&](const QString& title, const QString&, const QString&, const auto& confirmed) {
        asked << title;
        if (answer) {
            confirmed();
        }
    };
    page.restoreButton()->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(names(store.websites()), QStringList({"Mine"}));

    answer = true;
    page.restoreButton()->click();
    EXPECT_EQ(store.websites(), DefaultWebsites::values());
    const QStringList copies = QDir(dir.path()).entryList({"websites.json.replaced-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(dir.filePath(copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), before);
    EXPECT_EQ(page.model().message(), "保存しました。初期サイトを復元しました。");
    EXPECT_EQ(page.model().selectedID(), store.websites().first().id);
}

// A restore whose write fails after the copy of the list was made: the line says why and the copy
// goes again; one that cannot be removed (the data folder's writes refused from then on) is named,
// to be deleted by hand.
TEST_F(WebsiteSettingsTest, ARestoreWhoseWriteFailsNamesOnlyACopyItCouldNotRemove)
{
    add("Mine", "https://mine.example");
    const QList<RegisteredWebsite> mine = store.websites();
    WebsiteSettingsModel model(inputs());
    const auto copies = [this] {
        return QDir(dir.path()).entryList({"websites.json.replaced-*"}, QDir::Files);
    };
    for (const bool removable : {true, false}) {
        SCOPED_TRACE(removable ? "the copy removed" : "the copy left");
        DataWriteGate::shared().hold({store.filePath()});
        std::thread refuser([this, removable] {
            if (!removable) {
                // Once the write of the list waits, the copy beside it is made.
                for (QDeadlineTimer deadline(10000);
                     DataWriteGate::shared().waitingWriters() == 0 && !deadline.hasExpired();) {
                    QThread::msleep(5);
                }
                DataWriteGate::shared().hold({dir.path()});
            }
            DataWriteGate::shared().refuse(QStringLiteral("the disk is full"));
        });
        if (removable) {
            refuser.join();
        }
        model.restoreDefaults();
        if (!removable) {
            refuser.join();
        }
        DataWriteGate::shared().release();
        EXPECT_EQ(store.websites(), mine);
        ASSERT_TRUE(model.message());
        EXPECT_TRUE(model.status()->isError);
        EXPECT_TRUE(model.message()->startsWith(store.filePath() + " に書き込めませんでした"))
            << model.message()->toStdString();
        if (removable) {
            EXPECT_EQ(copies(), QStringList());
            EXPECT_FALSE(model.message()->contains("replaced-")) << model.message()->toStdString();
        } else {
            ASSERT_EQ(copies().size(), 1);
            EXPECT_TRUE(model.message()->endsWith(dir.filePath(copies().first())))
                << model.message()->toStdString();
        }
    }
}

// An unreadable list is no list to keep as replaced: it is moved aside once, under its unreadable
// name, and no second file holds the same bytes.
TEST(WebsiteSettingsRestoreTest, RestoringOverAnUnreadableListKeepsItAsideOnce)
{
    QTemporaryDir folder;
    const QByteArray damaged = "{\"schemaVersion\": 1, \"websites\": [ not json";
    {
        QFile file(folder.filePath("websites.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    WebsiteStore store(folder.filePath("websites.json"));
    ASSERT_TRUE(store.unreadableFile().isSet());
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    WorkflowStore workflows{folder.path()};
    ApplicationAliasStore applications{folder.path()};
    WebsiteSettingsModel model({store, settings, &workflows, &applications, nullptr, [] {}});
    model.restoreDefaults();
    store.finishWrites();

    EXPECT_EQ(store.websites(), DefaultWebsites::values());
    EXPECT_EQ(model.message(), "保存しました。初期サイトを復元しました。");
    const QStringList kept = QDir(folder.path()).entryList({"websites.json.*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
    EXPECT_TRUE(kept.first().startsWith("websites.json.unreadable-")) << kept.first().toStdString();
    QFile aside(folder.filePath(kept.first()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
}

TEST_F(WebsiteSettingsTest, BulkImportRegistersTheNewLinesAndSelectsTheLast)
{
    add("Old", "https://old.example");
    settings.setWebsiteIconAutoFetch(false);
    WebsiteSettingsModel model(inputs());
    model.appear();
    WebsiteBulkImportSheet sheet(
        store.websites(),
        [&model](const QList<RegisteredWebsite>& sites) { return model.importWebsites(sites); },
        AppLanguage::japanese);
    EXPECT_FALSE(sheet.registerButton()->isEnabled());
    EXPECT_EQ(sheet.summary(), "登録できるサイト：0件");
    sheet.setText(
        "Alpha\thttps://alpha.example\nOld again | https://OLD.example/\nBeta, https://beta.example");
    // Read again after the pause in typing; until then no plan stands for the text.
    EXPECT_FALSE(sheet.currentPlan());
    EXPECT_FALSE(sheet.registerButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
    EXPECT_EQ(sheet.summary(), "登録できるサイト：2件（登録済み1件は飛ばします）");
    ASSERT_TRUE(sheet.registerButton()->isEnabled());
    sheet.registerButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.result() == QDialog::Accepted; }, 5000));
    EXPECT_EQ(names(store.websites()), QStringList({"Old", "Alpha", "Beta"}));
    EXPECT_EQ(model.message(), "保存しました。2件のWebサイトを一括登録しました。");
    EXPECT_EQ(model.draft().name, "Beta");

    // The store refuses the second: the first stays, nothing else follows.
    RegisteredWebsite good;
    good.id = QUuid::createUuid();
    good.name = "Gamma";
    good.urlString = "https://gamma.example";
    RegisteredWebsite unnamed = good;
    unnamed.id = QUuid::createUuid();
    unnamed.name = " ";
    unnamed.urlString = "https://delta.example";
    QPointer<WebsiteBulkImport> import = model.importWebsites({good, unnamed});
    ASSERT_TRUE(QTest::qWaitFor([&import] { return !import || import->isFinished(); }, 5000));
    EXPECT_EQ(names(store.websites()).last(), "Gamma");
    EXPECT_EQ(model.message(), "表示名を入力してください。");
    EXPECT_EQ(model.draft().name, "Beta");
}

// An import that ends while the editor holds a change not saved (a new site being typed, the shown
// site edited) leaves the editor as it is, to be saved; an editor with nothing unsaved shows the
// last site stored.
TEST_F(WebsiteSettingsTest, AnImportEndingKeepsAnEditInProgress)
{
    settings.setWebsiteIconAutoFetch(false);
    const struct {
        const char* name;
        std::function<void(WebsiteSettingsModel&)> edit;
        bool kept;
    } cases[] = {
        {"a new site typed",
         [](WebsiteSettingsModel& model) {
             model.makeNewWebsite();
             model.setDraftName("Typed");
             model.setDraftAddress("https://typed.example");
         },
         true},
        {"an alias typed for a new site",
         [](WebsiteSettingsModel& model) {
             model.makeNewWebsite();
             model.setAliasText(model.aliasRows().first().id, "typed");
         },
         true},
        {"the shown site renamed", [](WebsiteSettingsModel& model) { model.setDraftName("Typed"); }, true},
        {"a tag being typed", [](WebsiteSettingsModel& model) { model.setTagInput("typed"); }, true},
        {"a new site, nothing typed", [](WebsiteSettingsModel& model) { model.makeNewWebsite(); }, false},
        {"the shown site as saved", [](WebsiteSettingsModel&) {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const RegisteredWebsite old = add("Old", "https://old.example");
        WebsiteSettingsModel model(inputs());
        model.appear();
        test.edit(model);
        const RegisteredWebsite draft = model.draft();
        const QList<AliasRow> aliases = model.aliasRows();
        const QString tagInput = model.tagInput();
        const RegisteredWebsite imported{
            QUuid::createUuid(), "Imported", "https://imported.example", {}, {}, {}, {}};
        QPointer<WebsiteBulkImport> import = model.importWebsites({imported});
        ASSERT_TRUE(eventually([&import] { return !import || import->isFinished(); }));
        EXPECT_EQ(model.message(), "保存しました。1件のWebサイトを一括登録しました。");
        if (test.kept) {
            EXPECT_EQ(model.draft(), draft);
            EXPECT_EQ(model.aliasRows(), aliases);
            EXPECT_EQ(model.tagInput(), tagInput);
        } else {
            EXPECT_EQ(model.selectedID(), imported.id);
            EXPECT_EQ(model.draft(), imported);
        }
        store.remove(old.id);
        store.remove(imported.id);
    }
}

// A pasted line whose address carries a user or password is refused with its reason before the
// import, whatever a paste put before the address or inside it: an invisible character, or a line
// separator that parts the name from the address or the address itself (both lines are then named).
// Nothing is counted as addable, nothing is registered, nothing of it reaches the file.
TEST_F(WebsiteSettingsTest, BulkImportRefusesAPastedAddressWithAPasswordAndSaysWhy)
{
    settings.setWebsiteIconAutoFetch(false);
    WebsiteSettingsModel model(inputs());
    model.appear();
    const QString wiki = WebAddressRule::credentialsRefusal("Wiki", AppLanguage::japanese);
    const QString host = WebAddressRule::credentialsRefusal("wiki.example", AppLanguage::japanese);
    const struct {
        QString text;
        QString refused;
    } pastes[] = {
        {u"Wiki | \u2028https://user:secret@wiki.example/"_qs, "1行目：" + wiki + "\n2行目：" + wiki},
        {u"Wiki | \u200Bhttps://user:secret@wiki.example/"_qs, "1行目：" + wiki},
        {u"Wiki\t\uFEFFhttps://user:secret@wiki.example/"_qs, "1行目：" + wiki},
        {u"https://user:secret\u2028@wiki.example/"_qs, "1行目：" + host + "\n2行目：" + host}};
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.text.toStdString());
        int imports = 0;
        WebsiteBulkImportSheet sheet(
            store.websites(),
            [&model, &imports](const QList<RegisteredWebsite>& sites) {
                ++imports;
                return model.importWebsites(sites);
            },
            AppLanguage::japanese);
        sheet.show(); // the reasons are read where the user sees them
        sheet.setText(paste.text);
        ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
        EXPECT_EQ(sheet.summary(), "登録できるサイト：0件");
        EXPECT_FALSE(sheet.registerButton()->isEnabled());
        EXPECT_TRUE(sheet.refusedList()->isVisible());
        EXPECT_EQ(sheet.refusedTitle()->text(),
                  QStringLiteral("登録できない行：%1件").arg(paste.refused.count('\n') + 1));
        EXPECT_EQ(sheet.refusedList()->allText(), paste.refused);
        sheet.registerWebsites();
        EXPECT_EQ(imports, 0);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(store.websites().isEmpty());
        EXPECT_FALSE(readWholeFile(dir.filePath("websites.json")).contains("secret"));
    }
}

// Many lines refused among a few good ones: the count is what will be added, every refused line is
// listed at once with its number, the import adds the others without stopping, and the refused
// lines stay in the sheet, alone, to be corrected.
TEST_F(WebsiteSettingsTest, BulkImportListsEveryRefusedLineAndKeepsThemAfterAddingTheOthers)
{
    settings.setWebsiteIconAutoFetch(false);
    WebsiteSettingsModel model(inputs());
    model.appear();
    QStringList lines;
    QStringList refusedLines;
    for (int i = 1; i <= 24; ++i) {
        if (i % 6 == 1) {
            lines << QStringLiteral("Site %1\thttps://site%1.example/").arg(i);
        } else {
            lines << QStringLiteral("Private %1\thttps://user:secret@private%1.example/").arg(i);
            refusedLines << lines.last();
        }
    }
    WebsiteBulkImportSheet sheet(
        store.websites(),
        [&model](const QList<RegisteredWebsite>& sites) { return model.importWebsites(sites); },
        AppLanguage::japanese);
    QSignalSpy stopped(&sheet, &WebsiteBulkImportSheet::importStopped);
    sheet.show();
    sheet.setText(lines.join('\n'));
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
    EXPECT_EQ(sheet.summary(), "登録できるサイト：4件");
    EXPECT_EQ(sheet.refusedTitle()->text(), "登録できない行：20件");
    const QStringList listed = sheet.refusedList()->allText().split('\n');
    ASSERT_EQ(listed.size(), 20);
    EXPECT_EQ(listed.first(),
              "2行目：" + WebAddressRule::credentialsRefusal("Private 2", AppLanguage::japanese));
    EXPECT_EQ(listed.last(),
              "24行目：" + WebAddressRule::credentialsRefusal("Private 24", AppLanguage::japanese));

    sheet.registerButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.websites().size() == 4 && !sheet.isImporting(); }, 5000));
    EXPECT_TRUE(stopped.isEmpty());
    EXPECT_TRUE(sheet.isVisible()) << "the refused lines are not lost";
    EXPECT_EQ(sheet.result(), 0);
    EXPECT_FALSE(sheet.editor()->isReadOnly());
    EXPECT_EQ(sheet.editor()->toPlainText(), refusedLines.join('\n'));
    EXPECT_EQ(sheet.progressText(),
              "4件を登録しました。登録できない行を残しています。直して登録するか、閉じてください。");
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
    EXPECT_EQ(sheet.summary(), "登録できるサイト：0件");
    EXPECT_EQ(sheet.refusedTitle()->text(), "登録できない行：20件");
    EXPECT_TRUE(sheet.refusedList()->allText().startsWith(
        "1行目：" + WebAddressRule::credentialsRefusal("Private 2", AppLanguage::japanese)));
    EXPECT_FALSE(readWholeFile(dir.filePath("websites.json")).contains("secret"));

    // A line corrected is added, and the sites stored a moment ago count as registered.
    sheet.setText("Private 2\thttps://private2.example/\nSite 1\thttps://site1.example/");
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
    EXPECT_EQ(sheet.summary(), "登録できるサイト：1件（登録済み1件は飛ばします）");
    EXPECT_FALSE(sheet.refusedList()->isVisible());
    EXPECT_EQ(sheet.refusedList()->model()->rowCount(), 0) << "the refused lines of the text before kept";
    sheet.registerButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.result() == QDialog::Accepted; }, 5000));
    EXPECT_EQ(store.websites().size(), 5);
}

// The wrong clipboard pasted: tens of thousands of lines with no address. Every one is listed, in
// order, as rows of a list that lays out only what is in view (no text holds them all); the user
// reaches the list with the keys, sees where the keyboard is, goes to its end, and copies every
// line. Both languages.
TEST_F(WebsiteSettingsTest, BulkImportListsTensOfThousandsOfRefusedLinesAsRowsTheKeysReach)
{
    constexpr int kRefusedLines = 40'000;
    QString text;
    for (int n = 1; n <= kRefusedLines; ++n) {
        text += QStringLiteral("meeting notes %1 from the wrong clipboard\n").arg(n);
    }
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        const QString reason = language.text(UiText::websiteURLInvalid);
        const auto line = [&language, &reason](int number) {
            return siteText(SiteText::bulkRefusedLine, language, {QString::number(number), reason});
        };
        WebsiteBulkImportSheet sheet(store.websites(), {}, language);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        sheet.setText(text);
        ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 60000));
        CopyableLinesView* list = sheet.refusedList();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(sheet.refusedTitle()->text(),
                  siteText(SiteText::bulkRefusedTitle, language, {QString::number(kRefusedLines)}));
        ASSERT_EQ(list->model()->rowCount(), kRefusedLines);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), line(1));
        EXPECT_EQ(list->model()->index(kRefusedLines - 1, 0).data().toString(), line(kRefusedLines));
        for (const QPlainTextEdit* field : sheet.findChildren<QPlainTextEdit*>()) {
            if (field != sheet.editor()) {
                EXPECT_LT(field->document()->blockCount(), 100) << "every refused line laid out in a text";
            }
        }

        // The register button is off (nothing to add) and the text keeps Tab: Shift+Tab from the
        // sheet's first control comes round to the list.
        auto* header = sheet.findChild<QuorlinSheetHeader*>();
        ASSERT_TRUE(header);
        QPushButton* close = header->closeButton();
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(list->hasFocus());
        EXPECT_TRUE(FocusRing::focusVisible(list));
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(list->currentIndex().row(), kRefusedLines - 1);
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex()).center()));
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        // The copy is made on a worker, the window answering meanwhile.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(eventually([list] { return !list->isCopying(); }));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), line(kRefusedLines - 1) + '\n' + line(kRefusedLines));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(eventually([list] { return !list->isCopying(); }));
        const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
        ASSERT_EQ(copied.size(), kRefusedLines);
        EXPECT_EQ(copied.first(), line(1));
        EXPECT_EQ(copied.at(kRefusedLines / 2), line(kRefusedLines / 2 + 1));
        EXPECT_EQ(copied.last(), line(kRefusedLines));
        // Tab leaves the list for the text.
        QTest::keyClick(list, Qt::Key_Tab);
        EXPECT_FALSE(list->hasFocus());
    }
}

// A refused line longer than the list is cut with "…" and shown whole in its tip; a line the list
// shows whole has no tip to cover the lines below.
TEST_F(WebsiteSettingsTest, ARefusedLineCutByTheListIsShownWholeInItsTip)
{
    const QString longName = QStringLiteral("Private ") + QString(120, QLatin1Char('x'));
    WebsiteBulkImportSheet sheet(store.websites(), {}, AppLanguage::english);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.setText("Short\thttps://user:secret@short.example/\n" + longName +
                  "\thttps://user:secret@long.example/");
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
    CopyableLinesView* list = sheet.refusedList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The long row ends at the list's edge, where its "…" can be seen.
    EXPECT_LE(list->visualRect(list->model()->index(1, 0)).right(), list->viewport()->rect().right());
    const auto tipAt = [list](int row) {
        QToolTip::hideText();
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &help);
        // A tip may fade in.
        (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, 300);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString());
    EXPECT_EQ(tipAt(1), list->model()->index(1, 0).data().toString());
    EXPECT_TRUE(tipAt(1).contains(longName));
    QToolTip::hideText();
    // Copied, each line is the one the list shows, whatever its reason.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(eventually([list] { return !list->isCopying(); }));
    const QString copied =
        list->model()->index(0, 0).data().toString() + '\n' + list->model()->index(1, 0).data().toString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
    // So from its menu, which is open while the sheet goes on.
    QGuiApplication::clipboard()->clear();
    // Should the menu wait in a loop of its own, this closes it from inside that loop.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    });
    QContextMenuEvent menuAsked(QContextMenuEvent::Keyboard, QPoint(4, 4), list->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(list, &menuAsked);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->actions().first()->trigger();
    ASSERT_TRUE(eventually([list] { return !list->isCopying(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
    // A copy asked for as the sheet closes still reaches the clipboard.
    QGuiApplication::clipboard()->clear();
    auto closing = std::make_unique<WebsiteBulkImportSheet>(
        store.websites(), WebsiteBulkImportSheet::OnImport(), AppLanguage::english);
    closing->setText("Short\thttps://user:secret@short.example/\n" + longName +
                     "\thttps://user:secret@long.example/");
    ASSERT_TRUE(QTest::qWaitFor([&closing] { return closing->currentPlan().has_value(); }, 5000));
    closing->refusedList()->selectAll();
    closing->refusedList()->copy();
    closing.reset();
    EXPECT_TRUE(eventually([&copied] { return QGuiApplication::clipboard()->text() == copied; }));
    saveScreenshot(sheet, QStringLiteral("sites-bulk-refused-long-en"));
}

// Sites whose addresses differ only in the path's letter case are two sites, both stored; when their
// icons cannot be fetched the line keeps saying what was stored rather than "0 icons fetched".
TEST_F(WebsiteSettingsTest, ABulkImportWhoseIconsFailKeepsItsResultInView)
{
    settings.setWebsiteIconAutoFetch(true);
    std::atomic<int> asked = 0;
    WebsiteIconWork work(store, [&asked](const QUrl&) {
        ++asked;
        return WebsiteIconFetcher::Result(WebsiteIconFetchError::notFound);
    });
    WebsiteSettingsModel::Inputs withWork = inputs();
    withWork.iconWork = &work;
    WebsiteSettingsModel model(withWork);
    model.appear();
    RegisteredWebsite upper{QUuid::createUuid(), "Wiki", "https://wiki.example/Wiki/Page", {}, {}, {}, {}};
    RegisteredWebsite lower{QUuid::createUuid(), "wiki", "https://wiki.example/wiki/page", {}, {}, {}, {}};
    model.importWebsites({upper, lower});
    ASSERT_TRUE(eventually([&] { return asked == 2 && !work.isFetchingMissingIcons(); }, 10000));
    EXPECT_EQ(names(store.websites()).mid(store.websites().size() - 2), QStringList({"Wiki", "wiki"}));
    EXPECT_EQ(model.message(), "保存しました。2件のWebサイトを一括登録しました。");
}

// The built-in sites restored while an import's icons are still being fetched: the run finds its
// sites gone and ends quietly, whether it stored an icon before the restore or none, and the line
// keeps saying what the restore did. So does a run over the built-in sites themselves, whose
// restored twins carry the same ids. A run that keeps one of its sites (the others deleted
// meanwhile) still says what it fetched.
TEST_F(WebsiteSettingsTest, AnIconRunWhoseSitesWereAllReplacedLeavesTheRestoreInView)
{
    settings.setWebsiteIconAutoFetch(true);
    const QString restored = "保存しました。初期サイトを復元しました。";
    const struct {
        int fetchedBefore;             // icons stored before the change
        bool restores;                 // else the sites not fetched yet are deleted
        QString message;               // once the run has ended
        bool overBuiltInSites = false; // the run fetches the built-in sites, not imported ones
    } cases[] = {{0, true, restored},
                 {1, true, restored},
                 {1, false, "1件のサイトのアイコンを取得しました。"},
                 {1, true, restored, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.fetchedBefore << " icons stored before "
                                        << (test.restores ? "the restore" : "a deletion")
                                        << (test.overBuiltInSites ? " over the built-in sites" : ""));
        std::atomic<int> asked = 0;
        std::atomic<bool> released = false;
        WebsiteIconWork work(store, [&](const QUrl&) {
            if (++asked > test.fetchedBefore) {
                while (!released) {
                    QThread::msleep(5);
                }
            }
            return WebsiteIconFetcher::Result(filledPng(8, 8, Qt::red));
        });
        // Let go before the work waits for its fetches, however the test ends.
        const auto release = qScopeGuard([&released] { released = true; });
        WebsiteSettingsModel::Inputs withWork = inputs();
        withWork.iconWork = &work;
        WebsiteSettingsModel model(withWork);
        model.appear();
        QList<RegisteredWebsite> imported;
        for (int i = 0; i < 3; ++i) {
            imported.append({QUuid::createUuid(),
                             QStringLiteral("Site %1").arg(i),
                             QStringLiteral("https://site%1.example").arg(i),
                             {},
                             {},
                             {},
                             {}});
        }
        if (test.overBuiltInSites) {
            ASSERT_FALSE(store.restoreDefaults());
            QList<QUuid> builtIn;
            for (const RegisteredWebsite& site : store.websites()) {
                builtIn.append(site.id);
            }
            ASSERT_TRUE(work.fetchMissingIcons(builtIn, true));
        } else {
            model.importWebsites(imported);
        }
        ASSERT_TRUE(eventually([&] { return asked == test.fetchedBefore + 1; }, 10000));
        if (test.restores) {
            model.restoreDefaults();
            EXPECT_EQ(model.message(), restored);
        } else {
            for (const RegisteredWebsite& site : imported.mid(test.fetchedBefore)) {
                ASSERT_FALSE(store.remove(site.id));
            }
        }
        released = true;
        ASSERT_TRUE(eventually([&] { return !work.isFetchingMissingIcons(); }, 10000));
        EXPECT_EQ(model.message(), test.message);
        for (const QString& copy : QDir(dir.path()).entryList({"websites.json.replaced-*"}, QDir::Files)) {
            QFile::remove(dir.filePath(copy));
        }
    }
}

// A plan made from a text edited meanwhile never reaches the sheet, and registering before the plan
// of the current text is made waits for that plan instead of using an older one.
TEST_F(WebsiteSettingsTest, BulkImportDropsThePlanOfAnEditedTextAndRegistersOnlyTheCurrentOne)
{
    QList<RegisteredWebsite> imported;
    WebsiteBulkImportSheet sheet(
        {},
        [&imported](const QList<RegisteredWebsite>& sites) {
            imported = sites;
            return nullptr;
        },
        AppLanguage::japanese);
    QStringList shown;
    QObject::connect(&sheet, &WebsiteBulkImportSheet::planShown, [&] { shown.append(sheet.summary()); });

    // Long enough that its plan is still being made when the text changes.
    QString many;
    for (int i = 0; i < 60000; ++i) {
        many += QStringLiteral("Site %1\thttps://site%1.example\n").arg(i);
    }
    sheet.setText(many);
    ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.isPlanning(); }, 5000));
    sheet.setText("Alpha\thttps://alpha.example");
    sheet.registerWebsites();
    EXPECT_NE(sheet.result(), QDialog::Accepted) << "registered before the plan of the current text";
    ASSERT_TRUE(QTest::qWaitFor([&imported] { return !imported.isEmpty(); }, 30000));
    EXPECT_EQ(shown.join(" / ").toStdString(), "登録できるサイト：1件");
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported.first().name, "Alpha");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    // An edit after asking calls the registering off: the plan of the new text is only shown.
    WebsiteBulkImportSheet again(
        {},
        [&imported](const QList<RegisteredWebsite>& sites) {
            imported = sites;
            return nullptr;
        },
        AppLanguage::japanese);
    imported.clear();
    again.setText("Alpha\thttps://alpha.example");
    again.registerWebsites();
    again.setText("Beta\thttps://beta.example");
    // The plan shown is the edited text's: registering would have followed it at once.
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.currentPlan().has_value(); }, 5000));
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_EQ(again.currentPlan()->newWebsites.first().name, "Beta");
    EXPECT_NE(again.result(), QDialog::Accepted);
}

TEST_F(WebsiteSettingsTest, OnlyLocalPictureFilesReachTheCropAndTheCropFindsItsSite)
{
    const RegisteredWebsite first = add("First", "https://first.example", {"one"});
    const RegisteredWebsite second = add("Second", "https://second.example");
    WebsiteSettingsModel model(inputs());
    model.appear();
    const QString notAFile = siteText(SiteText::notAFile, AppLanguage::japanese);
    EXPECT_FALSE(model.prepareWebsiteIcon(QUrl("https://elsewhere.example/icon.png")));
    EXPECT_EQ(model.message(), notAFile);
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(model.prepareWebsiteIcon(QUrl::fromLocalFile(fifo))); // never opened: it would block
    EXPECT_TRUE(model.status()->isError);
    const QString big = dir.filePath("big.png");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(filledPng(4, 4, Qt::red));
        file.write(QByteArray(5'000'001, '\0'));
    }
    EXPECT_FALSE(model.prepareWebsiteIcon(QUrl::fromLocalFile(big)));
    EXPECT_EQ(model.message(), "画像は5MB以下、縦横4096px以下にしてください。");

    const QString good = dir.filePath("good.png");
    filledImage(32, 32, Qt::blue).save(good);
    model.setAliasText(model.aliasRows().first().id, "one edited");
    const auto pending = model.prepareWebsiteIcon(QUrl::fromLocalFile(good));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->targetDraft.id, first.id);
    EXPECT_FALSE(model.message());

    // The user moved on to another site while the crop sheet was open.
    model.select(second.id);
    EXPECT_EQ(model.applyCrop(*pending, filledPng(512, 512, Qt::blue)), std::nullopt);
    EXPECT_EQ(model.selectedID(), first.id);
    EXPECT_EQ(model.draft().name, "First");
    EXPECT_EQ(AliasRows::texts(model.aliasRows()), QStringList({"one edited"}));
    ASSERT_TRUE(model.draft().iconFilename);
    EXPECT_TRUE(store.storedIconURL(model.draft().iconFilename));
    EXPECT_FALSE(store.websites().first().iconFilename); // the registry changes on save only

    // Saving another picture over it deletes the one nothing refers to any more, once the list
    // without it is on disk.
    model.save();
    const QString firstIcon = *store.websites().first().iconFilename;
    const auto again = model.prepareWebsiteIcon(QUrl::fromLocalFile(good));
    ASSERT_TRUE(again);
    model.applyCrop(*again, filledPng(512, 512, Qt::green));
    model.save();
    EXPECT_NE(*store.websites().first().iconFilename, firstIcon);
    EXPECT_TRUE(eventually([&] { return !QFile::exists(QDir(store.iconsDirectory()).filePath(firstIcon)); }));
}

// A picture file dropped on the site's icon is read and the drop answered before the crop sheet
// opens: the dragging program is not kept waiting while the sheet is open.
TEST_F(WebsiteSettingsTest, APictureDroppedOnTheIconIsAnsweredBeforeTheCropSheetOpens)
{
    add("First", "https://first.example");
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(filledImage(32, 32, Qt::blue).save(good));
    WebsiteSettingsPage page(inputs(), nullptr);
    page.resize(1000, 700);
    page.show();
    settle();
    // The area around the site's icon takes the drop.
    QWidget* target = nullptr;
    for (const WebsiteIconView* icon : page.editor()->findChildren<WebsiteIconView*>()) {
        target = icon->parentWidget()->acceptDrops() ? icon->parentWidget() : target;
    }
    ASSERT_NE(target, nullptr);
    bool answered = false;
    std::optional<bool> answeredWhenOpen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        if (auto* sheet = qobject_cast<WebsiteIconCropSheet*>(QApplication::activeModalWidget())) {
            answeredWhenOpen = answered;
            sheet->reject();
        }
    });
    look.start(5);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(good)});
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    answered = true;
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(eventually([&] { return answeredWhenOpen.has_value(); }));
    EXPECT_TRUE(*answeredWhenOpen) << "the crop sheet opened while the drop was still on";
}

TEST_F(WebsiteSettingsTest, AliasRowsNeverEmptyAndReturnInsertsBelow)
{
    QList<AliasRow> rows = AliasRows::fromTexts({"a", "b"});
    rows = AliasRows::insertedAfter(rows, rows.first().id);
    EXPECT_EQ(AliasRows::texts(rows), QStringList({"a", "", "b"}));
    EXPECT_EQ(AliasRows::texts(AliasRows::insertedAfter(rows, QUuid::createUuid())), AliasRows::texts(rows));
    const QList<AliasRow> one = AliasRows::fromTexts({});
    const QList<AliasRow> still = AliasRows::without(one, one.first().id);
    ASSERT_EQ(still.size(), 1);
    EXPECT_NE(still.first().id, one.first().id);
}

TEST_F(WebsiteSettingsTest, DeletingSelectsTheFirstRemainingSite)
{
    const RegisteredWebsite first = add("First", "https://first.example");
    add("Second", "https://second.example");
    WebsiteSettingsPage page(inputs(), nullptr);
    page.confirm = [](const QString&, const QString&, const QString&, const auto& confirmed) { confirmed(); };
    ASSERT_EQ(page.model().selectedID(), first.id);
    ASSERT_EQ(page.listModel()->rowCount(), 2);
    emit page.editor()->deleteRequested();
    EXPECT_EQ(names(store.websites()), QStringList({"Second"}));
    EXPECT_EQ(page.model().draft().name, "Second");
    EXPECT_TRUE(siteTextTableIsInKeyOrder());
}

// At quit the event loop has stopped: the store's last write still deletes the picture the save
// replaced, once the list without it is on disk.
TEST_F(WebsiteSettingsTest, ThePictureASaveReplacedIsDeletedAtQuitToo)
{
    const QString picture = addFirstWithPicture();
    WebsiteSettingsModel model(inputs());
    model.appear();
    model.clearOwnIcon();
    model.save();
    store.finishWrites(); // as the quit does, with no event handled after
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_EQ(store.websites().first().iconFilename, std::nullopt);
}

// Saves and deletions are written after the list shows them. A write that fails puts the list on disk
// back on view with the error on the save bar; the editor keeps the edit, and the picture the edit
// dropped stays until a list without it is on disk.
TEST_F(WebsiteSettingsTest, AWriteThatFailsAfterASaveOrDeleteShowsWhyAndLosesNothing)
{
    const QString picture = addFirstWithPicture();
    add("Second", "https://second.example");
    WebsiteSettingsModel model(inputs());
    model.appear();
    const QString file = store.filePath();
    QFile::remove(file);
    QDir().mkpath(file); // a folder in the file's place: every write fails

    model.setDraftName("First, renamed");
    model.clearOwnIcon();
    model.save();
    EXPECT_EQ(store.websites().first().name, "First, renamed"); // shown before it is written
    ASSERT_TRUE(eventually([&] { return model.status() && model.status()->isError; }));
    EXPECT_TRUE(model.status()->text.contains("フォルダです")) << model.status()->text.toStdString();
    EXPECT_EQ(names(store.websites()), QStringList({"First", "Second"}));
    EXPECT_EQ(store.websites().first().iconFilename, "old.png");
    EXPECT_EQ(model.draft().name, "First, renamed");
    EXPECT_TRUE(QFile::exists(picture));

    model.deleteWebsite(store.websites().at(1).id);
    ASSERT_TRUE(eventually(
        [&] { return store.websites().size() == 2 && model.status() && model.status()->isError; }));

    QDir(file).removeRecursively();
    model.select(store.websites().first().id);
    model.setDraftName("First, renamed");
    model.clearOwnIcon();
    model.save();
    ASSERT_TRUE(eventually([&] { return !QFile::exists(picture); }));
    ASSERT_TRUE(model.status());
    EXPECT_FALSE(model.status()->isError);
    store.finishWrites();
    EXPECT_EQ(names(WebsiteStore(file).websites()), QStringList({"First, renamed", "Second"}));
}

} // namespace

TEST_F(WebsiteSettingsTest, TickedSitesArePinnedOrAddedToTheDockAndRefusedOnesStayTicked)
{
    const RegisteredWebsite mail = add("Mail", "https://mail.example");
    const RegisteredWebsite docs = add("Docs", "https://docs.example");
    const RegisteredWebsite news = add("News", "https://news.example");
    const QString mailID = CandidateIdentifier::website(mail.id);
    const QString docsID = CandidateIdentifier::website(docs.id);
    const QString newsID = CandidateIdentifier::website(news.id);
    UsageStore usage(dir.path());
    DockStore dock(dir.path());

    // Without a dock there is nothing to tick and the restore row stays.
    {
        WebsiteSettingsPage page(inputs(), &usage);
        EXPECT_FALSE(page.listModel()->index(0).data(WebsiteListModel::tickableRole).toBool());
        EXPECT_EQ(page.bulkBar(), nullptr);
    }

    WebsiteSettingsPage page(inputs(), &usage, &dock, {newsID});
    page.show();
    const auto data = [&](int row, int role) { return page.listModel()->index(row).data(role).toBool(); };
    ASSERT_EQ(page.listModel()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(data(row, WebsiteListModel::tickableRole));
    }
    EXPECT_TRUE(data(2, WebsiteListModel::tickedRole)) << "the opening selection";
    EXPECT_TRUE(page.bulkBar()->isVisible());
    EXPECT_FALSE(page.restoreButton()->isVisible());

    page.toggleTick(0);
    EXPECT_EQ(page.bulkSelection().count(), 2);
    // A ticked site hidden by the search comes after the listed ones.
    page.model().setSearchText("Mail");
    EXPECT_EQ(page.bulkSelection().ordered(page.listedIDs()), (QStringList{mailID, newsID}));
    page.model().setSearchText("");

    emit page.bulkBar()->pinRequested();
    EXPECT_EQ(usage.pinnedCandidateIDs(), (QStringList{mailID, newsID}));
    EXPECT_TRUE(page.bulkSelection().isEmpty());
    EXPECT_TRUE(page.bulkFooter()->isVisible()) << "the result stays under the list";
    EXPECT_FALSE(page.bulkFooter()->textLabel()->text().isEmpty());
    EXPECT_TRUE(page.restoreButton()->isVisible());

    page.toggleTick(1);
    EXPECT_EQ(page.bulkSelection().count(), 1);
    EXPECT_FALSE(page.bulkFooter()->isVisible()) << "a tick clears the last result";
    emit page.bulkBar()->addToDockRequested();
    EXPECT_EQ(dock.itemIDs(), QStringList{docsID});
    // The docs row now carries the dock marker, the mail row the pin marker.
    EXPECT_TRUE(data(0, WebsiteListModel::pinnedRole));
    EXPECT_FALSE(data(0, WebsiteListModel::inDockRole));
    EXPECT_TRUE(data(1, WebsiteListModel::inDockRole));
    EXPECT_FALSE(data(1, WebsiteListModel::pinnedRole));
}

// The keys choose and tick sites in the list; choosing one only moves the selection, and a search
// refills the rows without a widget per site.
TEST_F(WebsiteSettingsTest, TheKeysChooseAndTickSitesWithoutRefillingTheList)
{
    const RegisteredWebsite mail = add("Mail", "https://mail.example");
    const RegisteredWebsite docs = add("Docs", "https://docs.example");
    add("News", "https://news.example");
    UsageStore usage(dir.path());
    DockStore dock(dir.path());
    WebsiteSettingsPage page(inputs(), &usage, &dock);
    page.resize(900, 600);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QListView* list = page.list();
    list->setFocus();
    ASSERT_EQ(page.model().selectedID(), mail.id);
    EXPECT_EQ(list->currentIndex().row(), 0);
    QSignalSpy refills(page.listModel(), &QAbstractItemModel::modelReset);

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(page.model().selectedID(), docs.id);
    EXPECT_EQ(page.model().draft().name, "Docs");
    EXPECT_EQ(refills.count(), 0);
    page.model().select(mail.id);
    EXPECT_EQ(list->currentIndex().row(), 0) << "a selection made elsewhere shows in the list";
    EXPECT_EQ(refills.count(), 0);

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(page.bulkSelection().contains(CandidateIdentifier::website(mail.id)));
    EXPECT_TRUE(page.listModel()->index(0).data(WebsiteListModel::tickedRole).toBool());

    page.searchField()->setText("docs");
    ASSERT_EQ(page.listModel()->rowCount(), 1);
    EXPECT_EQ(page.listModel()->index(0).data(Qt::DisplayRole).toString(), "Docs");
    EXPECT_EQ(page.listModel()->index(0).data(WebsiteListModel::captionRole).toString(),
              "https://docs.example");
    EXPECT_TRUE(list->findChildren<QLabel*>().isEmpty()) << "rows are drawn, not built of widgets";
    page.searchField()->setText("zzz");
    EXPECT_EQ(page.listModel()->rowCount(), 0);
    EXPECT_TRUE(page.findChild<QLabel*>("websites-empty")->isVisibleTo(&page));
}

// Return in the open drop-down list of orders picks the order there; the name typed but not saved
// stays unsaved.
TEST_F(WebsiteSettingsTest, ReturnInTheOpenOrderListPicksThereAndSavesNothing)
{
    const RegisteredWebsite mail = add("Mail", "https://mail.example");
    WebsiteSettingsPage page(inputs(), nullptr, nullptr);
    page.resize(900, 600);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ASSERT_EQ(page.model().selectedID(), mail.id);
    auto* name = page.findChild<QLineEdit*>("website-name");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, "zzz");
    ASSERT_EQ(page.model().draft().name, "Mailzzz");

    auto* sort = page.findChild<QComboBox*>("websites-sort");
    ASSERT_NE(sort, nullptr);
    const int before = sort->currentIndex();
    sort->setFocus();
    sort->showPopup();
    QAbstractItemView* popup = sort->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 1000));
    QTest::keyClick(popup, before + 1 < sort->count() ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_NE(sort->currentIndex(), before) << "picked";
    EXPECT_EQ(store.websites().first().name, "Mail") << "and not saved";
    EXPECT_EQ(page.model().message(), std::nullopt);
}

// Sorted by name, an edit that moves its site takes one row out and puts it in at its new place;
// every other row stays as it was (its index too), the selection follows the site, and a deletion
// or an import changes only their own rows.
TEST_F(WebsiteSettingsTest, InASortedListEachChangeMovesOnlyItsOwnRows)
{
    QList<RegisteredWebsite> sites;
    for (int i = 0; i < 40; ++i) {
        sites.append(add(QStringLiteral("Site %1").arg(i), QStringLiteral("https://s%1.example").arg(i)));
    }
    settings.setWebsiteSortOrder(WebsiteSettingsModel::toRaw(WebsiteSettingsModel::SortOrder::name));
    WebsiteSettingsPage page(inputs(), nullptr);
    page.resize(900, 600);
    page.show();
    WebsiteListModel& rows = *page.listModel();
    const auto idAt = [&rows](const QModelIndex& index) {
        return rows.data(index, WebsiteListModel::idRole).value<QUuid>();
    };
    // The order of names people expect, numbers by value, made here without the page.
    const auto listedInOrder = [&rows, this] {
        QStringList expected = names(store.websites());
        std::stable_sort(expected.begin(), expected.end(), LocalizedStandardOrder::lessThan);
        QStringList shown;
        for (const WebsiteListRow& row : rows.rows()) {
            shown << row.website.name;
        }
        EXPECT_EQ(shown, expected);
    };
    listedInOrder();
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy redrawn(&rows, &QAbstractItemModel::dataChanged);
    // Each save and deletion lists the sites once, with the selection it leaves.
    QSignalSpy listings(&page.model(), &WebsiteSettingsModel::listChanged);
    const QPersistentModelIndex before(rows.index(1)), after(rows.index(30));
    const QUuid beforeID = idAt(before), afterID = idAt(after);

    const RegisteredWebsite moved = sites.at(3); // "Site 3", near the top
    page.model().select(moved.id);
    page.model().setDraftName(QStringLiteral("Site 35b"));
    page.model().save();
    listedInOrder();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(idAt(page.list()->currentIndex()), moved.id) << "the selection follows the site";
    EXPECT_EQ(page.model().selectedID(), moved.id);
    EXPECT_EQ(listings.count(), 1);

    // A change that keeps the place is redrawn where it is.
    redrawn.clear();
    page.model().setDraftName(QStringLiteral("Site 35c"));
    page.model().save();
    listedInOrder();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_GE(redrawn.count(), 1);

    listings.clear();
    page.model().deleteWebsite(sites.at(20).id);
    listedInOrder();
    EXPECT_EQ(listings.count(), 1);
    EXPECT_EQ(idAt(page.list()->currentIndex()), page.model().selectedID());
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(idAt(before), beforeID);
    EXPECT_EQ(idAt(after), afterID);

    QList<RegisteredWebsite> imported;
    for (const char* name : {"Site 7a", "Site 22a", "Aardvark"}) {
        imported.append({QUuid::createUuid(),
                         QString::fromLatin1(name),
                         QStringLiteral("https://%1.example").arg(imported.size()),
                         {},
                         {},
                         {},
                         {}});
    }
    QPointer<WebsiteBulkImport> import = page.model().importWebsites(imported);
    ASSERT_TRUE(eventually([&import] { return import.isNull(); }, 10000));
    listedInOrder();
    EXPECT_EQ(idAt(page.list()->currentIndex()), page.model().selectedID());
    EXPECT_EQ(idAt(before), beforeID);
    EXPECT_EQ(idAt(after), afterID);
    EXPECT_EQ(resets.count(), 0) << "the list was refilled all over";
}

TEST_F(WebsiteSettingsTest, AFailedDockWriteIsShownAsAnError)
{
    const RegisteredWebsite mail = add("Mail", "https://mail.example");
    UsageStore usage(dir.path());
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DockStore dock(dir.filePath("blocked")); // a file where the dock's folder should be
    WebsiteSettingsPage page(inputs(), &usage, &dock, {CandidateIdentifier::website(mail.id)});
    page.show();
    emit page.bulkBar()->addToDockRequested();
    ASSERT_TRUE(page.bulkSelection().status());
    EXPECT_TRUE(page.bulkSelection().status()->isError);
    EXPECT_TRUE(page.bulkFooter()->isVisible() || page.bulkBar()->isVisible());
}

// A paste into a full field is told on the page's message line as a notice, not as a success nor a
// failure, until the next edit of any field of the page; only another cut paste brings it back.
TEST_F(WebsiteSettingsTest, TheFieldFullNoticeGoesWithTheNextEditAndComesBackWithTheNextCutPaste)
{
    add("Docs", "https://docs.example", {"d"}, {"work"});
    const struct {
        const char* name;
        const char* field; // the object name of the field typed into, inside the page
        bool insideTagEditor;
        Qt::Key key;
    } edits[] = {
        {"a key in the full name", "website-name", false, Qt::Key_Backspace},
        {"a key in the address", "website-address", false, Qt::Key_X},
        {"a key in an alias", "alias-field", false, Qt::Key_X},
        {"a key in the tag field", "settings-tag-editor", true, Qt::Key_X},
        {"a key in the search", "websites-search", false, Qt::Key_X},
    };
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        settings.setAppLanguage(language);
        WebsiteSettingsPage page(inputs(), nullptr);
        page.resize(900, 640);
        page.show();
        QCoreApplication::processEvents();
        auto* name = page.findChild<QLineEdit*>("website-name");
        ASSERT_NE(name, nullptr);
        SettingsSaveBar* bar = page.findChild<WebsiteEditorPane*>()->saveBar();
        const auto pasteIntoTheFullName = [&] {
            name->setText(QString(name->maxLength(), QLatin1Char('n')));
            name->setFocus();
            name->end(false);
            QGuiApplication::clipboard()->setText(QStringLiteral("貼り付け more"));
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        };
        for (const auto& edit : edits) {
            SCOPED_TRACE(edit.name);
            pasteIntoTheFullName();
            const std::optional<SettingsSaveBarStatus> told = bar->status();
            ASSERT_TRUE(told);
            EXPECT_EQ(told->text, TextPaste::cutMessage(TextPaste::Cut::refused, language));
            EXPECT_TRUE(told->isNotice);
            EXPECT_FALSE(told->isError);
            EXPECT_TRUE(bar->statusLabel()->isVisibleTo(&page));

            QWidget* place = page.findChild<QWidget*>(edit.field);
            ASSERT_NE(place, nullptr);
            QWidget* field = edit.insideTagEditor ? place->findChild<QLineEdit*>() : place;
            ASSERT_NE(field, nullptr);
            field->setFocus();
            QTest::keyClick(field, edit.key);
            EXPECT_FALSE(bar->status()) << bar->status()->text.toStdString();
            EXPECT_FALSE(bar->statusLabel()->isVisibleTo(&page));
            // Typing on does not bring it back.
            QTest::keyClicks(field, "yz");
            QTest::keyClick(field, Qt::Key_Backspace);
            EXPECT_FALSE(bar->status());
            static_cast<QLineEdit*>(field)->clear();
        }
        // A cut paste tells it again, in its own words.
        name->setText(QString());
        name->setFocus();
        QGuiApplication::clipboard()->setText(QString(name->maxLength() + 10, QLatin1Char('w')));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(bar->status());
        EXPECT_EQ(bar->status()->text, TextPaste::cutMessage(TextPaste::Cut::shortened, language));
        EXPECT_TRUE(bar->status()->isNotice);
        // A full field refusing the next paste: the picture of what the page says.
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(bar->status());
        EXPECT_EQ(bar->status()->text, TextPaste::cutMessage(TextPaste::Cut::refused, language));
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(folder);
        page.grab().save(folder + (language == AppLanguage::english ? "/websites-field-full-notice-en.png"
                                                                    : "/websites-field-full-notice-ja.png"));
        QGuiApplication::clipboard()->clear();
    }
}

// A paste from another program dropped because the user typed on is told on the page's message
// line after the keys went in, and the word stays until the user's next change.
TEST_F(WebsiteSettingsTest, APasteDroppedForTypingIsToldAfterTheKeysAndStaysUntilTheNextChange)
{
    add("Docs", "https://docs.example");
    WebsiteSettingsPage page(inputs(), nullptr);
    page.resize(900, 640);
    page.show();
    QCoreApplication::processEvents();
    auto* name = page.findChild<QLineEdit*>("website-name");
    ASSERT_NE(name, nullptr);
    SettingsSaveBar* bar = page.findChild<WebsiteEditorPane*>()->saveBar();
    auto reader = std::make_shared<HeldClipboardReader>(
        ClipboardTextReader::Read{ClipboardTextReader::Outcome::noAnswer, {}});
    const ClipboardReaderSet set(reader);
    name->setFocus();
    name->end(false);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(reader->asked());
    QTest::keyClicks(name, "xyz");
    ASSERT_TRUE(eventually([name] { return !TextPaste::isReading(*name); }));
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(name->text(), "Docsxyz");
    ASSERT_TRUE(bar->status());
    EXPECT_EQ(bar->status()->text,
              TextPaste::cutMessage(TextPaste::Cut::droppedForTyping, settings.appLanguage()));
    QTest::keyClick(name, Qt::Key_Q);
    EXPECT_FALSE(bar->status());
    reader->let();
}

// A name pasted with line breaks is one line in the field and in the editor's title, cut to what the
// field holds with a word on the page's message line; pasting nothing over the selected name keeps it.
TEST_F(WebsiteSettingsTest, APastedNameIsOneLineAndPastingNothingKeepsTheName)
{
    add("Docs", "https://docs.example");
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        settings.setAppLanguage(language);
        WebsiteSettingsPage page(inputs(), nullptr);
        page.resize(900, 640);
        page.show();
        QCoreApplication::processEvents();
        auto* name = page.findChild<QLineEdit*>("website-name");
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), "Docs");

        QString lines;
        for (int i = 0; i < 2000; ++i) {
            lines += QStringLiteral("社内ドキュメント line %1\n").arg(i);
        }
        QGuiApplication::clipboard()->setText(lines);
        name->selectAll();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(name->text().contains('\n'));
        EXPECT_TRUE(name->text().startsWith("社内ドキュメント line 0 社内ドキュメント line 1 "));
        EXPECT_EQ(name->text().size(), name->maxLength());
        const std::optional<SettingsSaveBarStatus> status =
            page.findChild<WebsiteEditorPane*>()->saveBar()->status();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text, TextPaste::cutMessage(TextPaste::Cut::shortened, language));
        auto* title = page.findChild<QLabel*>("website-editor-title");
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text().contains('\n'));
        EXPECT_LT(title->sizeHint().height(), 2 * title->fontMetrics().lineSpacing());
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(folder);
        page.grab().save(folder + (language == AppLanguage::english ? "/website-editor-pasted-name-en.png"
                                                                    : "/website-editor-pasted-name-ja.png"));
        QGuiApplication::clipboard()->clear();
    }
}
