#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Support/Eventually.h"
#include "Support/HeldLibraryWriter.h"
#include "Support/SymbolPictures.h"
#include "Support/TabReadingOrder.h"
#include "Support/TemporaryHome.h"
#include "Support/TestImages.h"
#include "Support/TestPalettes.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using Selection = ShortcutLibraryEditorSheet::Selection;

// The titles of the rows the detail pane edits, the blank last one included.
QStringList rowTitles(const ShortcutLibraryEditorSheet& view)
{
    QStringList shown;
    for (const CustomShortcutEntry& row : view.rowsEditor()->rows()) {
        shown.append(row.title);
    }
    return shown;
}

class ShortcutLibraryEditorSheetTest : public TemporaryHomeTest {
protected:
    ShortcutLibraryEditorSheet::Environment environment()
    {
        ShortcutLibraryEditorSheet::Environment made;
        made.scanApplications = [this] { return m_installed; };
        const auto answer = [](const std::optional<QString>& path, const auto& chosen) {
            if (path) {
                chosen(*path);
            }
        };
        made.dialogs.openJSON = [this, answer](const QString&, const auto& chosen) {
            answer(m_openJSON, chosen);
        };
        made.dialogs.saveJSON = [this, answer](const QString&, const QString&, const auto& chosen) {
            answer(m_saveJSON, chosen);
        };
        made.dialogs.openImage = [this, answer](const QString&, const auto& chosen) {
            answer(m_openImage, chosen);
        };
        made.dialogs.confirmDelete = [](const QString&, const QString&, const auto& confirmed) {
            confirmed();
        };
        return made;
    }
    std::unique_ptr<ShortcutLibraryEditorSheet> sheet(AppLanguage language = AppLanguage::japanese,
                                                      std::optional<ShortcutLibraryContext> context = {})
    {
        auto made =
            std::make_unique<ShortcutLibraryEditorSheet>(m_store, environment(), context, false, language);
        made->resize(1000, 640);
        made->show();
        return made;
    }
    static void picture(QWidget& widget, const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        // Rows built just now lay their parts out over a few turns of the loop.
        QTest::qWait(50);
        widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Types into the last (blank) row of the pane's rows, as the user would.
    void typeRow(ShortcutLibraryEditorSheet& view, const QString& title)
    {
        QList<QLineEdit*> fields = view.rowsEditor()->findChildren<QLineEdit*>();
        QLineEdit* last = nullptr;
        for (QLineEdit* field : fields) {
            if (field->isVisible() && field->text().isEmpty()) {
                last = field;
            }
        }
        ASSERT_NE(last, nullptr);
        // Typed text arrives as one edit (the test keyboard has no Japanese keys).
        last->setText(title);
        emit last->textEdited(title);
    }

    QList<IndexedApplication> m_installed{
        {"Google Chrome", "google-chrome.desktop",
         QUrl::fromLocalFile("/usr/share/applications/google-chrome.desktop")},
        {"Slack", "slack.desktop", QUrl::fromLocalFile("/usr/share/applications/slack.desktop")},
    };
    WorkflowShortcutLibraryStore m_store{m_home.dataFolder()};
    std::optional<QString> m_openJSON;
    std::optional<QString> m_saveJSON;
    std::optional<QString> m_openImage;
};

TEST_F(ShortcutLibraryEditorSheetTest, BuiltInProfilesOfInstalledAppsAreEditedAndSavedAsTheUsersVersion)
{
    auto view = sheet();
    EXPECT_EQ(view->selection(), Selection::builtIn);
    EXPECT_EQ(view->selectedId(), "chrome");
    EXPECT_EQ(view->sidebarItems(), (QList<std::pair<Selection, QString>>{{Selection::builtIn, "chrome"},
                                                                          {Selection::builtIn, "slack"}}));
    ASSERT_EQ(view->rowsEditor()->rows().size(), 18); // 17 rows and the blank one
    picture(*view, "shortcut-library-chrome-ja");

    typeRow(*view, "独自の操作");
    EXPECT_EQ(view->rowsEditor()->rows().size(), 19);
    view->saveBar()->saveButton()->click();
    // The typed row has no shortcut: saved with the others, it stays out of the suggestions.
    ASSERT_EQ(m_store.profiles().size(), 1);
    const CustomShortcutProfile saved = m_store.profiles().first();
    EXPECT_EQ(saved.id, "user.shortcut-extension.chrome");
    EXPECT_EQ(saved.applicationPath, "/usr/share/applications/google-chrome.desktop");
    EXPECT_EQ(saved.shortcuts.size(), 18);
    EXPECT_EQ(saved.shortcuts.last().detail, "独自の操作");
    EXPECT_EQ(view->saveBar()->status()->text, "ホットキーを保存しました。");
    // The user's version is not listed again among the added services.
    EXPECT_EQ(view->sidebarItems().size(), 2);

    view->setSearchText("  SLA ");
    EXPECT_EQ(view->sidebarItems(), (QList<std::pair<Selection, QString>>{{Selection::builtIn, "slack"}}));
    view->setSearchText("nothing");
    EXPECT_TRUE(view->sidebarItems().isEmpty());
}

TEST_F(ShortcutLibraryEditorSheetTest, AWebServiceIsCheckedSavedAndDeleted)
{
    m_installed.clear();
    auto view = sheet();
    EXPECT_EQ(view->selection(), Selection::none);
    picture(*view, "shortcut-library-empty-ja");
    view->beginNewWebService();
    EXPECT_EQ(view->sidebarItems(), (QList<std::pair<Selection, QString>>{{Selection::draft, ""}}));
    typeRow(*view, "検索");
    // Read as a browser reads them, with or without slashes after the scheme.
    for (const char* address :
         {"https://alice:secret@Wiki.Example.com/start", "https:alice:secret@Wiki.Example.com/start",
          "https:\\\\alice@Wiki.Example.com/"}) {
        view->setTargetValue(address);
        view->saveBar()->saveButton()->click();
        EXPECT_EQ(view->saveBar()->status()->text,
                  "新しいWebサービス のURLは認証情報を含まない http/https を指定してください。")
            << address;
    }
    view->setTargetValue("ftp://Wiki.Example.com/start");
    view->saveBar()->saveButton()->click();
    EXPECT_EQ(view->saveBar()->status()->text, "http または https のWebサービスURLを入力してください。");
    view->setTargetValue("Wiki.Example.com/start");
    view->saveBar()->saveButton()->click();
    EXPECT_EQ(view->saveBar()->status()->text,
              "少なくとも1件、名前と正しいショートカットを入力してください。");
    EXPECT_TRUE(m_store.profiles().isEmpty());

    CustomShortcutProfile draft = *view->draft();
    ASSERT_EQ(draft.shortcuts.size(), 2);
    m_openImage = m_home.writeFile("icon.png", filledPng(64, 64, Qt::darkCyan));
    view->findChildren<QPushButton*>().size(); // the pane is built
    // A valid row: the recorder's value is set as recording would.
    draft.shortcuts.first().shortcut = "slash";
    view->rowsEditor()->setRows(draft.shortcuts);
    emit view->rowsEditor()->rowsEdited();
    view->saveBar()->saveButton()->click();
    ASSERT_EQ(m_store.profiles().size(), 1);
    const CustomShortcutProfile stored = m_store.profiles().first();
    // The host is compared in lower case; the address keeps what was typed.
    EXPECT_EQ(stored.webURL, "https://Wiki.Example.com/start");
    EXPECT_EQ(stored.webHosts, QStringList{"wiki.example.com"});
    EXPECT_EQ(view->selection(), Selection::custom);
    picture(*view, "shortcut-library-web-service-ja");

    view->select(Selection::none);
    view->select(Selection::custom, stored.id);
    for (QPushButton* button : view->findChildren<QPushButton*>()) {
        if (button->text() == "削除") {
            button->click();
        }
    }
    EXPECT_TRUE(m_store.profiles().isEmpty());
    EXPECT_EQ(view->selection(), Selection::none);
}

// On a page's store a save is shown at once and written on the library's writer thread: it lands
// even when the sheet and its store go before its turn, and a write that fails is said in the save
// bar, the service still shown so that saving again tries again.
TEST_F(ShortcutLibraryEditorSheetTest, ASaveWrittenInTheBackgroundIsShownAtOnceAndLands)
{
    using Store = WorkflowShortcutLibraryStore;
    m_installed.clear();
    auto library =
        std::make_unique<Store>(m_home.dataFolder(), systemClock(), nullptr, Store::Reading::inBackground,
                                Store::Classifying::onRequest, Store::Writing::inBackground);
    ASSERT_TRUE(eventually([&library] { return library->isLoaded(); }));
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        const QString file = QDir(m_home.dataFolder()).filePath("shortcut-library.json");
        const auto onDisk = [file](const QString& name) {
            QFile stored(file);
            return stored.open(QIODevice::ReadOnly) && stored.readAll().contains(name.toUtf8());
        };
        auto view = std::make_unique<ShortcutLibraryEditorSheet>(*library, environment(), std::nullopt, false,
                                                                 language);
        view->resize(1000, 640);
        view->show();
        const auto saveWebService = [&view](const QString& name) {
            view->beginNewWebService();
            view->setDraftName(name);
            view->setTargetValue("https://" + name.toLower() + ".example.com/");
            QList<CustomShortcutEntry> rows = view->draft()->shortcuts;
            rows.first().title = "検索";
            rows.first().shortcut = "slash";
            view->rowsEditor()->setRows(rows);
            emit view->rowsEditor()->rowsEdited();
            view->saveBar()->saveButton()->click();
        };
        const QString suffix = language == AppLanguage::japanese ? "Ja" : "En";

        auto held = std::make_unique<HeldLibraryWriter>(m_home.dataFolder());
        saveWebService("Wiki" + suffix);
        EXPECT_EQ(view->selection(), Selection::custom);
        EXPECT_TRUE(view->sidebarItems().contains(std::pair(Selection::custom, view->draft()->id)));
        EXPECT_FALSE(view->saveBar()->status());
        EXPECT_FALSE(onDisk("Wiki" + suffix));
        held->letGo();
        ASSERT_TRUE(eventually([&] { return onDisk("Wiki" + suffix); }));

        // The library file turns into a folder: the next write fails.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file + "/x"));
        saveWebService("Mail" + suffix);
        ASSERT_TRUE(eventually([&view] { return view->saveBar()->status().has_value(); }));
        EXPECT_TRUE(view->saveBar()->status()->isError);
        EXPECT_TRUE(view->saveBar()->status()->text.startsWith(
            language == AppLanguage::japanese ? "ショートカットライブラリを保存できませんでした："
                                              : "The shortcut library could not be saved: "))
            << view->saveBar()->status()->text.toStdString();
        EXPECT_EQ(view->draft()->name, "Mail" + suffix);
        EXPECT_EQ(view->selection(), Selection::custom);
        picture(*view, language == AppLanguage::japanese ? "shortcut-library-write-failed-ja"
                                                         : "shortcut-library-write-failed-en");
        ASSERT_TRUE(QDir(file).removeRecursively());

        // Saved again, and the sheet and its store go while the write waits for its turn.
        held = std::make_unique<HeldLibraryWriter>(m_home.dataFolder());
        view->saveBar()->saveButton()->click();
        view.reset();
        if (language == AppLanguage::english) {
            library.reset();
        }
        held->letGo();
        ShortcutLibraryFile::finishWrites();
        EXPECT_TRUE(onDisk("Mail" + suffix));
        EXPECT_TRUE(onDisk("Wiki" + suffix));
    }
}

