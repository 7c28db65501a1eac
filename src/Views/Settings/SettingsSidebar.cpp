/*
 * Draws the settings window's column of pages and turns clicks and keys on its rows into one
 * signal, pageClicked. A row reports a click or a step; the sidebar works out the page meant and
 * emits it, but doesn't change the selection itself. The selection changes when setSelectedPage()
 * is called, which also moves the Tab stop and, if it was left on another row, the keyboard. After
 * a step by key, the focus goes to whichever row is selected by then.
 */
#include "Views/Settings/SettingsSidebar.h"
#include "Views/Shared/FocusRing.h"

#include "Views/Settings/SettingsText.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kSidebarRowHeight = 46;
// sizeHint() and paintEvent() both build on this and the next two widths: the text starts at 12 +
// 20 + 10 = 42 pixels.
constexpr int kSidebarHorizontalPadding = 12;
constexpr int kSymbolWidth = 20;
constexpr int kSidebarSpacing = 10;
constexpr qreal kCornerRadius = 11;
} // namespace

SettingsSidebarRow::SettingsSidebarRow(SettingsPage page, QWidget* parent)
    : QAbstractButton(parent), m_page(page)
{
    setObjectName(QStringLiteral("settings-sidebar-") + toRaw(page));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // It draws its focus itself (paintEvent).
    setProperty("quorlinOwnFocusRing", true);
    setTabStop(false);
    // m_language has no initial value, so the row starts with a language here; the sidebar sets
    // its own straight after.
    setLanguage(AppLanguage::japanese);
}

void SettingsSidebarRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SettingsSidebarRow::setTabStop(bool stop)
{
    // The rows other than the current one take the keyboard only from the arrows (by setFocus),
    // so Tab passes the sidebar in one press.
    setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
}

void SettingsSidebarRow::setLanguage(AppLanguage language)
{
    m_language = language;
    const QString title = language.localized(SettingsPages::title(m_page));
    setText(title);
    // settingsText() answers in Japanese for every language but English, so the title put into it
    // has to be the Japanese one in those cases. The files page then reads "ファイルとフォルダを開く".
    setAccessibleName(
        settingsText(SettingsText::openPage, language,
                     {language == AppLanguage::english ? title : SettingsPages::title(m_page)}));
    update();
}

// The colour is looked up at each call, so it follows a palette change between light and dark.
std::optional<QColor> SettingsSidebarRow::selectionTint() const
{
    if (const auto role = SettingsPages::selectionTint(m_page)) {
        return QuorlinVisualTheme::kindTint(*role, ColorSchemes::fromPalette(palette()));
    }
    return std::nullopt;
}

QSize SettingsSidebarRow::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A title 80 pixels wide gives 12 * 2 + 20 + 10 + 80 = 134 by 46.
    return {kSidebarHorizontalPadding * 2 + kSymbolWidth + kSidebarSpacing + textWidth, kSidebarRowHeight};
}

void SettingsSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    const std::optional<QColor> tint = selectionTint();
    if (m_selected || m_hovered) {
        QuorlinVisualTheme::paintSelectionRow(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                              m_selected, kCornerRadius, tint, scheme);
    }
    // A row that is only hovered keeps the normal text colour, as does a selected one whose page
    // has no tint.
    const QColor foreground = m_selected && tint ? *tint : palette().color(QPalette::WindowText);
    const QRect symbolRect(kSidebarHorizontalPadding, (height() - 18) / 2, kSymbolWidth, 18);
    SymbolIcons::tinted(SettingsPages::symbol(m_page), foreground).paint(&painter, symbolRect);
    painter.setPen(foreground);
    QFont f = font();
    if (m_selected) {
        f.setWeight(QFont::DemiBold);
    }
    painter.setFont(f);
    const QRect textRect = rect().adjusted(kSidebarHorizontalPadding + kSymbolWidth + kSidebarSpacing, 0,
                                           -kSidebarHorizontalPadding, 0);
    // The line is made with f and not font(), so that a selected row's title is fitted in the
    // weight it is drawn in.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     CappedLines::line(text(), f, textRect.width()));
    if (FocusRing::showsFocus(this)) {
        QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), kCornerRadius, scheme);
    }
}

