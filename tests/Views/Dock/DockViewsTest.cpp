#include "Services/Dock/DockStore.h"
#include "Services/Dock/LauncherDock.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Dock/DockItemPickerSheet.h"
#include "Views/Dock/DockSettingsPage.h"
#include "Views/Dock/LauncherDockBar.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherFooterControls.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"
#include "Views/LauncherTestFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

void savePicture(QWidget& widget, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class DockViewsTest : public LauncherViewsTest {
protected:
    DockViewsTest()
    {
        const char* names[][2] = {{"Terminal", "utilities-terminal"},
                                  {"Text Editor", "accessories-text-editor"},
                                  {"Calculator", "accessories-calculator"},
                                  {"Files", "system-file-manager"},
                                  {"Web Browser", "web-browser"},
                                  {"Mail", "internet-mail"},
                                  {"Music", "multimedia-audio-player"},
                                  {"Photos", "image-viewer"},
                                  {"Settings", "preferences-system"},
                                  {"Clock", "appointment-new"},
                                  {"Notes", "text-x-generic"},
                                  {"Maps", "applications-internet"}};
        for (int i = 0; i < 12; ++i) {
            const QString id = QStringLiteral("tool%1.desktop").arg(i);
            m_iconNames.insert(m_home.dataHome() + "/applications/" + id, names[i][1]);
            m_applications << IndexedApplication(
                names[i][0], id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id));
        }
        m_coordinator =
            std::make_unique<SearchCoordinator>(m_settings, m_usage, &m_workflows, nullptr, nullptr, nullptr,
                                                nullptr, m_applications, m_clock.clock());
        CandidateIconProvider::installThemeFallbacks();
        m_icons = std::make_shared<CandidateIconProvider>(
            [this](const QString& path) { return m_iconNames.value(path); });
        UsageItemIconCache::shared().setDesktopEntryIconName(
            [names = m_iconNames](const QString& path) { return names.value(path); });
    }

    static QStringList ids(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list << QStringLiteral("app:tool%1.desktop").arg(i);
        }
        return list;
    }
    LauncherDock& dock()
    {
        if (!m_dock) {
            m_dock = std::make_unique<LauncherDock>(LauncherDock::Services{m_dockStore, m_usage, m_workflows,
                                                                           *m_coordinator, &m_activity,
                                                                           nullptr, m_clock.clock()},
                                                    model());
        }
        return *m_dock;
    }
    std::unique_ptr<LauncherView> launcherView()
    {
        auto view = std::make_unique<LauncherView>(model(), m_settings, m_icons);
        view->setDockBar(new LauncherDockBar(dock(), m_settings.appLanguage()));
        return view;
    }
    std::unique_ptr<DockSettingsPage> settingsPage()
    {
        auto page =
            std::make_unique<DockSettingsPage>(DockSettingsModel::Inputs{m_settings,
                                                                         m_dockStore,
                                                                         m_usage,
                                                                         &m_activity,
                                                                         nullptr,
                                                                         &m_workflows,
                                                                         m_clock.clock(),
                                                                         [this] { return m_applications; },
                                                                         {}});
        page->resize(760, 640);
        return page;
    }

    QHash<QString, QString> m_iconNames;
    QList<IndexedApplication> m_applications;
    DockStore m_dockStore{m_home.dataFolder()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    std::unique_ptr<SearchCoordinator> m_coordinator;
    std::shared_ptr<CandidateIconProvider> m_icons;
    std::unique_ptr<LauncherDock> m_dock;
};

TEST_F(DockViewsTest, TheBarShowsTheDockAndCtrlDigitOpensAPlace)
{
    auto view = launcherView();
    const QSize withoutDock = view->panelSize();
    EXPECT_FALSE(view->dockBar()->hasItems());

    m_dockStore.apply(DockMode::manual, 5, ids(12));
    QCoreApplication::processEvents();
    EXPECT_GT(view->panelSize().height(), withoutDock.height()) << "the panel makes room for the bar";
    const QList<LauncherDockButton*> buttons = view->dockBar()->buttons();
    ASSERT_EQ(buttons.size(), 12);
    EXPECT_EQ(buttons[0]->toolTip(), "Terminal（⌘1）");
    EXPECT_EQ(buttons[0]->objectName(), "launcher-dock-0");
    EXPECT_EQ(buttons[8]->shortcutText(), "⌘9");
    EXPECT_EQ(buttons[9]->shortcutText(), " ");
    EXPECT_EQ(buttons[9]->toolTip(), "Clock");
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);

    buttons[4]->click();
    EXPECT_EQ(m_usage.records().value("app:tool4.desktop").count, 1);

    QKeyEvent ctrlTwo(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier, "2");
    QCoreApplication::sendEvent(view->searchField(), &ctrlTwo);
    EXPECT_EQ(m_usage.records().value("app:tool1.desktop").count, 1);

    // Beyond the row, Ctrl+9 is an ordinary key.
    m_dockStore.apply(DockMode::manual, 5, ids(3));
    QCoreApplication::processEvents();
    QKeyEvent ctrlNine(QEvent::KeyPress, Qt::Key_9, Qt::ControlModifier, "9");
    QCoreApplication::sendEvent(view->searchField(), &ctrlNine);
    EXPECT_FALSE(ctrlNine.isAccepted() && m_usage.records().contains("app:tool8.desktop"));

    QSignalSpy settings(&model(), &LauncherModel::settingsRequested);
    view->footerControls()->settingsButton()->click();
    EXPECT_EQ(settings.count(), 1);
}