// The texts the sheet shows cut to one line where needed, as they are seen.
QStringList shownElidedTexts(const QWidget& view)
{
    QStringList texts;
    for (const ElidedLabel* label : view.findChildren<ElidedLabel*>()) {
        if (label->isVisible()) {
            texts << label->fullText();
        }
    }
    return texts;
}

// The header's second line is the web address as it is typed, and goes when the field is emptied;
// the image button shows its photo symbol in its label's colour.
TEST_F(ShortcutLibraryEditorSheetTest, TheHeaderFollowsTheAddressAsItIsTyped)
{
    m_installed.clear();
    for (const AppLanguage language : AppLanguage::allCases()) {
        auto view = sheet(language);
        view->beginNewWebService();
        QCoreApplication::processEvents();
        auto* target = view->findChild<QLineEdit*>("serviceTarget");
        ASSERT_NE(target, nullptr);
        EXPECT_FALSE(shownElidedTexts(*view).contains(""));
        target->setFocus();
        QTest::keyClicks(target, "wiki.exa");
        EXPECT_TRUE(shownElidedTexts(*view).contains("wiki.exa"));
        QTest::keyClicks(target, "mple.com/start");
        EXPECT_TRUE(shownElidedTexts(*view).contains("wiki.example.com/start"));
        EXPECT_FALSE(shownElidedTexts(*view).contains("wiki.exa"));
        const QString name = language == AppLanguage::japanese ? "ja" : "en";
        picture(*view, "shortcut-library-typed-address-" + name);

        QuorlinSecondaryButton* choose = nullptr;
        for (QuorlinSecondaryButton* button : view->findChildren<QuorlinSecondaryButton*>()) {
            if (button->text() == (language == AppLanguage::japanese ? "画像を選択" : "Choose Image")) {
                choose = button;
            }
        }
        ASSERT_NE(choose, nullptr) << name.toStdString();
        const QPalette saved = QGuiApplication::palette();
        const auto restore = qScopeGuard([saved] { QGuiApplication::setPalette(saved); });
        for (const bool dark : {false, true}) {
            if (dark) {
                QGuiApplication::setPalette(darkTestPalette());
                QCoreApplication::processEvents();
                picture(*view, "shortcut-library-typed-address-" + name + "-dark");
            }
            EXPECT_TRUE(showsSymbol(choose->grab().toImage(), "photo",
                                    choose->palette().color(QPalette::WindowText), 13))
                << name.toStdString() << (dark ? " dark" : " light");
        }

        target->selectAll();
        QTest::keyClick(target, Qt::Key_Backspace);
        EXPECT_FALSE(shownElidedTexts(*view).contains("wiki.example.com/start"));
        EXPECT_FALSE(shownElidedTexts(*view).contains(""));
    }
}

