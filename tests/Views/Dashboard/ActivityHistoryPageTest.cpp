#include "Views/Dashboard/ActivityHistoryPage.h"
#include "App/InterfaceFont.h"
#include "Services/UsageActivityStore.h"
#include "Support/LauncherStoresTest.h"
#include "Support/TestPalettes.h"
#include "Views/Dashboard/ActivityHistoryList.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

namespace {

class ActivityHistoryPageTest : public LauncherStoresTest {
protected:
    std::unique_ptr<ActivityHistoryPage> page()
    {
        auto page = std::make_unique<ActivityHistoryPage>(
            ActivityHistoryPage::Inputs{m_settings, m_history, &m_activity,
                                        [this](QWidget*, const auto& confirmed) {
                                            if (m_confirm) {
                                                confirmed();
                                            }
                                        },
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

    // The program's own type: Latin letters in the desktop's sans, Japanese in the Japanese family
    // it falls back to, which rises higher and reaches lower.
    struct InterfaceType {
        const QFont before = QApplication::font();
        InterfaceType() { InterfaceFont::apply(); }
        ~InterfaceType() { QApplication::setFont(before); }
    };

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
        {{Outcome::succeeded, 1, 1, std::nullopt, std::nullopt, "", 1},
         "1/1操作完了・待機警告1件",
         "1 of 1 step done · 1 wait warning"},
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
    history->show();
    ActivityHistoryList& list = *history->list();
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_TRUE(list.hasDividerBelow(0));
    EXPECT_TRUE(list.hasDividerBelow(1));
    EXPECT_FALSE(list.hasDividerBelow(2));
    EXPECT_EQ(list.shownOutcome(0), "2番目「Open」で停止：not found");
    EXPECT_TRUE(list.shownCaption(0).startsWith("Daily Report ・ "));
    EXPECT_EQ(list.shownInput(2), (QStringList{"first line", "second line third line"}));
    QStringList titles;
    for (const QGroupBox* box : history->findChildren<QGroupBox*>()) {
        titles << box->title();
    }
    EXPECT_TRUE(titles.contains("最近の履歴（3件）"));
    savePicture(*history, "activity-history-ja");
    m_settings.setAppLanguage(AppLanguage::english);
    savePicture(*page(), "activity-history-en");
    m_settings.setAppLanguage(AppLanguage::japanese);

    // A press on a copy button released off it copies nothing; a click copies that row's input.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.copyButtonRect(2).center());
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.rowRect(2).center());
    EXPECT_TRUE(m_copied.isEmpty());
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.copyButtonRect(2).center()); // the oldest run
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

// The saving group's title is semibold; its switch, the retention's title and picker keep the
// ordinary weight.
TEST_F(ActivityHistoryPageTest, TheSavingGroupsControlsKeepTheOrdinaryWeight)
{
    auto history = page();
    QWidget* group = history->enabledSwitch()->parentWidget();
    ASSERT_NE(qobject_cast<QGroupBox*>(group), nullptr);
    for (const QWidget* held : group->findChildren<QWidget*>()) {
        EXPECT_EQ(held->font().weight(), QFont::Normal) << held->metaObject()->className();
    }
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
    ActivityHistoryList& list = *history->list();
    ASSERT_EQ(list.rowCount(), 1);
    const QString shown = list.shownInput(0).join(QLatin1Char('\n'));
    EXPECT_LT(shown.size(), 400);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
    EXPECT_TRUE(list.isInputCut(0));
    EXPECT_TRUE(input.startsWith(QString(shown).remove(QLatin1Char('\n')).chopped(1)));
    EXPECT_LT(list.rowRect(0).height(), 8 * list.fontMetrics().lineSpacing());
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.copyButtonRect(0).center());
    EXPECT_EQ(m_copied, QStringList{input});
}

namespace {

// The page as the settings window holds it: in a scrolling area, a few rows high.
struct ScrolledHistoryPage {
    QScrollArea area;
    ActivityHistoryPage* page;