TEST_F(DockViewsTest, PickingThreeItemsAndSavingPutsThemInTheLauncherInOrder)
{
    auto page = settingsPage();
    dock();
    DockItemPickerSheet* picker = page->openPicker();
    ASSERT_TRUE(picker);
    for (const char* id : {"app:tool2.desktop", "app:tool0.desktop", "app:tool5.desktop"}) {
        picker->toggle(id);
    }
    picker->setQuery("zzz"); // hidden by the filter, still chosen
    EXPECT_TRUE(picker->shownIDs().isEmpty());
    picker->saveBar()->saveButton()->click();
    EXPECT_EQ(page->model().draftItems(),
              QStringList({"app:tool2.desktop", "app:tool0.desktop", "app:tool5.desktop"}));
    EXPECT_EQ(page->model().status()->text, "3件をドックに追加しました。");
    QCoreApplication::processEvents(); // the page draws on the next pass
    EXPECT_TRUE(page->saveBar()->saveButton()->isEnabled());
    page->saveBar()->saveButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());
    QStringList titles;
    for (const UsageItemInfo& item : dock().dockItems()) {
        titles << item.title;
    }
    EXPECT_EQ(titles, QStringList({"Calculator", "Terminal", "Mail"}));
}

TEST_F(DockViewsTest, AFreshPageOffersOnlyWhatCanBeDone)
{
    auto page = settingsPage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->modeButton(DockMode::manual)->isChecked());
    EXPECT_EQ(page->counterLabel()->text(), "0 / 20");
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());
    EXPECT_FALSE(page->removeAllButton()->isEnabled());
    EXPECT_TRUE(page->revertButton()->isHidden());
    EXPECT_FALSE(page->addTopButton()->isEnabled()) << "no usage to take from";
}

TEST_F(DockViewsTest, PicturesOfTheBarAndTheSettingsPage)
{
    m_dockStore.apply(DockMode::manual, 5, ids(12) << "app:uninstalled.desktop");
    for (int i = 0; i < 6; ++i) {
        for (int use = 0; use <= i; ++use) {
            m_usage.record(QStringLiteral("app:tool%1.desktop").arg(i), QString(), m_clock.now());
        }
    }
    for (AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        const QString suffix = language == AppLanguage::english ? "en" : "ja";
        m_dock.reset();
        auto view = launcherView();
        view->show();
        QCoreApplication::processEvents();
        savePicture(*view, "dock-launcher-" + suffix);

        auto page = settingsPage();
        page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->missingNoticeLabel()->isVisibleTo(page.get()));
        savePicture(*page, "dock-settings-manual-" + suffix);
        page->model().setMode(DockMode::automatic);
        QCoreApplication::processEvents(); // the page draws,
        QCoreApplication::processEvents(); // then lays out again
        savePicture(*page, "dock-settings-automatic-" + suffix);
        page->model().setMode(DockMode::manual);
        DockItemPickerSheet* picker = page->openPicker();
        picker->toggle("app:tool7.desktop");
        QCoreApplication::processEvents();
        savePicture(*picker, "dock-picker-" + suffix);
        picker->close();
    }
}

} // namespace

namespace {

TEST(BulkDockPinBarTest, ButtonsFollowTheSelection)
{
    BulkDockPinBar bar(AppLanguage::japanese, true, false);
    EXPECT_FALSE(bar.pinButton()->isEnabled());
    EXPECT_FALSE(bar.saveButton()->isEnabled());
    EXPECT_TRUE(bar.countLabel()->isHidden());
    bar.setSelectedCount(3);
    EXPECT_TRUE(bar.pinButton()->isEnabled());
    EXPECT_TRUE(bar.saveButton()->isEnabled());
    EXPECT_EQ(bar.countLabel()->text(), "3件を選択中");
    bar.setPinDisabled(true);
    EXPECT_FALSE(bar.pinButton()->isEnabled());
    EXPECT_TRUE(bar.saveButton()->isEnabled());

    QSignalSpy adds(&bar, &BulkDockPinBar::addToDockRequested);
    bar.saveButton()->click();
    EXPECT_EQ(adds.count(), 1);

    BulkSelectionCheckbox check("Editor", AppLanguage::japanese);
    EXPECT_EQ(check.toolTip(), "まとめて操作するために選ぶ");
    check.setSelected(true);
    EXPECT_EQ(check.toolTip(), "選択を外す");
    EXPECT_EQ(check.accessibleDescription(), "選択中");
}

} // namespace