TEST_F(ShortcutLibraryEditorSheetTest, ImportShowsTheMergedRowsAndReportsInTheFooter)
{
    auto view = sheet(AppLanguage::english);
    const QString document =
        m_home.writeFile("hotkeys.json", R"({"format":"quorlin-hotkeys","version":1,"services":[
        {"name":"Chrome","applicationName":"Google Chrome","hotkeys":[{"name":"Mine","shortcut":"command+shift+y"}]}]})");
    m_openJSON = document;
    const auto titles = [&view] { return rowTitles(*view); };
    // Chrome is shown already: its rows become the imported service's own, and a blank one.
    EXPECT_EQ(view->selectedId(), "chrome");
    view->importJSON();
    EXPECT_EQ(view->importMessage(), "Added services: 1, hot keys: 1. Duplicates left unchanged: 0.");
    EXPECT_EQ(view->selection(), Selection::builtIn);
    EXPECT_EQ(view->selectedId(), "chrome");
    EXPECT_EQ(titles(), QStringList({"Mine", ""}));
    picture(*view, "shortcut-library-imported-en");

    // Another profile shown: Chrome is opened, the catalog's rows with the imported ones merged in.
    view->select(Selection::builtIn, "slack");
    m_openJSON = m_home.writeFile("more.json", R"({"format":"quorlin-hotkeys","version":1,"services":[
        {"name":"Chrome","applicationName":"Google Chrome","hotkeys":[{"name":"Second","shortcut":"command+shift+u"}]}]})");
    view->importJSON();
    EXPECT_EQ(view->importMessage(), "Added services: 0, hot keys: 1. Duplicates left unchanged: 0.");
    EXPECT_EQ(view->selectedId(), "chrome");
    EXPECT_EQ(titles().size(), 20);
    EXPECT_EQ(titles().mid(17), QStringList({"Mine", "Second", ""}));

    m_openJSON = m_home.writeFile("big.json", QByteArray(1'000'001, ' '));
    view->importJSON();
    EXPECT_EQ(view->importMessage(), "Error: Choose a JSON file of 1 MB or less.");
    m_openJSON.reset();
    view->importJSON(); // cancelled: the message stays
    EXPECT_EQ(view->importMessage(), "Error: Choose a JSON file of 1 MB or less.");

    m_saveJSON = QDir(m_home.home()).filePath("quorlin-hotkeys-template.json");
    view->saveImportTemplate();
    EXPECT_EQ(view->importMessage(), "Template JSON saved.");
    EXPECT_TRUE(QFile::exists(*m_saveJSON));

    // The same in Japanese, for the picture: Chrome's own rows and a blank one.
    view.reset();
    auto japanese = sheet(AppLanguage::japanese);
    m_openJSON = document;
    japanese->importJSON();
    EXPECT_EQ(japanese->selectedId(), "chrome");
    EXPECT_EQ(rowTitles(*japanese).mid(rowTitles(*japanese).size() - 3), QStringList({"Mine", "Second", ""}));
    picture(*japanese, "shortcut-library-imported-ja");
}

