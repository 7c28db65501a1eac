/*
 * Shows four permission cards and runs their checks one at a time. A click goes to request(),
 * which marks the target as active, and after a short pause to finish(), which asks the service,
 * stores a feedback text and clears the mark. render() turns this state and the services' answers
 * into badges, button labels and the feedback row, so state has to change before it is called. The
 * accessibility card opens the help sheet instead and shares the monitor with it. Services and
 * monitor are held by reference and must outlive the sheet.
 */
#include "Views/Permissions/PermissionSetupSheet.h"

#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/AppleNotesService.h"
#include "Services/EventKitService.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/ScreenFittedSheet.h"
#include "Views/Shared/SettingsStatusBadge.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WindowModalBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QColor slate(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.79f, 0.84f, 0.91f)
                                       : QColor::fromRgbF(0.27f, 0.32f, 0.40f);
}

// One permission: a glass card with its symbol on a tile, its texts and its button.
class GlassCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The theme's card shadow needs room outside the card that a row of cards does not have.
        const ColorScheme scheme = ColorSchemes::fromPalette(palette());
        QPainterPath card;
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget instead of cutting off its outer half.
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.fillPath(card, QuorlinVisualTheme::glassFill(scheme));
        painter.setPen(QPen(QuorlinVisualTheme::hairline(scheme), 1));
        painter.drawPath(card);
    }
};

// A fixed 44 by 44 rounded square with the symbol in its middle. The symbol is tinted at each
// paint, so it follows the colour scheme the palette has at that moment.
class SymbolTile : public QWidget {
public:
    SymbolTile(QString symbol, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol))
    {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = ColorSchemes::fromPalette(palette());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(tile, scheme == ColorScheme::dark ? QColor(255, 255, 255, 19) : QColor(0, 0, 0, 11));
        const QPixmap symbol = SymbolIcons::tinted(m_symbol, slate(scheme)).pixmap(26, 26);
        painter.drawPixmap((width() - 26) / 2, (height() - 26) / 2, symbol);
    }

private:
    QString m_symbol;
};

