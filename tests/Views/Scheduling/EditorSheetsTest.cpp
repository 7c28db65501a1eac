#include "Platform/SchedulingBackend.h"
#include "Services/EventKitService.h"
#include "Support/HeldClipboardReader.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Scheduling/CalendarEditorSheet.h"
#include "Views/Scheduling/DestinationPicker.h"
#include "Views/Scheduling/EventDateTimeEditor.h"
#include "Views/Scheduling/LinkedURLCard.h"
#include "Views/Scheduling/ReminderEditorSheet.h"
#include "Views/Scheduling/SchedulingTimeField.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SettingsStatusBadge.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QTimeZone kTokyo("Asia/Tokyo");

QDateTime tokyo(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), kTokyo);
}

QDateTime fixedNow()
{
    return tokyo(5, 8, 0);
}

SchedulingDestinationList destinations(const QStringList& titles, std::optional<QString> defaultTitle)
{
    return {titles, std::move(defaultTitle),
            SchedulingPermissionPolicy::guidance(SchedulingPermissionKind::calendar,
                                                 SchedulingPermissionState::granted)};
}

CalendarEditorSheet::Inputs eventInputs(AppLanguage language, bool filled)
{
    CalendarEditDraft draft;
    draft.startDate = tokyo(6, 15, 0);
    draft.endDate = tokyo(6, 16, 0);
    if (filled) {
        draft.title = QStringLiteral("会議");
        draft.calendarTitle = QStringLiteral("仕事");
        draft.urlString = QStringLiteral("https://chat.example.com/room/42");
        draft.attachmentURLs = {QUrl::fromLocalFile("/home/user/資料/議事次第.pdf")};
    }
    return {draft, language,
            [] {
                return destinations({"仕事", "家族"}, QStringLiteral("仕事"));
            },
            [](QWidget*, const auto&) {}, fixedNow};
}

ReminderEditorSheet::Inputs reminderInputs(AppLanguage language, bool filled)
{
    ReminderEditDraft draft;
    draft.dueDate = tokyo(6, 0, 0);
    draft.hasDueDate = filled;
    draft.isAllDay = true;
    if (filled) {
        draft.title = QStringLiteral("牛乳を買う");
        draft.listTitle = QStringLiteral("買い物");
        draft.addsAlert = true;
    }
    return {draft,
            540,
            language,
            [] { return destinations({"リマインダー"}, QStringLiteral("リマインダー")); },
            [](QWidget*, const auto&) {},
            fixedNow};
}

// Both sheets, empty and filled, in both languages, at their real size.
TEST(EditorSheetsTest, PicturesOfBothSheets)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QString suffix = language == AppLanguage::english ? "en" : "ja";
        for (const bool filled : {false, true}) {
            const QString state = filled ? "filled" : "empty";
            CalendarEditorSheet event(eventInputs(language, filled));
            event.show();
            event.reloadDestinations();
            QCoreApplication::processEvents();
            saveScreenshot(event, QStringLiteral("event-sheet-%1-%2").arg(state, suffix));
            ReminderEditorSheet reminder(reminderInputs(language, filled));
            reminder.show();
            reminder.reloadDestinations();
            if (filled) {
                reminder.setAllDay(false);
            }
            QCoreApplication::processEvents();
            saveScreenshot(reminder, QStringLiteral("reminder-sheet-%1-%2").arg(state, suffix));
        }
        // A title long enough to wrap past four lines.
        const QString sentence =
            language == AppLanguage::english
                ? QStringLiteral("Gather the slides for the weekly meeting, put them in the "
                                 "shared folder and ask everyone to check them. ")
                : QStringLiteral("来週の定例会議までに資料をまとめて共有フォルダへ置き、"
                                 "参加者全員に確認の連絡をする。");
        CalendarEditorSheet event(eventInputs(language, true));
        event.titleField()->setText(sentence.repeated(4));
        event.show();
        event.reloadDestinations();
        QCoreApplication::processEvents();
        saveScreenshot(event, QStringLiteral("event-sheet-long-title-%1").arg(suffix));
    }
}