    explicit ScrolledHistoryPage(ActivityHistoryPage* shown) : page(shown)
    {
        area.setWidgetResizable(true);
        area.setWidget(page);
        area.resize(700, 520);
        area.show();
        QCoreApplication::processEvents();
    }
    ActivityHistoryList& list() const { return *page->list(); }
    // Whether the row is wholly inside the area's viewport.
    bool sees(int row) const
    {
        const QRect rect = list().rowRect(row);
        const QRect inViewport(list().mapTo(area.viewport(), rect.topLeft()), rect.size());
        return area.viewport()->rect().contains(inViewport);
    }
};

} // namespace

// The list is one Tab stop; the arrows, Home and End walk its rows and bring each into view, and
// Return, Space or the copy key copy the input of the row the keyboard is on, whose copy button is
// framed.
TEST_F(ActivityHistoryPageTest, KeysWalkTheRowsScrollThemIntoViewAndCopyTheOneChosen)
{
    for (int i = 0; i < 40; ++i) {
        m_history.record(QStringLiteral("input %1").arg(i), "Terminal", "App");
    }
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    shown.page->retentionPicker()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(list.hasFocus()) << "Tab from the retention picker goes to the list";
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(FocusRing::focusVisible(&list)) << "the row the keyboard is on is ringed";
    EXPECT_TRUE(shown.sees(0));
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(m_copied, QStringList{"input 38"});

    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentRow(), 39);
    EXPECT_TRUE(shown.sees(39)) << "the page scrolled to the last row";
    QTest::keyClick(&list, Qt::Key_Space);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keySequence(&list, QKeySequence::Copy);
    EXPECT_EQ(m_copied, (QStringList{"input 38", "input 0", "input 1"}));

    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_TRUE(shown.sees(0));
    QTest::keyClick(&list, Qt::Key_PageDown);
    EXPECT_GT(list.currentRow(), 1);
    EXPECT_TRUE(shown.sees(list.currentRow()));

    // Tab leaves the list for the clear button: the rows are not a thousand Tab stops.
    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown.page->clearButton());
}

// A new record while the page shows: the title counts it, it is listed first, and the keyboard
// stays on the run it was on.
TEST_F(ActivityHistoryPageTest, ANewRecordIsListedFirstAndTheKeyboardStaysOnItsRun)
{
    m_history.record("older", "Terminal", "App");
    m_history.record("newer", "Terminal", "App");
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    ASSERT_EQ(list.currentRow(), 1);
    m_history.record("newest", "Terminal", "App");
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.shownInput(0), QStringList{"newest"});
    EXPECT_EQ(list.currentRow(), 2);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(m_copied, QStringList{"older"});
    QStringList titles;
    for (const QGroupBox* box : shown.page->findChildren<QGroupBox*>()) {
        titles << box->title();
    }
    EXPECT_TRUE(titles.contains("最近の履歴（3件）"));

    // Cleared: the empty state shows, and the keyboard is not left on the hidden list.
    m_confirm = true;
    shown.page->clearHistory();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(shown.page->findChild<QWidget*>("activity-history-empty")->isVisible());
    EXPECT_NE(QApplication::focusWidget(), &list);
}

// Every line is drawn in a box as tall as the line is in the type it is drawn in: the captions'
// " ・ " and Japanese inputs fall back to the Japanese family, and a box measured on Latin letters
// cut their descenders off ("Deploy" read "Deplov") and a second line through its middle.
TEST_F(ActivityHistoryPageTest, EveryLineIsDrawnInABoxAsTallAsTheLine)
{
    const InterfaceType type;
    m_history.record("first line of a note 日本語の文章\nsecond line gjpqy with its end", "Two Step", "App");
    m_history.record("ls -la ~/Downloads", "Terminal", "App");
    const std::optional<QUuid> failed = m_history.record("deploy", "Deploy ・ site", "Workflow");
    m_history.updateWorkflowSummary(
        failed, WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::failed, 1, 4, 2,
                                         QStringLiteral("Upload"), "gjpqy: no route to host", 0});
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        m_settings.setAppLanguage(language);
        ScrolledHistoryPage shown(page().release());
        const ActivityHistoryList& list = shown.list();
        ASSERT_EQ(list.rowCount(), 3);
        ASSERT_EQ(list.shownInput(2).size(), 2);
        const auto laidOutHeight = [](const QFont& font, const QString& text) {
            return QFontMetrics(font).boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft, text).height();
        };
        for (int row = 0; row < list.rowCount(); ++row) {
            const struct {
                const char* what;
                QRect box;
                QFont font;
                QString text;
            } lines[] = {
                {"input", list.inputRect(row), list.inputFont(),
                 list.shownInput(row).join(QLatin1Char('\n'))},
                {"caption", list.captionRect(row), list.captionFont(), list.shownCaption(row)},
                {"outcome", list.outcomeRect(row), list.captionFont(), list.shownOutcome(row)},
            };
            for (const auto& line : lines) {
                if (line.text.isEmpty()) {
                    continue;
                }
                EXPECT_LE(laidOutHeight(line.font, line.text), line.box.height())
                    << line.what << " of row " << row << ": " << line.text.toStdString();
                EXPECT_TRUE(list.rowRect(row).contains(line.box)) << line.what << " of row " << row;
            }
            EXPECT_LT(list.captionRect(row).bottom(), list.rowRect(row).bottom());
            EXPECT_LT(list.inputRect(row).bottom(), list.captionRect(row).top());
        }
    }
}