// The page's sheet shows before its library is read; once the library is in, the sheet starts
// from it, unless the user has chosen something meanwhile.
TEST_F(ShortcutLibraryEditorSheetTest, ASheetShownBeforeTheLibraryIsInStartsFromItWhenItComes)
{
    using Reading = WorkflowShortcutLibraryStore::Reading;
    const QList<WorkflowShortcutProfile>& catalog = WorkflowShortcutCatalog::profiles();
    const WorkflowShortcutProfile chrome =
        *std::find_if(catalog.begin(), catalog.end(),
                      [](const WorkflowShortcutProfile& profile) { return profile.id == "chrome"; });
    ASSERT_FALSE(
        m_store.saveEditableShortcuts({{"m", "Mine", "command+shift+y", "", 0}}, chrome, std::nullopt));

    WorkflowShortcutLibraryStore library(m_home.dataFolder(), systemClock(), nullptr, Reading::inBackground);
    ShortcutLibraryEditorSheet view(library, environment(), std::nullopt, false, AppLanguage::japanese);
    ASSERT_FALSE(library.isLoaded());
    EXPECT_EQ(view.selectedId(), "chrome");
    EXPECT_EQ(rowTitles(view).size(), 18); // the catalog's rows until the library is in
    ASSERT_TRUE(eventually([&library] { return library.isLoaded(); }));
    EXPECT_EQ(rowTitles(view), QStringList({"Mine", ""}));

    WorkflowShortcutLibraryStore another(m_home.dataFolder(), systemClock(), nullptr, Reading::inBackground);
    ShortcutLibraryEditorSheet chosen(another, environment(), std::nullopt, false, AppLanguage::japanese);
    ASSERT_FALSE(another.isLoaded());
    chosen.select(Selection::builtIn, "slack");
    const QStringList slack = rowTitles(chosen);
    ASSERT_TRUE(eventually([&another] { return another.isLoaded(); }));
    EXPECT_EQ(chosen.selectedId(), "slack");
    EXPECT_EQ(rowTitles(chosen), slack);
}

