#include "Views/Scheduling/SchedulingSettingsPage.h"
#include "Models/AppSettings.h"
#include "Services/AppleNotesService.h"
#include "Services/CallWordStore.h"
#include "Services/EventKitService.h"
#include "Services/SchedulingSettingsDraft.h"
#include "Support/AsciiText.h"
#include "Support/FakeNotesBackend.h"
#include "Support/FakeSchedulingBackend.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Scheduling/CallWordEditor.h"
#include "Views/Scheduling/SchedulingTimeField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// The page over the real settings, call-word store and scheduling service, with fake backends.
class SchedulingSettingsPageTest : public TemporaryHomeTest {
protected:
    SchedulingSettingsPageTest()
    {
        m_backend.eventCalendars = {{"work", "Work", true}};
        m_backend.defaultEventCalendar = "work";
    }

    std::unique_ptr<SchedulingSettingsPage> makePage()
    {
        return std::make_unique<SchedulingSettingsPage>(SchedulingSettingsPage::Services{
            m_settings, m_eventKit, m_notes, m_callWords, m_defaults, nullptr, {}, {}});
    }

    // The page shown in an active window, as the keyboard tests need it.
    std::unique_ptr<SchedulingSettingsPage> makeActivePage()
    {
        auto page = makePage();
        page->resize(760, 1700);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return page;
    }

    void saveScreenshot(QWidget& widget, const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    FakeSchedulingBackend m_backend;
    EventKitService m_eventKit{m_backend, m_defaults};
    FakeNotesBackend m_notesBackend;
    AppleNotesService m_notes{m_notesBackend};
    QList<ReservedCallWord> m_reserved;
    CallWordStore m_callWords{m_home.dataFolder(), nullptr, [this] { return m_reserved; }};
};

TEST_F(SchedulingSettingsPageTest, EditsAreADraftThatSaveStoresAndDefaultsRestore)
{
    auto page = makePage();
    ASSERT_TRUE(page->draft());
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());
    EXPECT_EQ(page->calendarPicker()->currentText(), "システムのデフォルト");
    EXPECT_EQ(page->durationPicker()->currentText(), "1時間");

    // A change enables Save; changing it back disables it again.
    page->reminderTimeField()->setText("23:59");
    page->reminderTimeField()->commit();
    EXPECT_EQ(page->draft()->reminderTimeMinutes, 1439);
    EXPECT_TRUE(page->saveBar()->saveButton()->isEnabled());
    page->reminderTimeField()->setText("9:00");
    page->reminderTimeField()->commit();
    EXPECT_FALSE(page->saveBar()->saveButton()->isEnabled());

    QTest::keyClicks(page->notesFolderField(), "   ");
    page->save();
    EXPECT_EQ(m_settings.appleNotesFolderName(), "Quorlin");
    EXPECT_EQ(m_defaults.stringValue("preferredCalendarTitle"), QString()); // written, not removed
    EXPECT_EQ(page->saveBar()->status()->text, "保存しました。");

    // A saved title the loaded calendars no longer have is kept and marked.
    m_defaults.setString("preferredCalendarTitle", "旅行");
    page = makePage();
    EXPECT_EQ(page->calendarPicker()->itemText(1), "旅行");
    page->loadDestinations(SchedulingPermissionKind::calendar);
    EXPECT_EQ(page->calendarPicker()->itemText(0), "システムのデフォルト（Work）");
    EXPECT_EQ(page->calendarPicker()->itemText(1), "旅行（見つかりません）");
    EXPECT_FALSE(page->calendarWarning()->parentWidget()->isHidden());

    // Restoring defaults leaves out a default word a command holds, and stores nothing.
    m_reserved = {{"c", "コマンド「カレンダー」"}};
    page->resetDraft();
    EXPECT_TRUE(page->draft()->callWords.calendar.isEmpty());
    EXPECT_EQ(page->draft()->callWords.skippedDefaults.size(), 1);
    EXPECT_EQ(m_defaults.stringValue("preferredCalendarTitle"), "旅行");
    EXPECT_TRUE(page->saveBar()->saveButton()->isEnabled());
}