// The keys that copy reach the list as the window dispatches them: after a click on a row's input
// (which a label lies over, for selecting), Return, keypad Enter, Space, Ctrl+C and Ctrl+Insert copy
// that row's input, before any shortcut of the window; Ctrl+C copies the part selected with the
// mouse.
TEST_F(ActivityHistoryPageTest, TheCopyKeysCopyTheRowChosenByAClick)
{
    m_history.record("older input", "Terminal", "App");
    m_history.record("newer input of a few words", "Terminal", "App");
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    shown.area.activateWindow();
    QCoreApplication::processEvents();
    int windowCopies = 0;
    QShortcut windowCopy(QKeySequence::Copy, &shown.area);
    QObject::connect(&windowCopy, &QShortcut::activated, [&] { ++windowCopies; });
    const QRect input = list.inputRect(1);
    QTest::mouseMove(&list, input.center());
    QCoreApplication::processEvents();
    auto* selectable = list.findChild<ElidedLabel*>("activity-history-input");
    ASSERT_TRUE(selectable && selectable->isVisible());
    QTest::mouseClick(selectable, Qt::LeftButton, {}, QPoint(selectable->width() / 2, 4));
    EXPECT_EQ(list.currentRow(), 1);
    ASSERT_EQ(QApplication::focusWidget(), &list) << "the keyboard stays on the list";

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_Space, Qt::NoModifier},
                {Qt::Key_C, Qt::ControlModifier},
                {Qt::Key_Insert, Qt::ControlModifier}};
    for (const auto& press : keys) {
        m_copied.clear();
        QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
        EXPECT_EQ(m_copied, QStringList{"older input"}) << press.key;
    }
    EXPECT_EQ(windowCopies, 0);

    QTest::mousePress(selectable, Qt::LeftButton, {}, QPoint(1, 4));
    QTest::mouseMove(selectable, QPoint(selectable->width() - 2, 4));
    QTest::mouseRelease(selectable, Qt::LeftButton, {}, QPoint(selectable->width() - 2, 4));
    ASSERT_TRUE(selectable->hasSelectedText());
    m_copied.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_copied, QStringList{selectable->selectedText()});
}

// A command's outcome arrives after its run is listed: the row shows it while the page shows.
TEST_F(ActivityHistoryPageTest, AnOutcomeArrivingWhileThePageShowsIsShown)
{
    const std::optional<QUuid> run = m_history.record("report", "Daily Report", "Workflow");
    ScrolledHistoryPage shown(page().release());
    const ActivityHistoryList& list = shown.list();
    const int before = list.rowRect(0).height();
    EXPECT_EQ(list.shownOutcome(0), QString());
    m_history.updateWorkflowSummary(run,
                                    WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::succeeded, 4,
                                                             4, std::nullopt, std::nullopt, "", 0});
    EXPECT_EQ(list.shownOutcome(0), "4/4操作完了");
    EXPECT_GT(list.rowRect(0).height(), before);
}

