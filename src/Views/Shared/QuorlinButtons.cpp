/*
 * Draws the program's capsule buttons and titled group box directly with a painter rather than
 * through the widget style. Each button's paint event picks its colours and opacity from the
 * palette and its enabled and pressed states, then hands a fill callback to one shared routine,
 * which paints the fill, the focus ring and the label in that order. The size hints use the same
 * symbol size and gap as the painting, so measure and drawing move together. The colour scheme is
 * worked out again at each paint, so a palette change shows at the next one.
 */
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/FocusRing.h"

#include "Views/Shared/CappedLines.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// A capsule 200 pixels wide is drawn 197 wide while held down, 1.5 less at each end.
constexpr qreal kPressedScale = 0.985;
constexpr int kSymbolSize = 13;
constexpr int kSymbolGap = 6;

// The padding counts on both sides: a label 60 wide with padding 16 and a symbol asks for 60 + 19
// + 32 = 111. The height never falls below 38, so a font 17 high still gives 38, while one 30 high
// gives 42.
QSize capsuleSize(const QPushButton& button, int padding, bool hasSymbol = false)
{
    QFont font = button.font();
    const QFontMetrics metrics(font);
    const int symbol = hasSymbol ? kSymbolSize + kSymbolGap : 0;
    return {metrics.horizontalAdvance(button.text()) + symbol + 2 * padding,
            std::max(38, metrics.height() + 12)};
}

