#include "Views/Shared/DrawnLayout.h"

#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SidewaysScrollArea.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>

namespace {

// A pixel of rounding is no cut.
constexpr int kDrawnSlack = 1;

QString drawnName(const QWidget* widget)
{
    QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!text.isEmpty()) {
        name += QStringLiteral(" \"%1\"").arg(text.size() > 40 ? text.left(39) + QChar(0x2026) : text);
    }
    return name;
}

QString drawnPath(const QWidget* widget, const QWidget* root)
{
    QStringList names;
    for (const QWidget* at = widget; at && at != root; at = at->parentWidget()) {
        // Qt's own inner parts name nothing a reader would look for.
        if (at == widget || !at->objectName().isEmpty()) {
            names.prepend(drawnName(at));
        }
    }
    return names.join(QStringLiteral(" > "));
}

QString drawnRect(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The scroll area whose visible part `parent` is, if it is one.
const QAbstractScrollArea* drawnViewportOwner(const QWidget* parent)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent ? area : nullptr;
}

// Where the control lies against what holds it: whole inside, or in a pane that scrolls to it.
std::optional<QString> drawnPlaceFault(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    const QRect place = widget->geometry();
    if (const QAbstractScrollArea* area = drawnViewportOwner(parent)) {
        // Content larger than the pane is fine where a scroll bar (or the wheel, for the sideways
        // rows) brings the rest into view.
        const bool sideways = qobject_cast<const SidewaysScrollArea*>(area) != nullptr;
        if (place.width() > parent->width() + kDrawnSlack && !sideways &&
            !area->horizontalScrollBar()->isVisible()) {
            return QStringLiteral("%1 wide in a pane %2 wide that does not scroll across")
                .arg(place.width())
                .arg(parent->width());
        }
        if (place.height() > parent->height() + kDrawnSlack && !area->verticalScrollBar()->isVisible()) {
            return QStringLiteral("%1 tall in a pane %2 tall that does not scroll down")
                .arg(place.height())
                .arg(parent->height());
        }
        return std::nullopt;
    }
    if (!parent->rect().adjusted(-kDrawnSlack, -kDrawnSlack, kDrawnSlack, kDrawnSlack).contains(place)) {
        return QStringLiteral("at %1, outside %2 of %3")
            .arg(drawnRect(place), drawnRect(parent->rect()), drawnName(parent));
    }
    return std::nullopt;
}

// Whether the control's own text is shown whole.
std::optional<QString> drawnTextFault(const QWidget* widget)
{
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        // Cut on purpose: the whole text is its tooltip.
        if (elided->isElided() && elided->toolTip().isEmpty()) {
            return QStringLiteral("cut with no tooltip");
        }
        return std::nullopt;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty()) {
            return std::nullopt;
        }
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + kDrawnSlack) {
                return QStringLiteral("wraps to %1 tall at %2 wide but is %3 tall")
                    .arg(needed)
                    .arg(label->width())
                    .arg(label->height());
            }
            return std::nullopt;
        }
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width() + kDrawnSlack ||
            needed.height() > label->height() + kDrawnSlack) {
            return QStringLiteral("needs %1x%2 but is %3x%4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(label->width())
                .arg(label->height());
        }
        return std::nullopt;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) {
            return std::nullopt;
        }
        const QSize needed = button->minimumSizeHint();
        if (needed.width() > button->width() + kDrawnSlack) {
            return QStringLiteral("needs %1 wide but is %2").arg(needed.width()).arg(button->width());
        }
    }
    return std::nullopt;
}

} // namespace

namespace DrawnLayout {

QList<Fault> faults(const QWidget* root)
{
    QList<Fault> found;
    // A window not shown draws nothing: judging it would pass whatever it holds.
    if (!root) {
        return {{QString(), QStringLiteral("no window to judge")}};
    }
    if (!root->isVisible()) {
        return {{drawnName(root), QStringLiteral("not shown, so nothing of it can be judged")}};
    }
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        // Windows of their own (menus, sheets, tooltips) are judged on their own.
        if (!widget->isVisible() || widget->window() != root->window() || widget->isWindow()) {
            continue;
        }
        for (const auto& fault : {drawnPlaceFault(widget), drawnTextFault(widget)}) {
            if (fault) {
                found.append({drawnPath(widget, root), *fault});
            }
        }
    }
    return found;
}

QString describe(const Fault& fault)
{
    return fault.control + QStringLiteral(": ") + fault.reason;
}

} // namespace DrawnLayout
