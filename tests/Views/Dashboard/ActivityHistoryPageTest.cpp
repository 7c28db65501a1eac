#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Services/UsageActivityStore.h"
#include "Support/LauncherStoresTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class ActivityHistoryPageTest : public LauncherStoresTest {
protected:
    std::unique_ptr<ActivityHistoryPage> page()
    {
        auto page = std::make_unique<ActivityHistoryPage>(
            ActivityHistoryPage::Inputs{m_settings, m_history, &m_activity, [this] { return m_confirm; },
                                        [this](const QString& text) {
                                            m_copied << text;
                                            return true;
                                        }});
        page->resize(680, 640);
        return page;
    }
    void savePicture(QWidget& widget, const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    bool m_confirm = false;
    QStringList m_copied;
};

TEST(ActivityHistorySummaryTextTest, OutcomeLines)
{
    using Outcome = WorkflowExecutionSummary::Outcome;
    struct Case {
        WorkflowExecutionSummary summary;
        QString text;
        QString english; // the stored detail stays as it was written
    };
    const Case cases[] = {
        {{Outcome::failed, 2, 5, 3, QStringLiteral("T"), "D", 0},
         "3番目「T」で停止：D",
         "Stopped at step 3 (T): D"},
        {{Outcome::failed, 2, 5, 3, QStringLiteral("Googleで検索"), "D", 0},
         "3番目「Googleで検索」で停止：D",
         "Stopped at step 3 (Search with Google): D"},
        {{Outcome::failed, 2, 5, 3, std::nullopt, "D", 0}, "3番目で停止：D", "Stopped at step 3: D"},
        {{Outcome::failed, 0, 5, std::nullopt, std::nullopt, "D", 0},
         "実行前で停止：D",
         "Stopped before running: D"},
        {{Outcome::succeeded, 4, 4, std::nullopt, std::nullopt, "ignored", 0},
         "4/4操作完了",
         "4 of 4 steps done"},
        {{Outcome::succeeded, 3, 4, std::nullopt, std::nullopt, "", 2},
         "3/4操作完了・待機警告2件",
         "3 of 4 steps done · 2 wait warnings"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActivityHistoryPage::summaryText(c.summary), c.text);
        EXPECT_EQ(ActivityHistoryPage::summaryText(c.summary, AppLanguage::english), c.english);
    }
}

TEST_F(ActivityHistoryPageTest, ListsRunsWithDividersBetweenAndCopiesTheWholeInput)
{
    auto empty = page();
    EXPECT_TRUE(empty->findChild<QWidget*>("activity-history-empty"));
    EXPECT_TRUE(empty->findChild<QGroupBox*>() != nullptr);
    savePicture(*empty, "activity-history-empty-ja");
    m_settings.setAppLanguage(AppLanguage::english);
    savePicture(*page(), "activity-history-empty-en");
    m_settings.setAppLanguage(AppLanguage::japanese);

    m_history.record("first line\nsecond line\nthird line", "Terminal", "App");
    m_history.record("https://example.com", "Example", "Website");
    const std::optional<QUuid> run = m_history.record("report", "Daily Report", "Workflow");
    m_history.updateWorkflowSummary(run,
                                    WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::failed, 1, 3,
                                                             2, QStringLiteral("Open"), "not found", 0});
    auto history = page();
    EXPECT_EQ(history->findChildren<QWidget*>("activity-history-row").size(), 3);
    EXPECT_EQ(history->findChildren<QFrame*>("activity-history-divider").size(), 2);
    QStringList titles;
    for (const QGroupBox* box : history->findChildren<QGroupBox*>()) {
        titles << box->title();
    }
    EXPECT_TRUE(titles.contains("最近の履歴（3件）"));
    savePicture(*history, "activity-history-ja");
    m_settings.setAppLanguage(AppLanguage::english);
    savePicture(*page(), "activity-history-en");
    m_settings.setAppLanguage(AppLanguage::japanese);

    const QList<QToolButton*> copies = history->findChildren<QToolButton*>("activity-history-copy");
    ASSERT_EQ(copies.size(), 3);
    copies.last()->click(); // the oldest run is listed last
    EXPECT_EQ(m_copied, QStringList{"first line\nsecond line\nthird line"});
}