// A run recorded while the page is scrolled down to older runs: the runs in view stay where they
// are, and the page is not taken back to the control that had the keyboard when the window is
// active again (after a run from the launcher panel).
TEST_F(ActivityHistoryPageTest, ARunRecordedWhileThePageIsScrolledLeavesTheViewWhereItWas)
{
    for (int i = 0; i < 40; ++i) {
        m_history.record(QStringLiteral("input %1").arg(i), "Terminal", "App");
    }
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    shown.area.activateWindow();
    shown.page->retentionPicker()->setFocus();
    QCoreApplication::processEvents();
    QScrollBar& scroll = *shown.area.verticalScrollBar();
    scroll.setValue(scroll.maximum() / 2);
    QCoreApplication::processEvents();
    const auto firstSeen = [&] {
        const int viewTop = list.mapFrom(shown.area.viewport(), QPoint(0, 0)).y();
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.rowRect(row).top() >= viewTop) {
                return std::pair{list.shownInput(row).join(QLatin1Char(' ')),
                                 list.rowRect(row).top() - viewTop};
            }
        }
        return std::pair{QString(), 0};
    };
    const auto seen = firstSeen();
    ASSERT_FALSE(seen.first.isEmpty());

    QWidget panel;
    panel.show();
    panel.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &panel);
    m_history.record("newest", "Terminal", "App");
    QCoreApplication::processEvents();
    EXPECT_EQ(firstSeen(), seen);
    panel.hide();
    shown.area.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), shown.page->retentionPicker());
    EXPECT_EQ(firstSeen(), seen) << "scrolled to " << scroll.value();
}

// The tips of a row: the copy button's help, and the whole input where it is cut.
TEST_F(ActivityHistoryPageTest, TipsTellTheCopyButtonAndTheWholeOfACutInput)
{
    const QString longInput = QString(QStringLiteral("長い入力 ")).repeated(120).trimmed();
    m_history.record(longInput, "Terminal", "App");
    m_history.record("short", "Terminal", "App");
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    const auto tipAt = [&list](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, list.mapToGlobal(at));
        QApplication::sendEvent(&list, &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip;
    };
    EXPECT_EQ(tipAt(list.inputRect(0).center()), QString()) << "a whole input needs no tip";
    EXPECT_EQ(tipAt(list.copyButtonRect(0).center()), "文章をコピー");
    ASSERT_TRUE(list.isInputCut(1));
    EXPECT_EQ(tipAt(list.inputRect(1).center()), longInput);
}

// A thousand runs of the longest input the history keeps: only the rows in view are laid out,
// when the page opens, scrolls, changes width and when a run is recorded.
TEST_F(ActivityHistoryPageTest, OnlyTheRowsInViewAreLaidOutAtTheHistorysLimits)
{
    const QString input = QString(QStringLiteral("貼り付け text "))
                              .repeated(8000)
                              .left(int(ActivityHistoryStore::kMaximumInputCharacters));
    QList<ActivityHistoryItem> items;
    for (qsizetype i = 0; i < ActivityHistoryStore::kMaximumItems; ++i) {
        items.append({QUuid::createUuid(), input, "Terminal", "App", m_clock.now(), std::nullopt});
    }
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* list = new ActivityHistoryList(AppLanguage::japanese);
    list->setItems(items);
    area.setWidget(list);
    area.resize(700, 520);
    area.show();
    // Shown, the window gives the list the keyboard, and its row is brought into view.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const int perScreen = 520 / list->rowRect(0).height() + 2;
    EXPECT_GT(list->height(), 1000 * list->rowRect(0).height());
    EXPECT_LE(list->rowsLaidOut(), perScreen);

    // The list leaves the wheel to the page (whose viewport gets it next, as the application passes
    // on a wheel turn the list did not take).
    const QPoint middle = list->mapFrom(area.viewport(), area.viewport()->rect().center());
    for (QWidget* receiver : {static_cast<QWidget*>(list), area.viewport()}) {
        const QPoint at = list->mapTo(receiver, middle);
        QWheelEvent wheel(at, receiver->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &wheel);
        EXPECT_EQ(wheel.isAccepted(), receiver != list);
    }
    QCoreApplication::processEvents();
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_LE(list->rowsLaidOut(), perScreen + 2);

    area.resize(760, 520);
    QCoreApplication::processEvents();
    EXPECT_LE(list->rowsLaidOut(), perScreen);

    items.prepend({QUuid::createUuid(), input, "Terminal", "App", m_clock.now(), std::nullopt});
    items.removeLast();
    list->setItems(items);
    QCoreApplication::processEvents();
    EXPECT_LE(list->rowsLaidOut(), 1) << "only the new row is laid out";
    EXPECT_EQ(list->rowCount(), 1000);
}