// Labels made here show their text literally; by default QLabel guesses whether a text is rich
// text.
QLabel* plain(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The notes status starts as the localised word for optional, which render() later recognises as a
// card that has not been checked yet. The other cards need no such field, because their status is
// read from the services each time.
PermissionSetupSheet::PermissionSetupSheet(AppleNotesService& notes, EventKitService& eventKit,
                                           AccessibilityPermissionMonitor& monitor, AppLanguage language,
                                           AccessibilityPermissionHelpSheet::Actions helpActions,
                                           QWidget* parent)
    : QDialog(parent), m_notes(notes), m_eventKit(eventKit), m_monitor(monitor), m_language(language),
      m_helpActions(std::move(helpActions)), m_notesStatus(permissionText(PermissionText::optional, language))
{
    const auto text = [language](PermissionText key) { return permissionText(key, language); };
    setWindowTitle(text(PermissionText::setupTitle));
    ScreenFittedSheet::fit(this, {700, 680}, true);
    auto* outer = new QVBoxLayout(this);
    // The outer layout has no margins because the scrolling body and the footer bring their own.
    // The footer goes into this layout and not into the column, so the close button does not
    // scroll away with the cards.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QVBoxLayout* column = ScreenFittedSheet::scrollingBody(outer, {24, 24, 24, 14}, 14).column;

    auto* heading = new QVBoxLayout;
    heading->setSpacing(7);
    heading->addWidget(new QuorlinProductIconView(56, true, this), 0, Qt::AlignHCenter);
    QLabel* title = plain(text(PermissionText::setupTitle), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    heading->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* subtitle = plain(text(PermissionText::setupSubtitle), this);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    heading->addWidget(subtitle);
    column->addLayout(heading);

    auto* banner = new QHBoxLayout;
    banner->setSpacing(6);
    const QColor green(0x34, 0xA8, 0x53);
    auto* hand = new QLabel(this);
    hand->setPixmap(SymbolIcons::tinted(QStringLiteral("hand.raised.fill"), green).pixmap(16, 16));
    QLabel* bannerText = plain(text(PermissionText::banner), this);
    QFont bannerFont = bannerText->font();
    bannerFont.setWeight(QFont::Medium);
    bannerText->setFont(bannerFont);
    QPalette bannerPalette = bannerText->palette();
    bannerPalette.setColor(QPalette::WindowText, green);
    bannerText->setPalette(bannerPalette);
    banner->addStretch(1);
    banner->addWidget(hand);
    banner->addWidget(bannerText);
    banner->addStretch(1);
    column->addLayout(banner);

    auto* cards = new QVBoxLayout;
    cards->setSpacing(8);
    // The three checks share this title. makeCard stores it with each card because render()
    // replaces the button's text with “…” during a check and has to restore it.
    const QString check = text(PermissionText::checkAccess);
    m_notesCard = makeCard(cards, QStringLiteral("note.text"), PermissionText::notesTitle,
                           PermissionText::notesDetail, check, [this] { request(Target::notes); });
    m_calendarCard = makeCard(cards, QStringLiteral("calendar"), PermissionText::calendarTitle,
                              PermissionText::calendarDetail, check, [this] { request(Target::calendar); });
    m_remindersCard =
        makeCard(cards, QStringLiteral("checklist"), PermissionText::remindersTitle,
                 PermissionText::remindersDetail, check, [this] { request(Target::reminders); });
    // Starts without a button title: render() picks one from the monitor's answer before the
    // constructor ends.
    m_accessibilityCard =
        makeCard(cards, QStringLiteral("accessibility"), PermissionText::accessibilityTitle,
                 PermissionText::accessibilityDetail, QString(), [this] { showAccessibilityHelp(); });
    column->addLayout(cards);

    // What the macOS names on the cards stand for on this desktop.
    QLabel* here = plain(text(PermissionText::storesHere), this);
    here->setWordWrap(true);
    QFont small = here->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    here->setFont(small);
    here->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(here);

    // The icon and the label share a widget so that render() can hide both with one call when
    // there is no feedback.
    m_feedbackRow = new QWidget(this);
    auto* feedback = new QHBoxLayout(m_feedbackRow);
    feedback->setContentsMargins(0, 0, 0, 0);
    feedback->setSpacing(6);
    auto* info = new QLabel(m_feedbackRow);
    info->setPixmap(
        SymbolIcons::tinted(QStringLiteral("info.circle"), palette().color(QPalette::PlaceholderText))
            .pixmap(14, 14));
    feedback->addWidget(info, 0, Qt::AlignTop);
    m_feedbackLabel = plain(QString(), m_feedbackRow);
    m_feedbackLabel->setWordWrap(true);
    m_feedbackLabel->setFont(small);
    m_feedbackLabel->setForegroundRole(QPalette::PlaceholderText);
    feedback->addWidget(m_feedbackLabel, 1);
    column->addWidget(m_feedbackRow);
    column->addStretch(1);

    auto* close = new QuorlinPrimaryButton(text(PermissionText::closeSheet), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 10, 24, 24);
    footer->addWidget(close, 0, Qt::AlignHCenter);
    outer->addLayout(footer);

    connect(&m_monitor, &AccessibilityPermissionMonitor::isTrustedChanged, this,
            &PermissionSetupSheet::render);
    // finish() emits this signal itself after a calendar or reminders check, so the sheet redraws
    // for its own checks as well as for changes reported by the service.
    connect(&m_eventKit, &EventKitService::changed, this, &PermissionSetupSheet::render);
    m_monitor.refresh();
    render();
}

// Builds one card, adds it to the given layout and returns pointers to the parts that change
// later. The widgets belong to Qt's parent chain, so the pointers in Card own nothing and copying
// a Card is harmless. The badge is an empty placeholder until render() sets it.
PermissionSetupSheet::Card PermissionSetupSheet::makeCard(QLayout* into, const QString& symbol,
                                                          PermissionText title, PermissionText detail,
                                                          const QString& actionTitle,
                                                          std::function<void()> action)
{
    auto* card = new GlassCard(this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(14);
    row->addWidget(new SymbolTile(symbol, card), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel* titleLabel = plain(permissionText(title, m_language), card);
    QFont semibold = titleLabel->font();
    semibold.setWeight(QFont::DemiBold);
    titleLabel->setFont(semibold);
    titleRow->addWidget(titleLabel);
    Card made;
    made.status = new SettingsStatusBadge(QString(), SettingsStatusBadge::State::pending, card);
    titleRow->addWidget(made.status);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QLabel* detailLabel = plain(permissionText(detail, m_language), card);
    detailLabel->setWordWrap(true);
    QFont caption = detailLabel->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.9);
    detailLabel->setFont(caption);
    detailLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(detailLabel);
    row->addLayout(texts, 1);
    made.actionTitle = actionTitle;
    made.button = new QuorlinSecondaryButton(actionTitle, false, card);
    // The label switches between a title and “…”; the minimum keeps the button at least 98 wide in
    // both cases.
    made.button->setMinimumWidth(98);
    connect(made.button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    row->addWidget(made.button, 0, Qt::AlignVCenter);
    into->addWidget(card);
    return made;
}

// Starts a check and returns at once; the result arrives later through finish(). A call made while
// another check is pending is dropped, not queued, whichever target it names.
void PermissionSetupSheet::request(Target target)
{
    // The disabled buttons already stop clicks, but request() is public and can also be called
    // directly.
    if (m_active) {
        return;
    }
    m_active = target;
    // Removes the previous message so that it is not taken for the answer to the new check.
    m_feedback.reset();
    render();
    // The probe reads local files; the pause lets the sheet show which card is working first.
    QTimer::singleShot(60, this, [this, target] { finish(target); });
}

// Runs the check itself and blocks the event loop until the service answers. Each branch leaves a
// feedback text; the notes branch also stores a status, which nothing else would supply to
// render().
void PermissionSetupSheet::finish(Target target)
{
    switch (target) {
    case Target::notes: {
        const auto accounts = m_notes.accountNames();
        // accountNames() yields either an error or the accounts, and only which of the two it is
        // matters here. An empty list of accounts therefore counts as available too.
        if (const auto* error = std::get_if<AppleNotesError>(&accounts)) {
            m_notesStatus = permissionText(PermissionText::notAllowed, m_language);
            m_feedback = error->description(m_language);
        } else {
            m_notesStatus = permissionText(PermissionText::available, m_language);
            m_feedback = permissionText(PermissionText::notesAvailable, m_language);
        }
        break;
    }
    case Target::calendar:
    case Target::reminders: {
        const bool calendar = target == Target::calendar;
        const bool granted = m_eventKit.requestAccess(calendar ? SchedulingPermissionKind::calendar
                                                               : SchedulingPermissionKind::reminders);
        // Makes the service's listeners, this sheet included, read the labels again. m_active is
        // still set at this point, so the buttons stay disabled in that redraw and the render() at
        // the end enables them.
        emit m_eventKit.changed();
        m_feedback = permissionText(
            calendar ? (granted ? PermissionText::calendarAvailable : PermissionText::calendarRefused)
                     : (granted ? PermissionText::remindersAvailable : PermissionText::remindersRefused),
            m_language);
        break;
    }
    }
    // Must come before render(), which enables the buttons only when no target is active.
    m_active.reset();
    render();
}

void PermissionSetupSheet::showAccessibilityHelp()
{
    auto* help = new AccessibilityPermissionHelpSheet(m_monitor, CodeSignatureInspector::current(),
                                                      QCoreApplication::applicationFilePath(), m_language,
                                                      m_helpActions, this);
    // Redraws on closing, whatever the result code, because access may have changed while the help
    // sheet was open.
    WindowModalBox::open(help, this, [this](int) { render(); });
}

void PermissionSetupSheet::render()
{
    // The badge shows the translated status, while its state is inferred from the untranslated one
    // plus the configured flag. An empty flag means that the sheet has no yes or no of its own to
    // add.
    const auto show = [this](Card& card, const QString& status, std::optional<bool> configured, bool active) {
        card.status->setStatus(permissionStatus(status, m_language),
                               SettingsStatusBadge::inferredState(status, configured));
        // A running check disables the buttons of all four cards, the accessibility one included;
        // only the active card shows “…”.
        card.button->setEnabled(!m_active);
        card.button->setText(active ? QStringLiteral("…") : card.actionTitle);
    };
    // The status is compared as text in the sheet's language, so optional, available and
    // notAllowed need different words in each language. In English, “Optional” gives an empty
    // flag, “Available” gives true and “Not Allowed” gives false.
    const bool notesKnown = m_notesStatus != permissionText(PermissionText::optional, m_language);
    show(m_notesCard, m_notesStatus,
         notesKnown
             ? std::optional<bool>(m_notesStatus == permissionText(PermissionText::available, m_language))
             : std::nullopt,
         m_active == Target::notes);
    // An empty m_active equals no target, so outside a check neither this card nor the others
    // count as active.
    show(m_calendarCard, m_eventKit.calendarAuthorizationLabel(), std::nullopt, m_active == Target::calendar);
    show(m_remindersCard, m_eventKit.reminderAuthorizationLabel(), std::nullopt,
         m_active == Target::reminders);
    const bool trusted = m_monitor.isTrusted();
    // Set before show(), which copies the title onto the button: “Review” in English when access
    // is granted, “Set Up” otherwise.
    m_accessibilityCard.actionTitle =
        permissionText(trusted ? PermissionText::review : PermissionText::setUp, m_language);
    show(m_accessibilityCard,
         permissionText(trusted ? PermissionText::allowed : PermissionText::notSet, m_language), trusted,
         false);
    m_feedbackLabel->setText(m_feedback.value_or(QString()));
    m_feedbackRow->setVisible(m_feedback.has_value());
}

void PermissionSetupSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Covers the whole dialog; the child widgets, cards included, are painted on top of it.
    QuorlinVisualTheme::paintAmbientBackground(painter, QRectF(rect()), ColorSchemes::fromPalette(palette()));
}
