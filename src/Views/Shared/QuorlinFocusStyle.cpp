#include "Views/Shared/QuorlinFocusStyle.h"

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// A copy of `option` as the control looks without the keyboard, or the option itself. The copy is
// held through its base, which has no virtual destructor: a shared pointer made for the copy's own
// type deletes it as that type.
const QStyleOption* quorlinFocusStylePlain(const QStyleOption* option, std::shared_ptr<QStyleOption>& copy)
{
    if (!option || !FocusRing::PaintedWithoutFocus::active() || !(option->state & QStyle::State_HasFocus)) {
        return option;
    }
    // Every option type has its own copy constructor; the common ones are copied whole.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        copy = std::make_shared<QStyleOptionButton>(*button);
    } else if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        copy = std::make_shared<QStyleOptionToolButton>(*tool);
    } else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        copy = std::make_shared<QStyleOptionFrame>(*frame);
    } else if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        copy = std::make_shared<QStyleOptionComboBox>(*combo);
    } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
        copy = std::make_shared<QStyleOptionSpinBox>(*spin);
    } else if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        copy = std::make_shared<QStyleOptionSlider>(*slider);
    } else if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
        copy = std::make_shared<QStyleOptionFocusRect>(*focus);
    } else {
        return option;
    }
    copy->state &= ~QStyle::State_HasFocus;
    return copy.get();
}

// Whether the ring goes around `widget` when it has the keyboard, and where.
bool quorlinFocusStyleRings(const QWidget* widget)
{
    if (!widget || widget->property("quorlinOwnFocusRing").toBool() || FocusRing::ringedAround(widget)) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

void quorlinFocusStylePaintRing(QPainter* painter, const QRectF& rect, const QWidget* widget)
{
    const qreal radius = std::min<qreal>(7, rect.height() / 2);
    QuorlinVisualTheme::paintFocusRing(*painter, rect, radius, ColorSchemes::fromPalette(widget->palette()));
}

} // namespace

QuorlinFocusStyle::QuorlinFocusStyle() : QProxyStyle() {}

void QuorlinFocusStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->focusPolicy() == Qt::NoFocus || button->property("quorlinOwnFocusRing").toBool()) {
        return;
    }
    // A button with a style sheet of its own is drawn by the sheet's rules, which never ask this
    // style for its ring. (One inside a pane with a style sheet for the pane alone is drawn here.)
    const bool styleSheet = !widget->styleSheet().isEmpty();
    const bool bareBox =
        (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) && button->text().isEmpty();
    if (styleSheet || bareBox) {
        FocusRing::installOn(widget);
    }
}

void QuorlinFocusStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    ColorSchemes::keepDimTextReadable(palette);
    ColorSchemes::keepLinksReadable(palette);
}

void QuorlinFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && quorlinFocusStyleRings(widget)) {
        // Drawn once, around the whole control, by the control's own drawing below.
        return;
    }
    std::shared_ptr<QStyleOption> copy;
    QProxyStyle::drawPrimitive(element, quorlinFocusStylePlain(option, copy), painter, widget);
    // A text field's frame: the style's focus line is faint against the field's own border.
    if (element == PE_PanelLineEdit && option && (option->state & State_HasFocus) &&
        !FocusRing::PaintedWithoutFocus::active() && quorlinFocusStyleRings(widget) &&
        qobject_cast<const QLineEdit*>(widget)) {
        quorlinFocusStylePaintRing(painter, QRectF(option->rect), widget);
    }
}

void QuorlinFocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    std::shared_ptr<QStyleOption> copy;
    const QStyleOption* drawn = quorlinFocusStylePlain(option, copy);
    QProxyStyle::drawControl(element, drawn, painter, widget);
    const bool whole = element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton;
    if (whole && drawn->state & State_HasFocus && drawn->state & State_KeyboardFocusChange &&
        quorlinFocusStyleRings(widget)) {
        QRectF ring = QRectF(drawn->rect);
        if (element != CE_PushButton) {
            // Around the box and its label, not across the whole row the control may span.
            const QRect label = subElementRect(
                element == CE_CheckBox ? SE_CheckBoxFocusRect : SE_RadioButtonFocusRect, drawn, widget);
            const QRect box = subElementRect(
                element == CE_CheckBox ? SE_CheckBoxIndicator : SE_RadioButtonIndicator, drawn, widget);
            ring = QRectF((label | box).adjusted(-3, -3, 3, 3) & drawn->rect);
        }
        quorlinFocusStylePaintRing(painter, ring, widget);
    }
}

void QuorlinFocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const
{
    std::shared_ptr<QStyleOption> copy;
    const auto* drawn = static_cast<const QStyleOptionComplex*>(quorlinFocusStylePlain(option, copy));
    QProxyStyle::drawComplexControl(control, drawn, painter, widget);
    const bool ringed = control == CC_ToolButton || control == CC_ComboBox || control == CC_SpinBox;
    if (ringed && drawn->state & State_HasFocus &&
        (control != CC_ToolButton || drawn->state & State_KeyboardFocusChange) &&
        quorlinFocusStyleRings(widget)) {
        quorlinFocusStylePaintRing(painter, QRectF(drawn->rect), widget);
    }
}
