#pragma once

#include <QProxyStyle>

// The toolkit's style with the program's focus ring where the style would show the keyboard's
// place faintly or not at all: tool buttons, flat buttons, check boxes, radio buttons and text
// fields draw the ring (the style's own is a pale box, about 1.7:1 against the window, or nothing
// on a flat button). Focus taken by a click shows no ring on a button, as everywhere in the
// program. While FocusRing::PaintedWithoutFocus lives, the style draws every control unfocused.
// Where the style's ring cannot be drawn whole (a button with a style sheet of its own, which never
// asks the style for its ring; a check box without a label, whose box fills it), the program's ring is
// drawn around the control instead (FocusRing::installOn).
class QuorlinFocusStyle : public QProxyStyle {
public:
    QuorlinFocusStyle();

    void polish(QWidget* widget) override;
    // The application's palette, with dim texts kept readable (ColorSchemes::keepDimTextReadable).
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