// The sidebar's row of the profile the detail shows stays highlighted whatever is clicked beside it:
// the space below the last row, a heading.
TEST_F(ShortcutLibraryEditorSheetTest, TheShownRowStaysHighlightedWhenTheSpaceBesideItIsClicked)
{
    auto view = sheet();
    auto* list = view->findChild<QListView*>(QStringLiteral("libraryServices"));
    ASSERT_TRUE(list);
    const QModelIndexList shown = list->selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    QAbstractItemModel& rows = *list->model();
    const QRect last = list->visualRect(rows.index(rows.rowCount() - 1, 0));
    const QPoint below(last.center().x(), last.bottom() + 30);
    ASSERT_LT(below.y(), list->viewport()->height());
    ASSERT_FALSE(list->indexAt(below).isValid());
    const QPoint heading = list->visualRect(rows.index(0, 0)).center();
    ASSERT_FALSE(rows.flags(rows.index(0, 0)) & Qt::ItemIsSelectable);
    for (const QPoint& at : {below, heading}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->selectionModel()->selectedIndexes(), shown) << at.y();
        EXPECT_EQ(view->selectedId(), "chrome");
    }
}

// What the list of services shows: each row's text and height, the highlighted one marked, and the
// row the keyboard is on.
QStringList shownServices(const QListView& list)
{
    QStringList shown;
    const QAbstractItemModel& rows = *list.model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row, 0);
        shown << QStringLiteral("%1 %2 (%3)")
                     .arg(list.selectionModel()->isSelected(index) ? QStringLiteral(">")
                                                                   : QStringLiteral(" "),
                          index.data().toString())
                     .arg(index.data(Qt::SizeHintRole).toSize().height());
    }
    shown << QStringLiteral("keyboard on %1").arg(list.currentIndex().row());
    return shown;
}