TEST_F(SchedulingSettingsPageTest, CallWordsAreCheckedWhereTheyAreTyped)
{
    m_reserved = {{"go", "コマンド「検索」"}};
    auto page = makePage();
    CallWordEditor* reminders = page->wordEditor(CallWordTarget::reminder);
    CallWordEditor* notes = page->wordEditor(CallWordTarget::note);
    const struct {
        QString typed;
        QString error;
    } refused[] = {
        {"\u3000", "呼び出し語を入力してください。"},
        {"a\u3000b", "呼び出し語に空白は使えません。"},
        {"M", "「m」はすでにメモの呼び出し語です。"},
        {"go", "「go」はコマンド「検索」で使われています。別の語にしてください。"},
        {QString(25, 'a'), "呼び出し語は24文字以内にしてください。"},
    };
    for (const auto& c : refused) {
        reminders->field()->setText(c.typed);
        reminders->addWord();
        EXPECT_EQ(reminders->errorLabel()->text(), c.error) << c.typed.toStdString();
    }
    // An error belongs to its own editor; typing clears it.
    notes->field()->setText("");
    notes->addWord();
    QTest::keyClicks(reminders->field(), "x");
    EXPECT_TRUE(reminders->errorLabel()->text().isEmpty());
    EXPECT_FALSE(notes->errorLabel()->text().isEmpty());
    // A blank field disables the button (the ideographic space counts as blank).
    reminders->field()->clear();
    QTest::keyClick(reminders->field(), Qt::Key_Space);
    EXPECT_FALSE(reminders->addButton()->isEnabled());

    reminders->field()->setText("  Later ");
    reminders->addWord();
    EXPECT_EQ(page->draft()->callWords.reminder.last(), "later");
    EXPECT_TRUE(reminders->field()->text().isEmpty());
    page->save();
    EXPECT_TRUE(m_callWords.settings().reminder.contains("later"));
}

// "~" names the home folder, as in the file search's folders; a relative path, which would be made
// wherever the program starts, is refused on the save bar and nothing is stored.
TEST_F(SchedulingSettingsPageTest, TheCalendarFolderIsAbsoluteOrUnderTheHomeFolder)
{
    const QString home = QDir::homePath();
    const struct {
        QString typed;
        std::optional<QString> folder;
    } cases[] = {
        {"~/mycal", home + "/mycal"},
        {" ~/a/../cal/ ", home + "/cal"},
        {"~", home},
        {"/srv/cal", "/srv/cal"},
        {"  ", ""},
        {"mycal", std::nullopt},
        {"./cal", std::nullopt},
        {"~user/cal", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SchedulingSettingsDraft::calendarFolder(c.typed), c.folder) << c.typed.toStdString();
    }

    const struct {
        AppLanguage language;
        QString refusal, picture;
    } languages[] = {
        {AppLanguage::english, "Enter the calendar folder as a path that starts with “/” or “~/”.", "en"},
        {AppLanguage::japanese, "カレンダーの保存フォルダは「/」か「~/」で始まるパスで入力してください。",
         "ja"},
    };
    std::unique_ptr<SchedulingSettingsPage> page;
    for (const auto& l : languages) {
        m_settings.setAppLanguage(l.language);
        page = makePage();
        QTest::keyClicks(page->calendarFolderField(), "mycal");
        page->save();
        ASSERT_TRUE(page->saveBar()->status());
        EXPECT_TRUE(page->saveBar()->status()->isError);
        EXPECT_EQ(page->saveBar()->status()->text, l.refusal);
        EXPECT_EQ(m_settings.calendarFolderPath(), "");
        EXPECT_TRUE(page->saveBar()->saveButton()->isEnabled());
        page->resize(760, 1700);
        page->show();
        QCoreApplication::processEvents();
        saveScreenshot(*page, "scheduling-settings-folder-refused-" + l.picture);
    }

    page->calendarFolderField()->clear();
    QTest::keyClicks(page->calendarFolderField(), "~/mycal");
    page->save();
    EXPECT_EQ(page->saveBar()->status()->text, "保存しました。");
    EXPECT_EQ(m_settings.calendarFolderPath(), "~/mycal");
}

