#pragma once

#include <QProxyStyle>

// The toolkit's style with the program's focus ring where the style would show the keyboard's
// place faintly or not at all: tool buttons, flat buttons, check boxes, radio buttons and text
// fields draw the ring (the style's own is a pale box, about 1.7:1 against the window, or nothing
// on a flat button). Focus taken by a click shows no ring on a button, as everywhere in the
// program. While FocusRing::PaintedWithoutFocus lives, the style draws every control unfocused.
class QuorlinFocusStyle : public QProxyStyle {
public:
    QuorlinFocusStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
