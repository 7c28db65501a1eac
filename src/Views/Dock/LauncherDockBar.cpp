/*
 * Turns the dock's items into a scrolling row of fixed-size buttons and sends clicks back to the
 * dock by position. The bar keeps no list of its own: a dock change or a new language throws the
 * row away and builds it again from the dock. A button's position sets its shortcut label, help
 * text and object name, so these stay right only because the row is never patched in place.
 */
#include "Views/Dock/LauncherDockBar.h"

#include "Core/DockPolicy.h"
#include "Services/Dock/LauncherDock.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/CappedLines.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

LauncherDockButton::LauncherDockButton(const UsageItemInfo& item, int index, AppLanguage language,
                                       QWidget* parent)
    : QAbstractButton(parent), m_item(item), m_index(index)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(46, 46);
    setAttribute(Qt::WA_Hover);
    // Resolved once per button, so painting never looks the picture up; a symbol keeps this tint
    // until the next rebuild.
    m_picture = UsageItemIconView::iconFor(
        item.icon, LauncherStyle::secondaryText(ColorSchemes::fromPalette(palette())));
    const QString help = helpText(item.title, index, language);
    setToolTip(help);
    setAccessibleName(help);
    setObjectName(QStringLiteral("launcher-dock-%1").arg(index));
}

QString LauncherDockButton::helpText(const QString& title, int index, AppLanguage language)
{
    // Positions count from zero: 0 is announced as 1 and 8 as 9, while 9 and above get the bare
    // title.
    if (index < 0 || index > 8) {
        return title;
    }
    return dockText(DockText::dockButtonHelp, language, {title, QString::number(index + 1)});
}

QString LauncherDockButton::shortcutText() const
{
    // A position without a label gives one space; the icon does not shift, since paintEvent
    // measures the font, not this text.
    return DockPolicy::shortcutLabel(m_index).value_or(QStringLiteral(" "));
}

void LauncherDockButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    if (m_hovered) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, scheme == ColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.075f)
                                                            : QColor::fromRgbF(0, 0, 0, 0.045f));
    }
    const QFont font = LauncherLayout::systemFont(9, QFont::Medium);
    const int labelHeight = CappedLines::drawnHeight(font);
    // Centres icon, gap and label as one block: with a label 12 high, (46 - 28 - 2 - 12) / 2 puts
    // the icon at 2 and the label at 32.
    const int top = (height() - 28 - 2 - labelHeight) / 2;
    m_picture.paint(&painter, QRect((width() - 28) / 2, top, 28, 28));
    QColor tertiary = LauncherStyle::secondaryText(scheme);
    // Multiplied, not set, so a colour that is already translucent at 0.5 becomes 0.35.
    tertiary.setAlphaF(tertiary.alphaF() * 0.7f);
    painter.setPen(tertiary);
    painter.setFont(font);
    painter.drawText(QRect(0, top + 30, width(), labelHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, shortcutText());
}

void LauncherDockButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LauncherDockButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

LauncherDockBar::LauncherDockBar(LauncherDock& dock, AppLanguage language, QWidget* parent)
    : SidewaysScrollArea(parent), m_dock(dock), m_language(language)
{
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(dockText(DockText::dockBar, language));
    connect(&dock, &LauncherDock::dockItemsChanged, this, &LauncherDockBar::rebuild);
    // Nobody outside can be connected to itemsChanged yet, so a creator learns the starting state
    // from hasItems().
    rebuild();
}

bool LauncherDockBar::hasItems() const
{
    return !m_dock.dockItems().isEmpty();
}

bool LauncherDockBar::openShortcut(int index)
{
    return m_dock.openDockItem(index);
}

void LauncherDockBar::setLanguage(AppLanguage language)
{
    if (language != m_language) {
        // Stored before rebuild(), which passes it to the new buttons; their help texts are fixed
        // at construction.
        m_language = language;
        setAccessibleName(dockText(DockText::dockBar, language));
        rebuild();
    }
}

void LauncherDockBar::rebuild()
{
    // A small row (at most 20 buttons) is rebuilt whole when the dock changes.
    m_buttons.clear();
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(4);
    const QList<UsageItemInfo>& items = m_dock.dockItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new LauncherDockButton(items.at(i), i, m_language, m_row);
        // Captures the position, not the item, which holds because a dock change replaces the
        // whole row.
        connect(button, &QAbstractButton::clicked, this, [this, i] { m_dock.openDockItem(i); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
    layout->addStretch(1);
    setWidget(m_row);                    // deletes the previous row
    // Must follow setWidget(), which turns the background fill on again.
    m_row->setAutoFillBackground(false); // the card shows through, as under the results
    emit itemsChanged();
}