// A reminder sheet back after the list refused the save: the reason in the sheet's language, as
// the launcher composes it.
TEST(EditorSheetsTest, PictureOfAFailedSave)
{
    const SchedulingSaveError error = SchedulingSaveError::saveFailed(
        SchedulingPermissionKind::reminders,
        EventKitErrorDescription::describe(SchedulingBackendError::storeDomain(), 6));
    for (const AppLanguage language : AppLanguage::allCases()) {
        ReminderEditorSheet reminder(reminderInputs(language, true));
        const QString reason =
            error.title(language) + QStringLiteral(" — ") + error.errorDescription(language);
        reminder.setSaveFailure(reason);
        reminder.show();
        reminder.reloadDestinations();
        QCoreApplication::processEvents();
        saveScreenshot(reminder, QStringLiteral("reminder-sheet-failure-%1").arg(language.rawValue()));
    }
}

// A link with a user or password is refused for that reason, under the field and on the save bar,
// in both sheets; any other link that is not http or https keeps its own hint.
TEST(EditorSheetsTest, ALinkWithAPasswordIsRefusedForItsPassword)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        const QString refusal = language == AppLanguage::japanese
                                    ? "関連リンクにユーザー名やパスワードを含めないでください。"
                                    : "Leave the user name and password out of the related link.";
        CalendarEditorSheet event(eventInputs(language, true));
        ReminderEditorSheet reminder(reminderInputs(language, true));
        const std::function<std::optional<QString>()> saveBarText[] = {
            [&event]() -> std::optional<QString> {
                return event.saveBar()->status() ? std::optional(event.saveBar()->status()->text)
                                                 : std::nullopt;
            },
            [&reminder]() -> std::optional<QString> {
                return reminder.saveBar()->status() ? std::optional(reminder.saveBar()->status()->text)
                                                    : std::nullopt;
            }};
        LinkedURLCard* const cards[] = {event.linkCard(), reminder.linkCard()};
        for (int i = 0; i < 2; ++i) {
            LinkedURLCard* card = cards[i];
            card->field()->setFocus();
            card->field()->selectAll();
            QTest::keyClicks(card->field(), "ftp://wiki.example/");
            EXPECT_EQ(card->warningText(), language == AppLanguage::japanese
                                               ? "httpまたはhttpsで始まるリンクを入力してください。"
                                               : "Enter a link that starts with http or https.");
            card->setText(u"\u200Bhttps://user:secret@wiki.example/"_qs);
            EXPECT_EQ(card->warningText(), refusal);
            card->field()->selectAll();
            QTest::keyClicks(card->field(), "https://user:secret@wiki.example/");
            EXPECT_TRUE(card->showsWarning());
            EXPECT_EQ(card->warningText(), refusal);
            EXPECT_EQ(saveBarText[i](), refusal);
        }
        event.show();
        event.reloadDestinations();
        QCoreApplication::processEvents();
        saveScreenshot(event, QStringLiteral("event-sheet-link-password-%1").arg(language.rawValue()));
        reminder.show();
        reminder.reloadDestinations();
        QCoreApplication::processEvents();
        saveScreenshot(reminder, QStringLiteral("reminder-sheet-link-password-%1").arg(language.rawValue()));
    }
}

