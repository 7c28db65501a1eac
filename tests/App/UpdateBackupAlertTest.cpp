/*
 * Runs the failed-backup alert as a real modal dialog in each language, saves a picture of it and
 * clicks the second button the box lists. Since run blocks until the alert is answered, the code
 * that inspects and clicks is queued beforehand and executes inside the dialog's event loop. What
 * it reads goes into locals that are compared with the request after run returns.
 */
#include "App/UpdateBackupAlert.h"
#include "Platform/Linux/QtAlertPresenter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>

namespace {

// The failed-backup alert as the user meets it, in both languages: its words, its two choices in
// order, and a picture of it.
TEST(UpdateBackupAlertTest, TheFailedBackupAlertOffersToTryAgainOrToSaveWithoutABackup)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    const QString root = QStringLiteral("/home/user/.local/share/Quorlin Update Backups");
    // The problem is made by hand, so no folder has to fail for real.
    const FileProblem reason{FileProblem::Kind::folderNotMade, root, EACCES, -1, {}};
    for (const AppLanguage language : AppLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        const AlertRequest request = updateBackupFailedAlert(language, reason);
        QStringList buttons;
        QString detail;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->adjustSize();
            box->grab().save(folder + "/update-backup-failed-" + language.rawValue() + ".png");
            detail = box->informativeText();
            for (QAbstractButton* button : box->buttons()) {
                buttons.append(button->text());
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == buttons.value(1) &&
                    box->buttonRole(button) != QMessageBox::InvalidRole) {
                    button->click();
                    return;
                }
            }
        });
        QtAlertPresenter presenter;
        // The result counts from zero, so 1 is the second entry of request.buttons.
        EXPECT_EQ(presenter.run(request), 1);
        EXPECT_EQ(request.buttons, language == AppLanguage::english
                                       ? QStringList({"Try Again", "Save Without a Backup"})
                                       : QStringList({"もう一度試す", "バックアップなしで保存する"}));
        EXPECT_TRUE(detail.contains(reason.text(language))) << detail.toStdString();
        // A dialog may arrange its buttons differently from the request, so both lists are sorted
        // here; the request's own order is checked above.
        buttons.sort();
        QStringList expected = request.buttons;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

} // namespace