namespace {

bool isRowKey(const QKeyEvent* event)
{
    // Arrow keys on macOS and the number pad's Enter carry the keypad modifier, so it is left out
    // of the test. With another modifier, as in Ctrl+Up, the key isn't the row's.
    if ((event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SettingsSidebarRow::event(QEvent* event)
{
    // A page's own Return (a save bar's) must not take the key from the focused row.
    if (event->type() == QEvent::ShortcutOverride && isRowKey(static_cast<QKeyEvent*>(event))) {
        // Once the override is accepted, Qt sends the key as a normal key press, which
        // keyPressEvent() handles.
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void SettingsSidebarRow::keyPressEvent(QKeyEvent* event)
{
    if (isRowKey(event)) {
        switch (event->key()) {
        case Qt::Key_Up:
            emit stepRequested(-1);
            return;
        case Qt::Key_Down:
            emit stepRequested(1);
            return;
        case Qt::Key_Home:
            // 100 is more than the number of rows, and step() clamps the target to the first one.
            emit stepRequested(-100);
            return;
        case Qt::Key_End:
            emit stepRequested(100);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Goes through the clicked signal, so Return and the mouse take the same way to
            // pageClicked.
            click();
            return;
        default:
            break;
        }
    }
    // Other keys, such as Space, keep the button's own behaviour.
    QAbstractButton::keyPressEvent(event);
}

void SettingsSidebarRow::focusInEvent(QFocusEvent* event)
{
    // The focus ring is drawn in paintEvent(), so a change of focus needs a repaint.
    update();
    QAbstractButton::focusInEvent(event);
}

void SettingsSidebarRow::focusOutEvent(QFocusEvent* event)
{
    update();
    QAbstractButton::focusOutEvent(event);
}

void SettingsSidebarRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsSidebarRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

SettingsSidebar::SettingsSidebar(AppLanguage language, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settings-sidebar"));
    setFixedWidth(208);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    for (SettingsPage page : SettingsPages::allCases()) {
        // The divider goes in just before the dashboard's row, wherever allCases() puts that page.
        if (page == SettingsPage::dashboard) {
            auto* divider = new QFrame(this);
            divider->setObjectName(QStringLiteral("settings-sidebar-divider"));
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            divider->setForegroundRole(QPalette::Mid);
            auto* holder = new QVBoxLayout;
            holder->setContentsMargins(8, 4, 8, 4);
            holder->addWidget(divider);
            column->addLayout(holder);
        }
        auto* row = new SettingsSidebarRow(page, this);
        row->setLanguage(language);
        connect(row, &QAbstractButton::clicked, this, [this, page] { emit pageClicked(page); });
        connect(row, &SettingsSidebarRow::stepRequested, this, [this, row](int by) { step(row, by); });
        column->addWidget(row);
        // step() counts in this list, so it has to keep the order of the rows on screen.
        m_rows.append(row);
    }
    column->addStretch(1);
    // Nothing is selected yet; this makes the first row the Tab stop.
    setSelectedPage(std::nullopt);
}

void SettingsSidebar::setSelectedPage(std::optional<SettingsPage> page)
{
    bool anySelected = false;
    bool keyboardLeftBehind = false;
    for (SettingsSidebarRow* row : m_rows) {
        const bool selected = page && row->page() == *page;
        row->setSelected(selected);
        row->setTabStop(selected);
        anySelected = anySelected || selected;
        keyboardLeftBehind = keyboardLeftBehind || (!selected && row->window()->focusWidget() == row);
    }
    // The whole sidebar is one Tab stop: the current page's row, else the first row.
    if (!anySelected && !m_rows.isEmpty()) {
        m_rows.first()->setTabStop(true);
    }
    // A page chosen while the keyboard was on another row's: the keyboard goes with the choice,
    // so that it never rests on a row that is neither chosen nor a Tab stop. The window's own
    // keyboard counts, active or not yet: a window opened on a page takes the keyboard later.
    if (keyboardLeftBehind && anySelected) {
        // Comes after the loop, as focusSelectedRow() searches the flags that the loop sets.
        focusSelectedRow();
    }
}

void SettingsSidebar::setLanguage(AppLanguage language)
{
    for (SettingsSidebarRow* row : m_rows) {
        row->setLanguage(language);
    }
}

void SettingsSidebar::focusSelectedRow()
{
    for (SettingsSidebarRow* row : m_rows) {
        if (row->isSelected()) {
            row->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!m_rows.isEmpty()) {
        m_rows.first()->setFocus(Qt::OtherFocusReason);
    }
}

void SettingsSidebar::step(SettingsSidebarRow* from, int by)
{
    const qsizetype index = m_rows.indexOf(from);
    if (index < 0) {
        return;
    }
    // The index was found, so the list isn't empty and the bounds are in order. With ten rows, 4 -
    // 100 becomes 0, and 9 + 1 stays at 9, which ends below without a signal.
    const qsizetype target = std::clamp<qsizetype>(index + by, 0, m_rows.size() - 1);
    if (target == index) {
        return;
    }
    // Directly connected slots have run when emit returns, so the rows' flags already show the
    // window's decision.
    emit pageClicked(m_rows[target]->page());
    // The window may have kept its page (a page with unsaved changes asked, and the user stayed).
    focusSelectedRow();
}

// Null when no row has the page.
SettingsSidebarRow* SettingsSidebar::row(SettingsPage page) const
{
    for (SettingsSidebarRow* row : m_rows) {
        if (row->page() == page) {
            return row;
        }
    }
    return nullptr;
}

void SettingsSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
    // The light fill is 78% opaque and lets some of what lies behind show; the dark one covers it.
    painter.fillRect(rect(),
                     dark ? QColor::fromRgbF(0.035f, 0.039f, 0.045f) : QColor::fromRgbF(1, 1, 1, 0.78f));
}