// Paints a capsule with a label (after an optional symbol), scaled while pressed.
template <typename Fill>
void paintCapsule(QPushButton& button, const QColor& labelColor, QFont::Weight weight, Fill fill,
                  const QString& symbol = QString(), bool filled = false)
{
    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Moving the origin to the centre and back makes the shrinking happen about the middle;
    // scaling alone would pull the capsule towards the top left corner. The ring and the label are
    // drawn under the same transform and shrink with it.
    if (button.isDown() && button.isEnabled()) {
        painter.translate(bounds.center());
        painter.scale(kPressedScale, kPressedScale);
        painter.translate(-bounds.center());
    }
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    // The callback shares this painter with the ring and label below, so it must put back what it
    // changes, such as the opacity.
    fill(painter, capsule, bounds);
    // Focus taken by Tab shows; focus taken by a click does not.
    if (FocusRing::showsFocus(&button) && button.window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        const ColorScheme scheme = ColorSchemes::fromPalette(button.palette());
        if (filled) {
            QuorlinVisualTheme::paintFocusRingOnFill(painter, bounds, bounds.height() / 2, scheme,
                                                     labelColor);
        } else {
            QuorlinVisualTheme::paintFocusRing(painter, bounds, bounds.height() / 2, scheme);
        }
    }
    QFont font = button.font();
    font.setWeight(weight);
    painter.setFont(font);
    painter.setPen(labelColor);
    if (symbol.isEmpty()) {
        const QString text = CappedLines::line(button.text(), font, int(bounds.width()) - 8);
        painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    // Symbol and label are centred together as one group.
    const QFontMetrics metrics(font);
    // Without a label the gap is dropped, so a symbol on its own sits in the middle and not 3
    // pixels to the left.
    const int symbolWidth = kSymbolSize + (button.text().isEmpty() ? 0 : kSymbolGap);
    const QString text =
        CappedLines::line(button.text(), font, std::max(0, int(bounds.width()) - 8 - symbolWidth));
    // In a button 120 wide the centre is at 60; with a label 40 wide the group is 19 + 40 = 59, so
    // it starts at 30.5, the symbol is rounded to 31 and the label begins at 49.5.
    const qreal groupWidth = symbolWidth + metrics.horizontalAdvance(text);
    const qreal left = bounds.center().x() - groupWidth / 2;
    // On whole pixels at its own size: a rectangle widened to cover a fractional one would draw it
    // a pixel larger, and blurred.
    const QRect symbolRect(qRound(left), qRound(bounds.center().y() - kSymbolSize / 2.0), kSymbolSize,
                           kSymbolSize);
    SymbolIcons::tinted(symbol, labelColor).paint(&painter, symbolRect);
    painter.drawText(
        QRectF(left + symbolWidth, bounds.top(), bounds.right() - left - symbolWidth, bounds.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

QuorlinPrimaryButton::QuorlinPrimaryButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // QuorlinFocusStyle reads this property and leaves the ring to paintCapsule; otherwise a
    // button with a style sheet of its own would get a second ring around it.
    setProperty("quorlinOwnFocusRing", true);
}

QSize QuorlinPrimaryButton::sizeHint() const
{
    return capsuleSize(*this, 18);
}

void QuorlinPrimaryButton::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    // Disabled is tested first, so it wins over pressed. The value fades the gradient alone: the
    // callback returns to full opacity before the ring and label are painted.
    const qreal opacity = !isEnabled() ? 0.34 : (isDown() ? 0.78 : 1.0);
    paintCapsule(
        *this, QuorlinVisualTheme::primaryButtonLabel(scheme), QFont::DemiBold,
        [&](QPainter& painter, const QPainterPath& capsule, const QRectF& bounds) {
            painter.setOpacity(opacity);
            painter.fillPath(capsule, QuorlinVisualTheme::primaryActionGradient(scheme, bounds));
            painter.setOpacity(1.0);
        },
        QString(), true);
}

QuorlinSecondaryButton::QuorlinSecondaryButton(const QString& text, bool isDestructive, QWidget* parent)
    : QPushButton(text, parent), m_destructive(isDestructive)
{
    setCursor(Qt::PointingHandCursor);
    setProperty("quorlinOwnFocusRing", true);
}

QSize QuorlinSecondaryButton::sizeHint() const
{
    return capsuleSize(*this, 16, !m_symbol.isEmpty());
}

void QuorlinSecondaryButton::setSymbol(const QString& symbolName)
{
    if (symbolName == m_symbol) {
        return;
    }
    m_symbol = symbolName;
    // Going from no symbol to one widens the size hint by 19, so the layout has to ask again; the
    // repaint covers a swap of one symbol for another, where the size stays the same.
    updateGeometry();
    update();
}

void QuorlinSecondaryButton::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QColor label =
        m_destructive ? QuorlinVisualTheme::destructiveLabel(scheme) : palette().color(QPalette::WindowText);
    // The fading sits in the colour itself, because the callback below resets the painter's
    // opacity; the symbol is tinted with this same colour.
    label.setAlphaF(isEnabled() ? 1.0f : 0.42f);
    const qreal fillOpacity = !isEnabled() ? 0.42 : (isDown() ? 0.62 : 1.0);
    paintCapsule(
        *this, label, QFont::Medium,
        [&](QPainter& painter, const QPainterPath& capsule, const QRectF&) {
            painter.setOpacity(fillOpacity);
            painter.fillPath(capsule, QuorlinVisualTheme::secondaryButtonFill(scheme));
            painter.setOpacity(1.0);
        },
        m_symbol);
}

QuorlinGroupBox::QuorlinGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setFlat(true);
    // The top margin is measured in this same font, so it follows the title's height: a title 20
    // high puts the content at 16 + 20 + 12 = 48.
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    setFont(titleFont);
    // Padding 16 all round; the content starts 12 below the title.
    setContentsMargins(16, 16 + QFontMetrics(titleFont).height() + 12, 16, 16);
}

QFont QuorlinGroupBox::contentFont()
{
    // The weight is set on its own: the application's font as it is resolves nothing, and a widget
    // given it would still take the box's weight.
    QFont plain = QApplication::font();
    plain.setWeight(QFont::Normal);
    return plain;
}

// The base class's painting is not called, so the style adds no frame or title of its own. The
// background goes first, since it would cover a title drawn before it.
void QuorlinGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QuorlinVisualTheme::paintGroupBox(painter, QRectF(rect()), scheme);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // A Japanese title, drawn partly in a taller fallback font, spills into the padding rather than
    // being cut at the Latin line's height.
    painter.drawText(QRectF(16, 12, width() - 32, fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, title());
}