// Choosing a row, naming a new service, saving, renaming and deleting one, a new scan of the
// applications: each changes the rows it changes and leaves the list in place, never making it
// again (over tens of thousands of sites that stops the window), and the list then shows what one
// made afresh shows.
TEST_F(ShortcutLibraryEditorSheetTest, WorkInTheListChangesItsRowsWithoutMakingItAgain)
{
    for (int i = 0; i < 40; ++i) {
        CustomShortcutProfile site =
            CustomShortcutProfile::make(QStringLiteral("Site %1").arg(i, 2, 10, QChar('0')));
        site.webHosts = {QStringLiteral("site%1.example.com").arg(i)};
        site.webURL = "https://" + site.webHosts.first();
        site.shortcuts = {{"k", "Search", "command+k", "Search", 0.5}};
        ASSERT_FALSE(m_store.upsert(site));
    }
    auto view = sheet();
    auto* list = view->findChild<QListView*>(QStringLiteral("libraryServices"));
    ASSERT_TRUE(list);
    QAbstractItemModel& rows = *list->model();
    const auto rowNamed = [&rows](const QString& text) {
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.index(row, 0).data().toString() == text) {
                return rows.index(row, 0);
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
        return QModelIndex();
    };
    const auto click = [&](const QString& text) {
        const QModelIndex row = rowNamed(text);
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
    };
    // Into the name field of the pane shown (those of the panes before it go a moment later).
    const auto type = [&view](const QString& text) {
        auto* detail = view->findChild<QStackedWidget*>(QStringLiteral("libraryDetail"));
        auto* name = detail->currentWidget()->findChild<QLineEdit*>(QStringLiteral("serviceName"));
        ASSERT_TRUE(name);
        name->setFocus();
        QTest::keyClicks(name, text);
    };
    const auto save = [&view] { view->saveBar()->saveButton()->click(); };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"another row clicked", [&] { click("Slack"); }},
        {"a site clicked", [&] { click("Site 03"); }},
        {"a site chosen below the rows in view",
         [&] {
             view->select(Selection::custom,
                          rowNamed("Site 39").data(ShortcutLibrarySidebarModel::idRole).toString());
         }},
        {"a new service begun", [&] { view->beginNewWebService(); }},
        {"its name typed",
         [&] {
             QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
             type("Wiki");
             EXPECT_EQ(view->draft()->name.toStdString(), "新しいWebサービスWiki");
             // The list draws the row again only when told it changed.
             const int last = rows.rowCount() - 1;
             EXPECT_TRUE(std::any_of(changed.cbegin(), changed.cend(), [last](const QList<QVariant>& each) {
                 return each[0].toModelIndex().row() <= last && last <= each[1].toModelIndex().row();
             })) << "the new service's row is not drawn again";
         }},
        {"the new service saved",
         [&] {
             typeRow(*view, "Search");
             CustomShortcutProfile draft = *view->draft();
             draft.shortcuts.first().shortcut = "slash";
             view->rowsEditor()->setRows(draft.shortcuts);
             emit view->rowsEditor()->rowsEdited();
             view->setTargetValue("wiki.example.com");
             save();
             EXPECT_EQ(view->selection(), Selection::custom);
         }},
        {"a site renamed",
         [&] {
             click("Site 05");
             type(" (old)");
             save();
             EXPECT_EQ(m_store.profiles()[5].name.toStdString(), "Site 05 (old)");
         }},
        {"a site deleted",
         [&] {
             for (QPushButton* button : view->saveBar()->findChildren<QPushButton*>()) {
                 if (button->text() == "削除") {
                     button->click();
                 }
             }
             EXPECT_EQ(m_store.profiles().size(), 40);
         }},
        {"an application gone", [&] {
             m_installed.removeLast();
             view->applicationsChanged();
         }}};
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    for (const auto& [what, act] : steps) {
        resets.clear();
        act();
        const qsizetype made = resets.count();
        EXPECT_EQ(made, 0) << what;
        const QStringList updated = shownServices(*list);
        const QRect shown = list->visualRect(list->currentIndex());
        EXPECT_TRUE(list->viewport()->rect().contains(shown)) << what;
        // Made afresh: a search typed and taken back lists every row again.
        view->setSearchText("#");
        view->setSearchText("");
        ASSERT_EQ(resets.count(), made + 2) << what;
        EXPECT_EQ(updated.join('\n').toStdString(), shownServices(*list).join('\n').toStdString()) << what;
    }
}

// The services the list can show are found once for the library and the applications: a search
// lists them as they are now, after another writer changed the library or an application came.
TEST_F(ShortcutLibraryEditorSheetTest, ASearchListsTheServicesAsTheyAreNow)
{
    const QList<CustomShortcutEntry> keys{{"k", "Search", "command+k", "Search", 0.5}};
    CustomShortcutProfile figma = CustomShortcutProfile::make("Figma");
    figma.applicationAliases = {"figma"};
    figma.shortcuts = keys;
    ASSERT_FALSE(m_store.upsert(figma));
    CustomShortcutProfile wiki = CustomShortcutProfile::make("Wiki");
    wiki.webHosts = {"wiki.example.com"};
    wiki.shortcuts = keys;
    ASSERT_FALSE(m_store.upsert(wiki));
    auto view = sheet();
    const auto listed = [&view](const QString& search) {
        view->setSearchText(search);
        QStringList ids;
        for (const auto& [kind, id] : view->sidebarItems()) {
            if (kind == Selection::custom) {
                ids << id;
            }
        }
        return ids;
    };
    EXPECT_EQ(listed("i"), QStringList({wiki.id})) << "an application not installed is not listed";
    // Another writer renames the site and adds one.
    wiki.name = "Team wiki";
    ASSERT_FALSE(m_store.upsert(wiki));
    CustomShortcutProfile mail = CustomShortcutProfile::make("Mail");
    mail.webHosts = {"mail.example.com"};
    mail.shortcuts = keys;
    ASSERT_FALSE(m_store.upsert(mail));
    EXPECT_EQ(listed("team"), QStringList({wiki.id}));
    EXPECT_EQ(listed("i"), QStringList({wiki.id, mail.id}));
    m_installed.append({"Figma", "figma.desktop", QUrl::fromLocalFile("/a/figma.desktop")});
    view->applicationsChanged();
    EXPECT_EQ(listed("i"), QStringList({figma.id, wiki.id, mail.id}));
}