// Keys of the sheet: Escape and the close button never save; Return saves only a valid draft, and a
// validation message blocks the save button.
TEST(EditorSheetsTest, KeysCancelOrSaveAndValidationBlocksSaving)
{
    CalendarEditorSheet cancelled(eventInputs(AppLanguage::japanese, true));
    QSignalSpy cancelSaves(&cancelled, &CalendarEditorSheet::saveRequested);
    cancelled.show();
    QTest::keyClick(cancelled.titleField(), Qt::Key_Escape);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_TRUE(cancelSaves.isEmpty());

    CalendarEditorSheet sheet(eventInputs(AppLanguage::japanese, false));
    QSignalSpy saves(&sheet, &CalendarEditorSheet::saveRequested);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    EXPECT_FALSE(sheet.saveBar()->saveButton()->isEnabled());
    EXPECT_EQ(sheet.saveBar()->status()->text, "予定名を入力してください。");
    QTest::keyClick(sheet.titleField(), Qt::Key_Return);
    EXPECT_TRUE(saves.isEmpty());
    // An end before the start gives the timed message; switching to all-day on the same day clears it.
    QTest::keyClicks(sheet.titleField(), "Review");
    sheet.dateTimeEditor()->endTimeField()->setText("14:00");
    sheet.dateTimeEditor()->endTimeField()->commit();
    EXPECT_EQ(sheet.saveBar()->status()->text,
              "終了が開始より前になっています。終了の日付か時刻を確認してください。");
    EXPECT_FALSE(sheet.dateTimeEditor()->validationLabel()->isHidden());
    sheet.dateTimeEditor()->pressChip(EventDurationChip::allDay);
    EXPECT_FALSE(sheet.saveBar()->status());
    QTest::keyClick(sheet.titleField(), Qt::Key_Return);
    ASSERT_EQ(saves.size(), 1);
    const auto saved = saves.first().first().value<CalendarEditDraft>();
    EXPECT_EQ(saved.title, "Review");
    EXPECT_TRUE(saved.isAllDay);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(EditorSheetsTest, TimeFieldKeepsTheLastGoodTimeAndStepsAcrossMidnight)
{
    SchedulingTimeField field(AppLanguage::japanese);
    field.setDate(tokyo(6, 23, 50));
    field.setText("25:00");
    field.commit();
    EXPECT_TRUE(field.isInvalid());
    EXPECT_EQ(field.text(), "23:50");
    EXPECT_EQ(field.date(), tokyo(6, 23, 50));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_FALSE(field.isInvalid());
    EXPECT_EQ(field.date(), tokyo(7, 0, 5));
    EXPECT_EQ(field.text(), "0:05");
}

TEST(EditorSheetsTest, ThePickerKeepsAMissingChoiceVisibleAndFilesAreListedOnce)
{
    DestinationPicker picker(AppLanguage::japanese);
    picker.setSelection("旅行");
    EXPECT_EQ(picker.comboBox()->count(), 1); // loading: only the default
    EXPECT_TRUE(picker.missingNotice()->isHidden());
    EXPECT_FALSE(picker.progress()->isHidden());
    picker.setList(destinations({"仕事"}, QStringLiteral("仕事")));
    EXPECT_EQ(picker.comboBox()->itemText(0), "システムのデフォルト（仕事）");
    EXPECT_EQ(picker.comboBox()->itemText(1), "旅行（見つかりません）");
    EXPECT_EQ(picker.comboBox()->currentIndex(), 1);
    EXPECT_FALSE(picker.missingNotice()->isHidden());
    // A saved title whose accent is stored otherwise is the calendar's own, not a missing one.
    picker.setSelection("Caf\u00e9");
    picker.setList(destinations({"仕事", "Cafe\u0301"}, QStringLiteral("仕事")));
    EXPECT_EQ(picker.comboBox()->count(), 3);
    EXPECT_EQ(picker.comboBox()->currentText(), "Cafe\u0301");
    EXPECT_TRUE(picker.missingNotice()->isHidden());

    const QUrl a = QUrl::fromLocalFile("/tmp/a.pdf");
    AttachmentPickerCard card(AppLanguage::japanese, [a](QWidget*, const auto& chosen) {
        chosen(QList<QUrl>{a, a});
    });
    EXPECT_EQ(card.addButton()->text(), "ファイルを選ぶ");
    EXPECT_EQ(card.addButton()->symbol(), "plus");
    card.chooseAndAdd();
    card.chooseAndAdd();
    EXPECT_EQ(card.urls(), QList<QUrl>{a});
    EXPECT_EQ(card.addButton()->text(), "ファイルを追加");
    card.removeButtons().first()->click();
    EXPECT_TRUE(card.urls().isEmpty());
    EXPECT_EQ(card.addButton()->text(), "ファイルを選ぶ");
}

// The attachment chooser takes any kind of item: a folder chosen with a file, by clicks on their
// rows and on Open, comes back with it; a folder alone too. A double click on a folder still opens
// it to look inside.
TEST(EditorSheetsTest, TheAttachmentChooserTakesFoldersAndFiles)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir("Folder"));
    ASSERT_TRUE(QDir(home.filePath("Folder")).mkdir("Inner"));
    QFile file(home.filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto shown = [&home](AttachmentFileDialog& dialog, QListView*& list) {
        dialog.setDirectory(home.path());
        dialog.show();
        list = dialog.findChild<QListView*>("listView");
        return list && QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 5000);
    };
    const auto rowOf = [](QListView* list, const QString& name) {
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name);
        return found.isEmpty() ? QRect() : list->visualRect(found.first());
    };
    const auto open = [](AttachmentFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QPushButton* button = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    };

    {
        AttachmentFileDialog dialog;
        QListView* list = nullptr;
        ASSERT_TRUE(shown(dialog, list));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowOf(list, "Folder").center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowOf(list, "a.txt").center());
        open(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        QStringList names;
        for (const QUrl& url : dialog.chosenUrls()) {
            names << url.fileName();
        }
        names.sort();
        EXPECT_EQ(names, QStringList({"Folder", "a.txt"}));
    }
    {
        AttachmentFileDialog dialog;
        QListView* list = nullptr;
        ASSERT_TRUE(shown(dialog, list));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowOf(list, "Folder").center());
        open(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenUrls(), QList<QUrl>{QUrl::fromLocalFile(home.filePath("Folder"))});
    }
    {
        AttachmentFileDialog dialog;
        QListView* list = nullptr;
        ASSERT_TRUE(shown(dialog, list));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowOf(list, "Folder").center());
        const QPoint folder = rowOf(list, "Folder").center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, folder);
        // The double click's own events end pressed: the button goes up, as a hand lets it.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.directory().dirName() == "Folder"; }, 2000));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.chosenUrls().isEmpty());
    }
}

