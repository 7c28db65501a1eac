// Another program's drop is answered at once and its data comes later: a place closed or freed while
// it is awaited (its page switched away by the sidebar, its sheet cancelled or closed) takes nothing
// of it, and nothing runs in what is gone.
#include "Models/AppSettings.h"
#include "Services/WebsiteStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/HeldClipboardReader.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Scheduling/ReminderEditorSheet.h"
#include "Views/Scheduling/SchedulingText.h"
#include "Views/Scheduling/SheetTitleField.h"
#include "Views/Settings/SettingsContext.h"
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Drops `data` from another program (the toolkit knows no source) onto `target` at its middle, as the
// window system hands a drop over; true when the drop was answered as taken.
bool dropFromAnotherProgram(QWidget& target, QMimeData& data)
{
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

QPushButton* buttonReading(const QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

struct DropAwaitedTest : ::testing::Test {
    // The place is closed by the user's click while the dragging program has not answered yet;
    // it answers after that. What the test sees happens in that order whether the drop's handler
    // returns at once or waits.
    void closeWhileAwaited(QWidget& target, QMimeData& data, const std::function<void()>& close)
    {
        bool answered = false;
        QTimer::singleShot(30, [&, close] {
            close();
            QTimer::singleShot(30, [&] {
                reader->let();
                answered = true;
            });
        });
        EXPECT_TRUE(dropFromAnotherProgram(target, data));
        ASSERT_TRUE(eventually([&] { return answered; }));
        // The answer's turn, and any late delivery after it.
        ASSERT_TRUE(afterTimersDueWithin(100));
    }

    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    QTemporaryDir folder;
    std::shared_ptr<HeldClipboardReader> reader;
};

} // namespace

// A multi-line field on a settings page: the sidebar's click on another page frees the page at once.
TEST_F(DropAwaitedTest, AFieldWhosePageIsSwitchedAwayIsFreedAndTakesNothing)
{
    reader = std::make_shared<HeldClipboardReader>(QStringLiteral("dragged"));
    const ClipboardReaderSet set(reader);
    SettingsPageRegistry registry;
    registry.add(SettingsPage::files, [](SettingsContext&, SettingsPageHost&) -> QWidget* {
        auto* page = new QWidget;
        auto* field = new SafePasteTextEdit(page);
        field->setObjectName(QStringLiteral("test-drop-field"));
        (new QVBoxLayout(page))->addWidget(field);
        return page;
    });
    SettingsContext context(settings);
    SettingsView view(context, registry);
    view.resize(900, 600);
    view.selectPage(SettingsPage::files);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QPointer<SafePasteTextEdit> field = view.findChild<SafePasteTextEdit*>(QStringLiteral("test-drop-field"));
    ASSERT_TRUE(field);
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    SettingsSidebarRow* other = view.sidebar()->row(SettingsPage::applications);
    closeWhileAwaited(*field->viewport(), data,
                      [other] { QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center()); });
    EXPECT_EQ(view.selectedPage(), SettingsPage::applications);
    EXPECT_TRUE(field.isNull());
}

// A reminder's title: its sheet, cancelled, is deleted once its window has closed, as the panel's
// sheets are.
TEST_F(DropAwaitedTest, ATitleWhoseSheetIsCancelledTakesNothing)
{
    reader = std::make_shared<HeldClipboardReader>(QStringLiteral("dragged"));
    const ClipboardReaderSet set(reader);
    QPointer<ReminderEditorSheet> sheet = new ReminderEditorSheet(
        {{}, 540, AppLanguage::japanese, [] { return SchedulingDestinationList{}; }, {}, {}});
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QPointer<SheetTitleField> title = sheet->titleField();
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    QPushButton* cancel =
        buttonReading(*sheet, schedulingText(SchedulingText::cancel, AppLanguage::japanese));
    ASSERT_TRUE(cancel);
    closeWhileAwaited(*title->viewport(), data, [cancel] { cancel->click(); });
    EXPECT_TRUE(eventually([&] { return sheet.isNull(); }));
}

// The icon rules sheet's tile: a picture file dropped there is let go once the sheet is closed (and
// freed, as a sheet opened without a loop of its own is), and opens no crop sheet.
TEST_F(DropAwaitedTest, TheIconRulesSheetClosedWhileAFileIsAwaitedOpensNoCropSheet)
{
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("icon.png"));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    reader = std::make_shared<HeldClipboardReader>(QUrl::fromLocalFile(picture).toString());
    const ClipboardReaderSet set(reader);
    WebsiteStore store(QDir(folder.path()).filePath(QStringLiteral("websites.json")));
    QPointer<WebsiteIconRulesSheet> sheet = new WebsiteIconRulesSheet(store, AppLanguage::japanese);
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QAbstractButton* tile = nullptr;
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
        tile = button->acceptDrops() ? button : tile;
    }
    ASSERT_TRUE(tile);
    int cropSheets = 0;
    QTimer cropCloser;
    QObject::connect(&cropCloser, &QTimer::timeout, [&cropSheets] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* crop = qobject_cast<WebsiteIconCropSheet*>(window); crop && crop->isVisible()) {
                ++cropSheets;
                crop->reject();
            }
        }
    });
    cropCloser.start(5);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    QPushButton* close = buttonReading(*sheet, QStringLiteral("閉じる"));
    ASSERT_TRUE(close);
    closeWhileAwaited(*tile, data, [close] { close->click(); });
    EXPECT_TRUE(eventually([&] { return sheet.isNull(); }));
    EXPECT_EQ(cropSheets, 0);
}
