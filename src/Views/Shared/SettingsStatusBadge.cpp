/*
 * Paints a status as a rounded capsule with a symbol and a short text, both in a colour that
 * follows the state. The colour is worked out at each paint from the state and the widget's
 * palette, so no colour is stored that could go stale. Measuring and painting share the same
 * paddings and the same derived font, and have to change together or the text no longer fits its
 * capsule. The colour and symbol lookups are static, so other widgets can use them without a
 * badge.
 */
#include "Views/Shared/SettingsStatusBadge.h"

#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHorizontalPadding = 9;
constexpr int kVerticalPadding = 4;
constexpr int kIconSize = 12;
constexpr int kIconGap = 4;
} // namespace

SettingsStatusBadge::SettingsStatusBadge(const QString& text, State state, QWidget* parent)
    : QWidget(parent), m_text(text), m_state(state)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SettingsStatusBadge::State SettingsStatusBadge::inferredState(const QString& text,
                                                              std::optional<bool> configured)
{
    if (configured) {
        return *configured ? State::done : State::pending;
    }
    // The word may stand anywhere in the text, and the match is literal: a text in another wording
    // or language falls through to pending unless the caller passes `configured`.
    for (const char* word : {"許可済み", "保存済み", "設定済み"}) {
        if (text.contains(QString::fromUtf8(word))) {
            return State::done;
        }
    }
    return State::pending;
}

SettingsStatusBadge* SettingsStatusBadge::inferred(const QString& text, std::optional<bool> configured,
                                                   QWidget* parent)
{
    return new SettingsStatusBadge(text, inferredState(text, configured), parent);
}

QColor SettingsStatusBadge::tint(State state, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    switch (state) {
    case State::done:
        return dark ? QColor::fromRgbF(0.42f, 0.78f, 0.55f) : QColor::fromRgbF(0.16f, 0.51f, 0.31f);
    case State::pending:
        // Pending takes the application palette's placeholder colour, so `scheme` plays no part in
        // this case.
        return QPalette().color(QPalette::PlaceholderText);
    case State::critical:
        return dark ? QColor::fromRgbF(0.94f, 0.44f, 0.42f) : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
    }
    return {};
}

QString SettingsStatusBadge::symbol(State state)
{
    switch (state) {
    case State::done:
        return QStringLiteral("checkmark.circle.fill");
    case State::pending:
        return QStringLiteral("circle.dashed");
    case State::critical:
        return QStringLiteral("exclamationmark.triangle.fill");
    }
    return {};
}

void SettingsStatusBadge::setStatus(const QString& text, State state)
{
    m_text = text;
    m_state = state;
    setAccessibleName(text);
    // The size policy is fixed, so the layout goes by the size hint alone and must ask for it
    // again when the text changes length.
    updateGeometry();
    update();
}

QFont SettingsStatusBadge::badgeFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize SettingsStatusBadge::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    // A text 40 pixels wide in a font 14 high gives 18 + 12 + 4 + 40 = 74 by 8 + 14 = 22.
    const int width = kHorizontalPadding * 2 + kIconSize + kIconGap + metrics.horizontalAdvance(m_text);
    const int height = kVerticalPadding * 2 + std::max(kIconSize, metrics.height());
    return {width, height};
}

void SettingsStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint(m_state, ColorSchemes::fromPalette(palette()));
    QColor fill = color;
    // Only the copy is made faint; the symbol and text below still use the full colour.
    fill.setAlphaF(0.13f);
    QPainterPath capsule;
    // A radius of half the height turns both ends into half circles.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, fill);
    const QRect iconRect(kHorizontalPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
    SymbolIcons::tinted(symbol(m_state), color).paint(&painter, iconRect);
    painter.setPen(color);
    painter.setFont(badgeFont());
    // At the hinted width of 74 the text starts at 9 + 12 + 4 = 25 and stops 9 before the right
    // edge, which leaves exactly the 40 measured.
    const QRect textRect =
        rect().adjusted(kHorizontalPadding + kIconSize + kIconGap, 0, -kHorizontalPadding, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void SettingsStatusBadge::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