TEST_F(ShortcutLibraryEditorSheetTest, AStepContextOpensTheFirstCatalogProfileThatFits)
{
    m_installed.append({"Notion", "notion.desktop", QUrl::fromLocalFile("/a/notion.desktop")});
    m_installed.append({"Notion Calendar", "notion-calendar.desktop", QUrl::fromLocalFile("/a/nc.desktop")});
    auto view =
        sheet(AppLanguage::japanese, ShortcutLibraryContext{"Notion Calendar", QString("Notion Calendar"),
                                                            std::nullopt, std::nullopt});
    // "notion calendar" holds Notion's alias, and Notion comes first in the catalog.
    EXPECT_EQ(view->selectedId(), "notion");
    ASSERT_EQ(view->rowsEditor()->rows().size(), 14); // 13 rows and the blank one
}

// While a hot-key row records, its field shows the whole prompt and the hint beside it, in either
// language, and the row keeps its title field and delete button in view.
TEST_F(ShortcutLibraryEditorSheetTest, ARecordingRowShowsTheWholePromptAndTheHint)
{
    const struct {
        AppLanguage language;
        const char* prompt;
        const char* hint;
    } cases[] = {{AppLanguage::japanese, "キーを押してください…", "Escで中止"},
                 {AppLanguage::english, "Press keys…", "Esc to cancel"}};
    for (const auto& c : cases) {
        auto view = sheet(c.language);
        auto* recorder = view->rowsEditor()->findChild<KeyCombinationRecorder*>("hotkey-keys-recorder");
        ASSERT_TRUE(recorder);
        recorder->startRecording();
        QCoreApplication::processEvents();
        QLabel* prompt = nullptr;
        QLabel* hint = nullptr;
        for (QLabel* label : recorder->findChildren<QLabel*>()) {
            prompt = label->text() == c.prompt ? label : prompt;
            hint = label->text() == c.hint ? label : hint;
        }
        ASSERT_TRUE(prompt && hint) << c.prompt;
        EXPECT_GE(prompt->width(), prompt->sizeHint().width()) << c.prompt << " is cut";
        EXPECT_TRUE(hint->isVisible()) << c.hint;
        EXPECT_GE(hint->width(), hint->sizeHint().width()) << c.hint;
        // The row's other controls still fit beside it.
        QWidget* row = recorder->parentWidget();
        for (QWidget* control : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_LE(control->geometry().right(), row->contentsRect().right()) << c.prompt;
        }
        picture(*view, QStringLiteral("shortcut-library-recording-") + c.language.rawValue());
        recorder->stopRecording();
    }
}

// Tab goes down the sidebar, through the buttons under its list, and only then into the pane on the
// right, down that pane in the order it is seen; never from the pane back to the sidebar. Also once
// the pane is built again for another row, in a window with a control after the sheet.
TEST_F(ShortcutLibraryEditorSheetTest, TabGoesThroughTheSidebarBeforeThePaneInTheOrderSeen)
{
    CustomShortcutProfile wiki = CustomShortcutProfile::make("Wiki");
    wiki.webHosts = {"wiki.example.com"};
    wiki.webURL = "https://wiki.example.com";
    wiki.shortcuts = {{"k", "Search", "command+k", "Search", 0.5}};
    ASSERT_FALSE(m_store.upsert(wiki));
    // `after`: the window's control after the sheet, its last Tab stop.
    const auto judge = [](QWidget& window, QWidget* after, const char* shown) {
        // Tall enough that the pane scrolls nowhere: the places compared are the places seen.
        window.resize(1000, 1600);
        QCoreApplication::processEvents();
        auto* sidebar = window.findChild<QWidget*>("librarySidebar");
        auto* pane = window.findChild<QWidget*>("libraryDetail");
        QList<QWidget*> stops = TabReadingOrder::stops(&window);
        if (after) {
            EXPECT_EQ(stops.takeLast(), after) << shown;
        }
        const auto inPane = [pane](const QWidget* stop) { return pane->isAncestorOf(stop); };
        const auto firstInPane = std::find_if(stops.cbegin(), stops.cend(), inPane);
        EXPECT_NE(firstInPane, stops.cend()) << shown;
        EXPECT_TRUE(std::all_of(firstInPane, stops.cend(), inPane)) << shown;
        EXPECT_EQ(TabReadingOrder::stepsAgainstTheOrderSeen(sidebar).join('\n').toStdString(), "") << shown;
        EXPECT_EQ(TabReadingOrder::stepsAgainstTheOrderSeen(pane).join('\n').toStdString(), "") << shown;
    };

    m_installed.clear();
    auto view = sheet();
    ASSERT_EQ(view->selection(), Selection::custom);
    judge(*view, nullptr, "a web service");
    view->beginNewWebService();
    judge(*view, nullptr, "a new web service");

    m_installed = {{"Slack", "slack.desktop", QUrl::fromLocalFile("/usr/share/applications/slack.desktop")}};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* builtIn = new ShortcutLibraryEditorSheet(m_store, environment(), {}, false, AppLanguage::japanese);
    column->addWidget(builtIn);
    auto* after = new QLineEdit;
    column->addWidget(after);
    window.show();
    ASSERT_EQ(builtIn->selection(), Selection::builtIn);
    judge(window, after, "a built-in profile");
    builtIn->select(Selection::custom, wiki.id);
    judge(window, after, "a web service after a built-in profile");
}

} // namespace