// Return in a call-word field is the field's: it adds the word (or explains an empty field) and
// never saves the page, whether or not the page has unsaved edits.
TEST_F(SchedulingSettingsPageTest, ReturnInACallWordFieldAddsTheWordAndNeverSaves)
{
    auto page = makeActivePage();
    CallWordEditor* notes = page->wordEditor(CallWordTarget::note);
    notes->field()->setFocus();

    QTest::keyClick(notes->field(), Qt::Key_Return);
    EXPECT_EQ(notes->errorLabel()->text(), "呼び出し語を入力してください。");
    QTest::keyClicks(notes->field(), "memo");
    QTest::keyClick(notes->field(), Qt::Key_Return); // a clean page
    QTest::keyClicks(notes->field(), "jot");
    QTest::keyClick(notes->field(), Qt::Key_Return); // unsaved edits
    EXPECT_EQ(notes->chipWords().mid(notes->chipWords().size() - 2), QStringList({"memo", "jot"}));
    EXPECT_FALSE(m_callWords.settings().note.contains("memo")) << "Return saved the page";
    EXPECT_FALSE(page->saveBar()->status());

    // Elsewhere on the page Return saves.
    page->notesFolderField()->setFocus();
    QTest::keyClick(page->notesFolderField(), Qt::Key_Return);
    EXPECT_TRUE(m_callWords.settings().note.contains("jot"));
}

// The keyboard arriving from outside the page (the settings sidebar's row beside it) at a control
// its own scrolling area has out of view: the area scrolls to it, whichever way it came.
TEST_F(SchedulingSettingsPageTest, TheKeyboardComingInFromOutsideIsBroughtIntoView)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* outside = new QPushButton(QStringLiteral("sidebar"), &window);
    row->addWidget(outside);
    auto page = makePage();
    row->addWidget(page.get());
    window.resize(900, 420);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const auto inView = [scroll](const QWidget* control) {
        return scroll->viewport()->rect().contains(
            QRect(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size()));
    };
    const QList<QPushButton*> removes = page->findChildren<QPushButton*>(
        QRegularExpression(QStringLiteral("^callWordRemove-")), Qt::FindChildrenRecursively);
    ASSERT_FALSE(removes.isEmpty());
    // The lowest on the page, where Shift+Tab from the sidebar lands.
    QPushButton* lowest = *std::max_element(removes.cbegin(), removes.cend(), [scroll](auto* a, auto* b) {
        return a->mapTo(scroll->widget(), QPoint(0, 0)).y() < b->mapTo(scroll->widget(), QPoint(0, 0)).y();
    });
    struct Case {
        const char* name;
        bool scrolledDown;
        QWidget* control;
        Qt::FocusReason reason;
    };
    const Case cases[] = {
        {"Tab to the first control of a page scrolled down", true, page->calendarPicker(),
         Qt::TabFocusReason},
        {"Shift+Tab to the lowest remove button", false, lowest, Qt::BacktabFocusReason},
    };
    for (const Case& c : cases) {
        outside->setFocus(Qt::TabFocusReason);
        scroll->verticalScrollBar()->setValue(c.scrolledDown ? scroll->verticalScrollBar()->maximum() : 0);
        ASSERT_FALSE(inView(c.control)) << c.name;
        c.control->setFocus(c.reason);
        EXPECT_TRUE(inView(c.control)) << c.name;
    }
}

TEST_F(SchedulingSettingsPageTest, PicturesInBothLanguages)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        m_backend.states[SchedulingPermissionKind::reminders] = SchedulingPermissionState::notDetermined;
        auto page = makePage();
        page->resize(760, 1700);
        page->loadDestinations(SchedulingPermissionKind::calendar);
        page->show();
        QCoreApplication::processEvents();
        if (language == AppLanguage::english) {
            // The call words' examples are the program's own text, not the user's data.
            static const QRegularExpression japanese(
                QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
            int examples = 0;
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                if (label->text().startsWith(QStringLiteral("Example:"))) {
                    ++examples;
                    EXPECT_FALSE(label->text().contains(japanese)) << asciiText(label->text());
                }
            }
            EXPECT_EQ(examples, 3);
        }
        saveScreenshot(
            *page,
            QStringLiteral("scheduling-settings-%1").arg(language == AppLanguage::english ? "en" : "ja"));
    }
}

} // namespace