// The list picker of a shown sheet takes the width of its longest entry once the lists arrive, in
// both languages: the default named after its list, a list's own long title and a saved list that
// is gone, whole. The popup is pictured open.
TEST(EditorSheetsTest, TheListPickerShowsItsLongestEntryWhole)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QString suffix = language == AppLanguage::english ? "en" : "ja";
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(testing::Message() << suffix.toStdString() << (missing ? ", a list gone" : ""));
            ReminderEditorSheet::Inputs inputs = reminderInputs(language, true);
            inputs.draft.listTitle = missing ? QStringLiteral("家族の買い物リスト（週末）") : QString();
            if (!missing) {
                // The longest entry last.
                inputs.loadDestinations = [] {
                    return destinations(
                        {"リマインダー", "家族みんなで共有している週末の買い物リスト（食品）"},
                        QStringLiteral("リマインダー"));
                };
            }
            ReminderEditorSheet sheet(inputs);
            sheet.show();
            sheet.reloadDestinations();
            QCoreApplication::processEvents();
            QComboBox* box = sheet.findChild<DestinationPicker*>()->comboBox();
            ASSERT_EQ(box->count(), 3);
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.rect = box->rect();
            const int room =
                box->style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                    .width();
            for (int i = 0; i < box->count(); ++i) {
                EXPECT_GE(room, box->fontMetrics().horizontalAdvance(box->itemText(i)))
                    << box->itemText(i).toStdString();
            }
            if (!missing) {
                continue;
            }
            saveScreenshot(sheet, QStringLiteral("reminder-sheet-list-picker-%1").arg(suffix));
            box->showPopup();
            QCoreApplication::processEvents();
            QWidget* popup = box->view()->window();
            for (int i = 0; i < box->count(); ++i) {
                EXPECT_GE(box->view()->visualRect(box->model()->index(i, 0)).width(),
                          box->fontMetrics().horizontalAdvance(box->itemText(i)))
                    << "in the popup: " << box->itemText(i).toStdString();
            }
            saveScreenshot(*popup, QStringLiteral("reminder-sheet-list-popup-%1").arg(suffix));
            box->hidePopup();
        }
    }
}