// Pictures of the page in both languages and both appearances: a long pasted input, a run of
// several lines, a command stopped with a long reason and one done with wait warnings; and empty.
TEST_F(ActivityHistoryPageTest, PicturesInBothLanguagesAndAppearances)
{
    const InterfaceType type;
    const QPalette light = QApplication::palette();
    const auto take = [&](const QString& name) {
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? darkTestPalette() : light);
            for (const auto& [language, suffix] :
                 {std::pair{AppLanguage::japanese, "ja"}, std::pair{AppLanguage::english, "en"}}) {
                m_settings.setAppLanguage(language);
                auto shown = page();
                shown->setAutoFillBackground(true);
                shown->resize(720, shown->heightForWidth(720) > 0 ? shown->heightForWidth(720)
                                                                  : shown->sizeHint().height());
                shown->show();
                QCoreApplication::processEvents();
                savePicture(*shown, QStringLiteral("%1-%2-%3").arg(name, suffix, dark ? "dark" : "light"));
            }
        }
        QApplication::setPalette(light);
        m_settings.setAppLanguage(AppLanguage::japanese);
    };
    take("activity-history-page-empty");

    m_history.record("ls -la ~/Downloads", "Terminal", "App");
    m_history.record(QString(QStringLiteral("長い貼り付けの文章 with English words, ")).repeated(80),
                     "テキストエディタ", "App");
    m_history.record("first line of a note\nsecond line\nthird line", "メモ", "App");
    m_history.record(
        QStringLiteral("買い物メモの最初の行\n二行目には卵と牛乳と、ずっと続く長い文章が書いてあるので") +
            QString(QStringLiteral("とても長い")).repeated(12),
        "Two Step", "Workflow");
    const std::optional<QUuid> failed = m_history.record("deploy", "Deploy the site", "Workflow");
    m_history.updateWorkflowSummary(
        failed,
        WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::failed, 1, 4, 2, QStringLiteral("Upload"),
                                 "the server refused the connection: no route to host "
                                 "deploy.example.com (after three tries, 30 seconds apart)",
                                 0});
    const std::optional<QUuid> done = m_history.record("report", "Daily Report", "Workflow");
    m_history.updateWorkflowSummary(done,
                                    WorkflowExecutionSummary{WorkflowExecutionSummary::Outcome::succeeded, 4,
                                                             4, std::nullopt, std::nullopt, "", 2});
    take("activity-history-page");

    // The keyboard on the second run: its row and its copy button show it.
    auto focused = page();
    focused->resize(720, focused->heightForWidth(720));
    focused->show();
    focused->activateWindow();
    focused->list()->setFocus();
    QTest::keyClick(focused->list(), Qt::Key_Down);
    QCoreApplication::processEvents();
    savePicture(*focused, "activity-history-page-focus-ja-light");
}

// The input under the pointer can be selected with the mouse: a selectable copy of it lies over
// the drawn text, looking the same, and a drag over it selects.
TEST_F(ActivityHistoryPageTest, TheInputUnderThePointerCanBeSelected)
{
    m_history.record("an input of a few words, long enough to be wrapped onto a second line when the row is "
                     "narrow, and cut there",
                     "Terminal", "App");
    m_history.record("short", "Terminal", "App");
    ScrolledHistoryPage shown(page().release());
    ActivityHistoryList& list = shown.list();
    const QRect input = list.inputRect(1);
    const QImage drawn = list.grab(input).toImage();
    QTest::mouseMove(&list, input.center());
    QCoreApplication::processEvents();
    auto* selectable = list.findChild<ElidedLabel*>("activity-history-input");
    ASSERT_TRUE(selectable && selectable->isVisible());
    EXPECT_EQ(selectable->geometry(), input);
    EXPECT_EQ(selectable->fullText(), m_history.items().at(1).input);
    EXPECT_EQ(list.grab(input).toImage(), drawn) << "the selectable copy looks as the drawn text did";

    QTest::mousePress(selectable, Qt::LeftButton, {}, QPoint(2, 4));
    QTest::mouseMove(selectable, QPoint(selectable->width() / 2, 4));
    QTest::mouseRelease(selectable, Qt::LeftButton, {}, QPoint(selectable->width() / 2, 4));
    EXPECT_TRUE(selectable->hasSelectedText());
    EXPECT_TRUE(m_copied.isEmpty());
}
