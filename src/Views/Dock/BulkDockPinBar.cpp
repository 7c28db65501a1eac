/*
 * Builds the widgets for choosing several items at once and pinning or adding them to the Dock: a
 * round check button, a row with the count and a clear button, an action bar, and a footer for the
 * outcome. None of them changes the selection or carries out an action itself. A click only goes
 * out as a signal, and what they show comes in through setters such as `setSelected`,
 * `setSelectedCount` and `setStatus`. After handling a signal, the owner therefore has to call the
 * setters, or the display stays as it was.
 */
#include "Views/Dock/BulkDockPinBar.h"

#include "Views/Dock/DockText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

BulkSelectionCheckbox::BulkSelectionCheckbox(const QString& title, AppLanguage language, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_language(language)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    // The click is only passed on and `m_selected` stays as it is; the mark changes when the owner
    // answers with `setSelected`.
    connect(this, &QAbstractButton::clicked, this, &BulkSelectionCheckbox::toggleRequested);
    // Needed here because `setSelected` skips a value equal to the current one, so a button that
    // starts and stays unselected would otherwise have no tooltip or accessible texts.
    syncTexts();
}

void BulkSelectionCheckbox::setSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        syncTexts();
        update();
    }
}

void BulkSelectionCheckbox::syncTexts()
{
    setToolTip(dockText(m_selected ? DockText::deselectHelp : DockText::selectHelp, m_language));
    setAccessibleName(m_title);
    setAccessibleDescription(
        dockText(m_selected ? DockText::selectedValue : DockText::unselectedValue, m_language));
}

void BulkSelectionCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = palette().color(QPalette::WindowText);
    if (!m_selected) {
        // Gives an alpha of 0.36, so the empty circle is fainter than the filled mark.
        color.setAlphaF(0.6f * 0.6f);
    }
    const QString symbol = m_selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    SymbolIcons::tinted(symbol, color)
        .paint(&painter, QRect((width() - 17) / 2, (height() - 17) / 2, 17, 17));
}

BulkSelectionSummaryRow::BulkSelectionSummaryRow(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SettingsWidgets::divider(this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 12, 20, 0);
    row->setSpacing(8);
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    QFont medium = m_count->font();
    medium.setWeight(QFont::Medium);
    m_count->setFont(medium);
    row->addWidget(m_count);
    row->addStretch(1);
    m_clear = new QPushButton(dockText(DockText::clearSelection, language), this);
    m_clear->setFlat(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    QPalette link = m_clear->palette();
    // A push button takes its label colour from the ButtonText role, so the link colour is copied
    // into that role.
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    m_clear->setPalette(link);
    connect(m_clear, &QPushButton::clicked, this, &BulkSelectionSummaryRow::clearRequested);
    row->addWidget(m_clear);
    column->addLayout(row);
    setSelectedCount(0);
}

void BulkSelectionSummaryRow::setSelectedCount(int count)
{
    m_count->setText(dockText(DockText::selectedCount, m_language, {QString::number(count)}));
}

BulkDockPinBar::BulkDockPinBar(AppLanguage language, bool showsCount, bool bindsReturnKey, QWidget* extra,
                               QWidget* parent)
    : SettingsSaveBar(dockText(DockText::addToDock, language), showsCount, parent), m_language(language),
      m_showsCount(showsCount)
{
    setBindsReturnKey(bindsReturnKey);
    m_pin = makeSettingsSaveBarSecondaryButton(dockText(DockText::pin, language), QStringLiteral("pin"),
                                               false, this);
    connect(m_pin, &QPushButton::clicked, this, &BulkDockPinBar::pinRequested);
    addLeading(m_pin);
    // `extra` may be null; when given, it is added after the pin button and before the count.
    if (extra) {
        addLeading(extra);
    }
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setForegroundRole(QPalette::PlaceholderText);
    m_count->setContentsMargins(4, 0, 0, 0);
    addLeading(m_count);
    // The inherited save button is the add-to-Dock action here, so its request is relayed under
    // that name.
    connect(this, &SettingsSaveBar::saveRequested, this, &BulkDockPinBar::addToDockRequested);
    sync();
}

void BulkDockPinBar::setSelectedCount(int count)
{
    m_selectedCount = count;
    sync();
}

void BulkDockPinBar::setPinDisabled(bool disabled)
{
    m_pinDisabled = disabled;
    sync();
}

// Derives every control's state from the stored count and flag, so the setters may be called in
// any order. With 3 selected and pinning disabled, adding stays enabled, the pin button is off,
// and the count shows if `m_showsCount` is set. With 0 selected, both actions are off and the
// count is hidden.
void BulkDockPinBar::sync()
{
    setSaveDisabled(m_selectedCount == 0);
    m_pin->setEnabled(m_selectedCount > 0 && !m_pinDisabled);
    m_count->setVisible(m_selectedCount > 0 && m_showsCount);
    m_count->setText(dockText(DockText::selectedCount, m_language, {QString::number(m_selectedCount)}));
}

BulkStatusFooter::BulkStatusFooter(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SettingsWidgets::divider(this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(16, 16);
    // Keeps the icon beside the first line when a long status wraps.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    column->addLayout(row);
}

void BulkStatusFooter::setStatus(const SettingsSaveBarStatus& status)
{
    m_status = status;
    m_text->setText(status.text);
    // Must follow the assignment to `m_status`, whose error flag picks the colour and symbol.
    syncLook();
}

QColor BulkStatusFooter::color(bool isError, bool dark)
{
    if (isError) {
        return dark ? QColor::fromRgbF(0.94f, 0.44f, 0.42f) : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
    }
    return dark ? QColor::fromRgbF(0.42f, 0.78f, 0.55f) : QColor::fromRgbF(0.16f, 0.51f, 0.31f);
}

void BulkStatusFooter::syncLook()
{
    // The scheme is read from the footer's own palette, not from the label's, whose text colour is
    // overwritten below. Changing the label's palette does not change the footer's, so
    // `changeEvent` does not call back into this method endlessly.
    const QColor tint = color(m_status.isError, ColorSchemes::fromPalette(palette()) == ColorScheme::dark);
    QPalette colors = m_text->palette();
    colors.setColor(QPalette::WindowText, tint);
    m_text->setPalette(colors);
    m_icon->setPixmap(SymbolIcons::tinted(m_status.isError ? QStringLiteral("exclamationmark.triangle.fill")
                                                           : QStringLiteral("checkmark.circle.fill"),
                                          tint)
                          .pixmap(QSize(16, 16)));
}

void BulkStatusFooter::changeEvent(QEvent* event)
{
    // The tint is fixed in the label's palette and in the icon's pixmap, so both must be made
    // again when the palette changes, or they would keep the colours of the former scheme.
    if (event->type() == QEvent::PaletteChange) {
        syncLook();
    }
    QWidget::changeEvent(event);
}