TEST(EditorSheetsTest, ReminderDueCardFollowsTheSwitches)
{
    ReminderEditorSheet sheet(reminderInputs(AppLanguage::english, true));
    sheet.show();
    // The due line reads in the interface language.
    EXPECT_EQ(sheet.summaryLabel()->text(), "Fri, Mar 6 All day");
    EXPECT_TRUE(sheet.timeField()->isHidden());
    EXPECT_TRUE(sheet.alertToggle()->isHidden());
    sheet.allDayBox()->click();
    EXPECT_EQ(sheet.draft().dueDate, tokyo(6, 9, 0));
    EXPECT_FALSE(sheet.timeField()->isHidden());
    sheet.dueToggle()->click();
    EXPECT_FALSE(sheet.draft().hasDueDate);
    EXPECT_FALSE(sheet.summaryLabel()->isVisible());
}

// The title wraps and grows line by line up to four, then scrolls; it stays one paragraph, and Return
// saves the wrapped title unless an input method is still composing.
// A paste the full title refused, or cut, is told on the save bar as a notice: nothing was saved or
// done, so no check mark in the colour of a success; the next key takes it away.
TEST(EditorSheetsTest, APasteCutAtTheTitlesLimitIsANoticeNotASuccess)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        ReminderEditorSheet sheet(reminderInputs(language, true));
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        sheet.reloadDestinations();
        SheetTitleField* field = sheet.titleField();
        field->setFocus();
        field->setText(QString(SheetTitleField::kMaximumLength, QLatin1Char('t')));
        field->moveCursor(QTextCursor::End);
        SettingsSaveBar* bar = sheet.saveBar();
        const QColor success = SettingsStatusBadge::tint(SettingsStatusBadge::State::done,
                                                         ColorSchemes::fromPalette(bar->palette()));
        for (const TextPaste::Cut cut : {TextPaste::Cut::refused, TextPaste::Cut::shortened}) {
            if (cut == TextPaste::Cut::shortened) {
                for (int i = 0; i < 4; ++i) {
                    QTest::keyClick(field, Qt::Key_Backspace);
                }
                ASSERT_FALSE(bar->status());
            }
            QGuiApplication::clipboard()->setText(QStringLiteral("牛乳と卵 milk and eggs"));
            field->paste();
            const std::optional<SettingsSaveBarStatus> told = bar->status();
            ASSERT_TRUE(told);
            EXPECT_EQ(told->text, TextPaste::cutMessage(cut, language));
            EXPECT_TRUE(told->isNotice);
            EXPECT_FALSE(told->isError);
            EXPECT_NE(bar->statusLabel()->palette().color(QPalette::WindowText), success);
            QCoreApplication::processEvents();
            if (cut == TextPaste::Cut::refused) {
                saveScreenshot(sheet, QStringLiteral("reminder-sheet-nothing-pasted-%1")
                                          .arg(language == AppLanguage::english ? "en" : "ja"));
            }
        }
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_FALSE(bar->status());
    }
    QGuiApplication::clipboard()->clear();
}