// A library of thousands of mirrored sites is listed on a worker (ahead of the builder's sheet, or
// as the hot keys page's library comes in): the sheet lists what it lists when it makes the list
// itself, a service whose application is found included and one whose application is not left out.
TEST_F(ShortcutLibraryEditorSheetTest, AListOfThousandsMadeOnAWorkerIsTheListMadeAtOnce)
{
    QList<RegisteredWebsite> sites;
    for (qsizetype i = 0; i < ShortcutLibraryEditorSheet::kListingAheadFrom; ++i) {
        sites.append({QUuid::createUuid(),
                      QStringLiteral("Site %1").arg(i),
                      QStringLiteral("https://site-%1.example/").arg(i),
                      {},
                      {},
                      {},
                      {}});
    }
    m_store.synchronizeWebsiteProfiles(sites, {});
    CustomShortcutProfile found = CustomShortcutProfile::make("Fixture Editor");
    found.applicationPath = m_home.writeFile("apps/editor", "");
    found.shortcuts = {{"f", "Find", "command+f", "", 0}};
    ASSERT_FALSE(m_store.upsert(found));
    CustomShortcutProfile missing = CustomShortcutProfile::make("Uninstalled Editor");
    missing.applicationAliases = {"uninstalled editor"};
    missing.shortcuts = {{"g", "Go", "command+g", "", 0}};
    ASSERT_FALSE(m_store.upsert(missing));

    const QList<std::pair<Selection, QString>> listed = sheet()->sidebarItems();
    ASSERT_EQ(listed.size(), 2 + sites.size() + 1);
    EXPECT_EQ(listed.last(), std::pair(Selection::custom, found.id));

    {
        WorkflowShortcutLibraryStore reading(m_home.dataFolder(), systemClock(), nullptr,
                                             WorkflowShortcutLibraryStore::Reading::inBackground);
        ShortcutLibraryEditorSheet arriving(reading, environment(), std::nullopt, false,
                                            AppLanguage::japanese);
        EXPECT_TRUE(eventually([&] { return arriving.sidebarItems() == listed; }));
    }

    // Made ahead, as the builder does, then listed by a sheet that opens once it is made.
    std::shared_ptr<const void> ahead = ShortcutLibraryEditorSheet::prepareListingAhead(m_store.profiles());
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ShortcutLibraryEditorSheet::prepareListingAhead(m_store.profiles()), ahead);
    for (const bool applicationFound : {true, false}) {
        if (!applicationFound) {
            QFile::remove(*found.applicationPath);
        }
        auto later = sheet();
        QList<std::pair<Selection, QString>> expected = listed;
        if (!applicationFound) {
            expected.removeLast();
        }
        EXPECT_EQ(later->sidebarItems(), expected) << applicationFound;
        // A service left out stays out of a search, one listed is found by it.
        later->setSearchText("editor");
        expected = applicationFound ? QList{listed.last()} : QList<std::pair<Selection, QString>>{};
        EXPECT_EQ(later->sidebarItems(), expected) << applicationFound;
    }
    // Held only while someone holds it: once the builder and the sheets that asked are gone, the
    // list and the library it was made from go too.
    const std::weak_ptr<const void> held = ahead;
    ahead.reset();
    EXPECT_TRUE(held.expired());
}
