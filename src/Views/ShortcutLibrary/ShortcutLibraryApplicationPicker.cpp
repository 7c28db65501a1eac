/*
 * Builds a dialog with a search field over a list of applications and hands the chosen one to a
 * callback. Each list item carries the place of its application in `applications`; the search only
 * hides items, so those places stay right whatever is typed.
 */
#include "Views/ShortcutLibrary/ShortcutLibraryApplicationPicker.h"

#include "Views/Shared/WindowModalBox.h"
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ShortcutLibraryApplicationPicker {

void pick(QWidget* parent, const QList<IndexedApplication>& applications, AppLanguage language,
          std::function<void(const IndexedApplication&)> picked)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(libraryText(LibraryText::pickerTitle, language));
    dialog->resize(420, 480);
    auto* column = new QVBoxLayout(dialog);
    auto* search = new QLineEdit;
    search->setPlaceholderText(libraryText(LibraryText::pickerSearch, language));
    auto* list = new QListWidget;
    for (qsizetype i = 0; i < applications.size(); ++i) {
        auto* item = new QListWidgetItem(applications[i].name, list);
        item->setData(Qt::UserRole, int(i));
        item->setToolTip(applications[i].url.toLocalFile());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(libraryText(LibraryText::chooseApplication, language));
    buttons->button(QDialogButtonBox::Cancel)->setText(libraryText(LibraryText::cancel, language));
    column->addWidget(search);
    column->addWidget(list, 1);
    column->addWidget(buttons);
    QObject::connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
        for (int i = 0; i < list->count(); ++i) {
            // An empty search is contained in every name, so clearing the field shows all the
            // items again.
            list->item(i)->setHidden(!list->item(i)->text().contains(text.trimmed(), Qt::CaseInsensitive));
        }
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The callback keeps its own copy of the applications, because pick returns before the user
    // answers.
    WindowModalBox::open(dialog, parent, [list, applications, picked = std::move(picked)](int result) {
        // Hiding an item does not unselect it, so a current item that the search has filtered out
        // counts as no choice.
        if (result != QDialog::Accepted || !list->currentItem() || list->currentItem()->isHidden()) {
            return;
        }
        picked(applications.value(list->currentItem()->data(Qt::UserRole).toInt()));
    });
}

} // namespace ShortcutLibraryApplicationPicker