// Another program's text dropped onto the title that did not come over, or came cut to the most a
// title holds, is told on the save bar, and the word stays until the user's next change: the editor's
// closing its edit block around the drop is no edit.
TEST(EditorSheetsTest, ADropOnTheTitleThatFailedOrWasCutIsToldAndStaysUntilTheNextChange)
{
    using Outcome = ClipboardTextReader::Outcome;
    const struct {
        QString before;
        ClipboardTextReader::Read read;
        TextPaste::Cut told;
        QString title;
    } cases[] = {
        {"tt", {Outcome::noAnswer, {}}, TextPaste::Cut::dropNotAnswered, "tt"},
        // The dragging program refused to hand over what it offered.
        {"tt", {Outcome::nothing, {}}, TextPaste::Cut::dropNotHandedOver, "tt"},
        // Onto a new reminder's empty title: the word shows over the title the sheet still lacks.
        {"", {Outcome::nothing, {}}, TextPaste::Cut::dropNotHandedOver, ""},
        {"tt",
         {Outcome::text, QString(6000, QLatin1Char('z'))},
         TextPaste::Cut::shortened,
         "tt" + QString(SheetTitleField::kMaximumLength - 2, QLatin1Char('z'))},
    };
    ReminderEditorSheet sheet(reminderInputs(AppLanguage::english, true));
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    sheet.reloadDestinations();
    SheetTitleField* field = sheet.titleField();
    SettingsSaveBar* bar = sheet.saveBar();
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.told));
        field->setText(each.before);
        auto reader = std::make_shared<HeldClipboardReader>(each.read);
        const ClipboardReaderSet set(reader);
        // The dragging program hands over at once.
        reader->let();
        QMimeData data;
        data.setText(QStringLiteral("dragged"));
        const QPoint at = field->viewport()->rect().bottomRight() - QPoint(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field->viewport(), &drop);
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(field->text(), each.title);
        std::optional<SettingsSaveBarStatus> told = bar->status();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->text, TextPaste::cutMessage(each.told, AppLanguage::english));
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        if (each.title.isEmpty()) {
            QTest::keyClick(field, Qt::Key_T);
        } else {
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        EXPECT_FALSE(bar->status());
    }
}

TEST(EditorSheetsTest, TitleGrowsToFourLinesAndReturnSavesIt)
{
    ReminderEditorSheet sheet(reminderInputs(AppLanguage::japanese, false));
    QSignalSpy saves(&sheet, &ReminderEditorSheet::saveRequested);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    SheetTitleField* field = sheet.titleField();
    const int oneLine = field->height();
    EXPECT_EQ(field->visibleLineCount(), 1);

    const QString words = QStringLiteral("Buy milk, bread and coffee beans at the market ");
    int previousHeight = oneLine;
    for (int lines = 2; lines <= SheetTitleField::kMaximumLines; ++lines) {
        while (field->lineCount() < lines) {
            QTest::keyClicks(field, words);
        }
        EXPECT_GT(field->height(), previousHeight) << lines;
        previousHeight = field->height();
    }
    const int fourLines = field->height();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClicks(field, words);
    }
    EXPECT_GT(field->lineCount(), SheetTitleField::kMaximumLines);
    EXPECT_EQ(field->visibleLineCount(), SheetTitleField::kMaximumLines);
    EXPECT_EQ(field->height(), fourLines);
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0);

    // No line breaks: not from Shift+Return, keypad Enter or a paste.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("eggs\nand tea"));
    field->paste();
    EXPECT_TRUE(field->text().endsWith("eggs and tea"));
    EXPECT_EQ(field->document()->blockCount(), 1);
    EXPECT_TRUE(saves.isEmpty());

    // Return confirms an open composition instead of saving.
    QInputMethodEvent preedit(QStringLiteral("ぎゅう"), {});
    QCoreApplication::sendEvent(field, &preedit);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_TRUE(sheet.isVisible());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("牛乳"));
    QCoreApplication::sendEvent(field, &commit);
    EXPECT_FALSE(field->isComposing());

    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(saves.size(), 1);
    const auto saved = saves.first().first().value<ReminderEditDraft>();
    EXPECT_TRUE(saved.title.startsWith(words));
    EXPECT_TRUE(saved.title.endsWith("eggs and tea牛乳"));
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace
