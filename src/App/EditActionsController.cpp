/*
 * Builds a menu of edit actions in the interface language, adds them to the top-level windows, and
 * passes each triggered action to the widget that has the focus at that moment. The constructor
 * only connects to the language setting, so no action exists until install() first runs. Each
 * later run replaces the whole set.
 */
#include "App/EditActionsController.h"

#include "App/StatusMenuLayout.h"
#include "Models/AppSettings.h"
#include "Views/Shared/TextPaste.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

EditActionsController::EditActionsController(AppSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &EditActionsController::install);
}

// Defined here, where QMenu is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
EditActionsController::~EditActionsController() = default;

void EditActionsController::install()
{
    const AppLanguage language = m_settings.appLanguage();
    TextPaste::setLanguage(language);
    auto menu = std::make_unique<QMenu>(StatusMenuLayout::editMenuTitle(language));
    for (const EditMenuEntry& entry : StatusMenuLayout::editEntries(language)) {
        if (entry.action == EditMenuEntry::Action::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.keyEquivalent.toUpper()));
        static const char* const editSlots[] = {"undo", "cut", "copy", "paste", "selectAll"};
        // The enumerator's value is the index, so the names must stand in the order of
        // EditMenuEntry::Action: value 2 picks "copy". Separators have already been skipped above.
        const char* slot = editSlots[int(entry.action)];
        const bool pastes = entry.action == EditMenuEntry::Action::paste;
        connect(action, &QAction::triggered, this, [slot, pastes] {
            QWidget* focused = QApplication::focusWidget();
            if (!focused) {
                return;
            }
            // Shaped for the field, in one undo step, as the paste keys do.
            if (pastes && TextPaste::paste(*focused)) {
                return;
            }
            // Line edits, text edits and plain text edits all have these slots.
            QMetaObject::invokeMethod(focused, slot);
        });
    }
    m_menu = std::move(menu); // the old actions leave their windows with their menu
    // Windows created later get these actions only at the next install(). Menus are top-level
    // widgets too, and would show the edit entries as their own.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMenu*>(window)) {
            window->addActions(m_menu->actions());
        }
    }
}