namespace {

// Removing a call word with its ×. From the keyboard the keyboard goes to the next word's ×, the
// previous one's after the last, the field when none is left; after a click, to the field, never to
// another × that the next Space would press. Never to nothing or out of the section, and always with
// its ring shown. The words of a case are put in after the page is shown; a case without words keeps
// the default words, made with the page before it was shown.
struct CallWordRemovalCase {
    const char* name;
    CallWordTarget target;
    QStringList words;
    QString removed;
    bool click;
    QString focusAfter; // a word's × ("callWordRemove-<word>"), or "field"
};

void PrintTo(const CallWordRemovalCase& c, std::ostream* os)
{
    *os << asciiText(c.name);
}

class CallWordRemovalTest : public SchedulingSettingsPageTest,
                            public ::testing::WithParamInterface<CallWordRemovalCase> {};

// The chips a refresh replaced go once the event loop turns.
void flushRemovedChips()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(CallWordRemovalTest, TheKeyboardGoesWhereAKeyDoesNoHarmWithItsRing)
{
    const CallWordRemovalCase& shape = GetParam();
    auto page = makeActivePage();
    CallWordEditor* editor = page->wordEditor(shape.target);
    QStringList words = editor->chipWords();
    if (!shape.words.isEmpty()) {
        for (const QString& word : editor->chipWords()) {
            QPushButton* remove = page->findChild<QPushButton*>("callWordRemove-" + word);
            ASSERT_TRUE(remove) << word.toStdString();
            remove->click();
            flushRemovedChips();
        }
        for (const QString& word : shape.words) {
            editor->field()->setText(word);
            editor->addWord();
            flushRemovedChips();
        }
        words = shape.words;
    }
    ASSERT_EQ(editor->chipWords(), words);
    ASSERT_TRUE(words.contains(shape.removed));

    auto* removed = page->findChild<QPushButton*>("callWordRemove-" + shape.removed);
    ASSERT_TRUE(removed);
    if (shape.click) {
        // Only the mouse so far: no ring anywhere.
        ASSERT_FALSE(page->window()->testAttribute(Qt::WA_KeyboardFocusChange));
        QTest::mouseClick(removed, Qt::LeftButton);
    } else {
        // The ×s come in the Tab order where they are seen: before the field below them.
        page->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        editor->field()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor->field(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "callWordRemove-" + words.last());
        removed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    flushRemovedChips();
    QStringList left = words;
    left.removeAll(shape.removed);
    EXPECT_EQ(editor->chipWords(), left);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus) << "nothing has the keyboard";
    if (shape.focusAfter == "field") {
        EXPECT_EQ(focus, editor->field()) << focus->objectName().toStdString();
    } else {
        EXPECT_EQ(focus->objectName(), "callWordRemove-" + shape.focusAfter);
    }
    EXPECT_TRUE(focus->isVisible());
    // What the program's ring and style draw by.
    EXPECT_TRUE(page->window()->testAttribute(Qt::WA_KeyboardFocusChange)) << "the ring is not shown";
}

INSTANTIATE_TEST_SUITE_P(
    Chips, CallWordRemovalTest,
    ::testing::Values(
        CallWordRemovalCase{
            "middle", CallWordTarget::note, {"alpha", "beta", "gamma"}, "beta", false, "gamma"},
        CallWordRemovalCase{"last", CallWordTarget::note, {"alpha", "beta", "gamma"}, "gamma", false, "beta"},
        CallWordRemovalCase{"first", CallWordTarget::note, {"alpha", "beta"}, "alpha", false, "beta"},
        CallWordRemovalCase{"only", CallWordTarget::note, {"alpha"}, "alpha", false, "field"},
        CallWordRemovalCase{"onlyMadeWithThePage", CallWordTarget::calendar, {}, "c", false, "field"},
        CallWordRemovalCase{
            "clickedMiddle", CallWordTarget::note, {"alpha", "beta", "gamma"}, "beta", true, "field"},
        CallWordRemovalCase{"clickedMadeWithThePage", CallWordTarget::note, {}, "m", true, "field"},
        CallWordRemovalCase{"clickedOnlyMadeWithThePage", CallWordTarget::calendar, {}, "c", true, "field"}),
    [](const ::testing::TestParamInfo<CallWordRemovalCase>& info) { return std::string(info.param.name); });

} // namespace