TEST_F(ActivityHistoryPageTest, SettingsAreWrittenAtOnceAndClearingAsksFirst)
{
    m_history.record("one", "Terminal", "App");
    m_activity.record("app:tool.desktop", m_clock.now());
    auto history = page();
    history->enabledSwitch()->click();
    EXPECT_FALSE(m_settings.activityHistoryEnabled());
    history->retentionPicker()->setCurrentIndex(1);
    emit history->retentionPicker()->activated(1);
    EXPECT_EQ(m_settings.activityHistoryRetentionDays(), 7);

    history->clearButton()->click();
    EXPECT_EQ(m_history.items().size(), 1) << "declined: nothing cleared";
    m_confirm = true;
    history->clearButton()->click();
    EXPECT_TRUE(m_history.items().isEmpty());
    EXPECT_TRUE(m_activity.buckets().isEmpty());
    EXPECT_TRUE(history->findChild<QWidget*>("activity-history-empty"));
}

TEST_F(ActivityHistoryPageTest, AStoredRetentionThePickerLacksShowsAsTheNearestChoice)
{
    const std::pair<int, int> cases[] = {{1, 1},   {7, 7},   {14, 7},   {19, 30}, {30, 30}, {60, 30},
                                         {61, 90}, {90, 90}, {365, 90}, {0, 1},   {-5, 1},  {4, 1}};
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(ActivityHistoryPage::retentionChoice(stored), shown) << stored;
    }
    m_settings.setActivityHistoryRetentionDays(14);
    auto history = page();
    EXPECT_EQ(history->retentionPicker()->currentText(), "7日");
    EXPECT_EQ(m_settings.activityHistoryRetentionDays(), 14) << "showing a choice writes nothing";
    m_settings.setActivityHistoryRetentionDays(45);
    EXPECT_EQ(history->retentionPicker()->currentText(), "30日");
}

TEST_F(ActivityHistoryPageTest, TheClearConfirmationClearsOnReturnAndKeepsOnEscape)
{
    for (const auto& [language, suffix] :
         {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
        std::unique_ptr<QMessageBox> box(ActivityHistoryPage::clearConfirmation(language));
        box->show();
        savePicture(*box, QStringLiteral("activity-history-clear-confirmation-%1").arg(suffix));
        box->close();
    }
    const struct {
        Qt::Key key;
        bool confirmed;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        std::unique_ptr<QMessageBox> box(ActivityHistoryPage::clearConfirmation(AppLanguage::japanese));
        EXPECT_EQ(box->text(), "実行履歴をすべて消去しますか？");
        EXPECT_EQ(box->informativeText(), "ダッシュボードの7日・30日・90日の集計も消えます。");
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->defaultButton()->text(), "すべて消去");
        EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::DestructiveRole);
        QTimer::singleShot(0, box.get(), [&box, key = c.key] { QTest::keyClick(box.get(), key); });
        box->exec();
        EXPECT_EQ(ActivityHistoryPage::isClearConfirmed(*box), c.confirmed) << c.key;
    }
}

} // namespace

// An input of a hundred thousand characters on one line (the most the history keeps): its row shows
// the start of it cut with "…", not hundreds of wrapped lines, and the copy is still the whole input.
TEST_F(ActivityHistoryPageTest, AHugeOneLineInputIsShownCutAndCopiedWhole)
{
    QString input;
    while (input.size() < 100'000) {
        input += QStringLiteral("貼り付け text ");
    }
    input.truncate(100'000 - 3);
    input += QStringLiteral("end");
    m_history.record(input, "Terminal", "App");
    auto history = page();
    history->show();
    QCoreApplication::processEvents();
    auto* shown = history->findChild<QLabel*>("activity-history-input");
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(shown->text().size(), 400);
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(input.startsWith(QString(shown->text()).remove(QLatin1Char('\n')).chopped(1)));
    EXPECT_LT(shown->height(), 8 * shown->fontMetrics().lineSpacing());
    const QList<QToolButton*> copies = history->findChildren<QToolButton*>("activity-history-copy");
    ASSERT_EQ(copies.size(), 1);
    copies.first()->click();
    EXPECT_EQ(m_copied, QStringList{input});
}
