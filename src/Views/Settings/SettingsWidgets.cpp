/*
 * Builds the small pieces that settings pages are put together from: titled boxes, small captions,
 * lines, check boxes and alerts. Each widget is made under the parent passed in. Both kinds of
 * alert get their text from one shared function and open through WindowModalBox, so an answer
 * comes back through a callback, not a return value.
 */
#include "Views/Settings/SettingsWidgets.h"

#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/WindowModalBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace SettingsWidgets {

// `content` is overwritten with the inner layout, where the caller then adds its rows.
QWidget* groupBox(const QString& title, int spacing, QVBoxLayout*& content, QWidget* parent)
{
    auto* box = new QuorlinGroupBox(title, parent);
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(box);
    // Set on the inner widget, so the rows inherit it and the box keeps its own font.
    inner->setFont(QuorlinGroupBox::contentFont());
    content = new QVBoxLayout(inner);
    content->setContentsMargins(8, 8, 8, 8);
    content->setSpacing(spacing);
    outer->addWidget(inner);
    return box;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.88);
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QCheckBox* toggle(const QString& text, bool checked, std::function<void(bool)> onToggle, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setChecked(checked);
    // Connected after the first setChecked, so building the box does not call `onToggle`; a later
    // change made from code does.
    QObject::connect(box, &QCheckBox::toggled, box,
                     [onToggle = std::move(onToggle)](bool on) { onToggle(on); });
    return box;
}

void selectData(QComboBox* box, const QVariant& value)
{
    // Showing a stored value must not run the handlers meant for the user's choice. A value not in
    // the list gives index -1, which clears the selection.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(value));
}

QMessageBox* ask(QWidget* parent, const QString& title, const QString& message, const QString& action,
                 const QString& cancel, bool destructive, std::function<void()> confirmed)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    setTitleAndMessage(*box, title, message);
    QPushButton* act =
        box->addButton(action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton* dismiss = box->addButton(cancel, QMessageBox::RejectRole);
    box->setDefaultButton(act);
    box->setEscapeButton(dismiss);
    WindowModalBox::open(box, parent, [box, act, confirmed = std::move(confirmed)](int) {
        // Cancel and Escape both end here too, so only a click on the action button confirms.
        if (box->clickedButton() == act && confirmed) {
            confirmed();
        }
    });
    return box;
}

QMessageBox* tell(QWidget* parent, const QString& title, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, parent);
    setTitleAndMessage(*box, title, message);
    WindowModalBox::open(box, parent);
    return box;
}

void setTitleAndMessage(QMessageBox& box, const QString& title, const QString& message)
{
    // The title heads the alert itself, as in the program's other alerts: many window managers
    // show a dialog's own title small, or not at all.
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    // Must come before the lookup below, as Qt makes that label only for a text that is not empty.
    box.setInformativeText(message);
    // The box wraps at the title's width otherwise, a few words to a line under a short title.
    if (auto* detail = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        // A message 200 pixels wide gets 208; from 372 on, the width stays at 380.
        detail->setMinimumWidth(std::min(detail->fontMetrics().horizontalAdvance(message) + 8, 380));
    }
}

} // namespace SettingsWidgets
