#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// Small builders the settings pages share, so that every page has the same group boxes, captions
// and toggles.
class QMessageBox;

namespace SettingsWidgets {

// A titled group box; its content column (padded 8, `spacing` apart) is returned through `content`.
QWidget* groupBox(const QString& title, int spacing, QVBoxLayout*& content, QWidget* parent = nullptr);
// A secondary-colour caption that wraps and is never cut.
QLabel* caption(const QString& text, QWidget* parent = nullptr);
QFrame* divider(QWidget* parent = nullptr);
// A check box showing `checked`, calling `onToggle` with the user's new value.
QCheckBox* toggle(const QString& text, bool checked, std::function<void(bool)> onToggle,
                  QWidget* parent = nullptr);
// A pop-up whose items carry `int` or `QString` data; the stored value selects the item with that data,
// or none when no item has it.
void selectData(QComboBox* box, const QVariant& value);

// A warning, a box of `parent`'s window, that asks before an action: `confirmed` runs once the user
// chose `action` (the default button; Escape picks `cancel`), never when `parent` is gone by then.
// A `destructive` action is marked as one. Returns the open box.
QMessageBox* ask(QWidget* parent, const QString& title, const QString& message, const QString& action,
                 const QString& cancel, bool destructive, std::function<void()> confirmed);
// A warning with one OK button, a box of `parent`'s window. Returns the open box.
QMessageBox* tell(QWidget* parent, const QString& title, const QString& message);
// Puts `title` at the head of a warning and `message` under it, the message's lines as wide as an
// alert's usual measure rather than the title's.
void setTitleAndMessage(QMessageBox& box, const QString& title, const QString& message);

} // namespace SettingsWidgets
