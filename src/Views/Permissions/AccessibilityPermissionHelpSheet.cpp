/*
 * Builds a fixed-width dialog once and then lets render() update its changing parts from three
 * sources: the monitor's current answer, the last re-check and the last restart error. Button
 * clicks go to recheck(), restart() or the callbacks in Actions, while the monitor's
 * isTrustedChanged signal leads straight to render(). The monitor is held by reference, so it has
 * to outlive the sheet.
 */
#include "Views/Permissions/AccessibilityPermissionHelpSheet.h"

#include "Views/Permissions/PermissionText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

QColor trustedColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.42f, 0.78f, 0.55f)
                                       : QColor::fromRgbF(0.16f, 0.51f, 0.31f);
}

QColor failureColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.94f, 0.44f, 0.42f)
                                       : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
}

// Plain text stops QLabel from reading markup in the words. Word wrap makes the label's height
// depend on its width, which is why render() works out the sheet's height from its width.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Creates the widgets in display order and leaves the state labels empty; the refresh() and
// render() at the end fill them. The language and the actions are kept because render() and the
// click handlers need them after construction.
AccessibilityPermissionHelpSheet::AccessibilityPermissionHelpSheet(AccessibilityPermissionMonitor& monitor,
                                                                   CodeSignatureKind signature,
                                                                   QString appPath, AppLanguage language,
                                                                   Actions actions, QWidget* parent)
    : QDialog(parent), m_monitor(monitor), m_signature(signature), m_language(language),
      m_actions(std::move(actions))
{
    const auto text = [language](PermissionText key) { return permissionText(key, language); };
    setWindowTitle(text(PermissionText::helpTitle));
    setFixedWidth(680);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* header = new QuorlinSheetHeader(text(PermissionText::helpTitle), text(PermissionText::helpSubtitle),
                                          text(PermissionText::close), this);
    connect(header, &QuorlinSheetHeader::closeRequested, this, &QDialog::reject);
    column->addWidget(header);

    // The state: a headline and, below it, the latest re-check or restart failure.
    auto* status = new QVBoxLayout;
    status->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    m_stateIcon = new QLabel(this);
    m_state = new QLabel(this);
    m_state->setTextFormat(Qt::PlainText);
    QFont headline = m_state->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    m_state->setFont(headline);
    first->addWidget(m_stateIcon);
    first->addWidget(m_state, 1);
    status->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    m_detailIcon = new QLabel(this);
    m_detail = new QLabel(this);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    second->addWidget(m_detailIcon);
    second->addWidget(m_detail, 1);
    status->addLayout(second);
    column->addLayout(status);

    QVBoxLayout* whereContent = nullptr;
    QWidget* where = SettingsWidgets::groupBox(text(PermissionText::whereGroup), 12, whereContent, this);
    whereContent->addWidget(wrapped(text(PermissionText::whereText), where));
    QLabel* here = wrapped(text(PermissionText::whereHere), where);
    here->setForegroundRole(QPalette::PlaceholderText);
    whereContent->addWidget(here);
    auto* whereButtons = new QHBoxLayout;
    whereButtons->setSpacing(10);
    // The button exists only when the callback is set, so its click handler can call it without a
    // test; calling an empty std::function would throw.
    if (m_actions.openSettings) {
        auto* open = new QuorlinPrimaryButton(text(PermissionText::openSettings), where);
        connect(open, &QPushButton::clicked, this, [this] { m_actions.openSettings(); });
        whereButtons->addWidget(open);
    }
    auto* recheckButton = new QuorlinSecondaryButton(text(PermissionText::recheck), false, where);
    connect(recheckButton, &QPushButton::clicked, this, &AccessibilityPermissionHelpSheet::recheck);
    whereButtons->addWidget(recheckButton);
    whereButtons->addStretch(1);
    whereContent->addLayout(whereButtons);
    column->addWidget(where);

    QVBoxLayout* troubleContent = nullptr;
    QWidget* trouble =
        SettingsWidgets::groupBox(text(PermissionText::troubleGroup), 12, troubleContent, this);
    // Kept so that render() can hide the whole group while access is granted.
    m_troubleBox = trouble;
    if (m_signature == CodeSignatureKind::adHoc) {
        troubleContent->addWidget(wrapped(text(PermissionText::adHocSignature), trouble));
    }
    troubleContent->addWidget(wrapped(text(PermissionText::removeAndAdd), trouble));
    // Two lines of the path; a deeper one keeps its start and its end around "…".
    auto* path = new ElidedLabel(appPath, trouble, Qt::ElideMiddle);
    path->setMaximumLines(2);
    path->setObjectName(QStringLiteral("accessibility-app-path"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(path->font().pointSizeF() * 0.9);
    path->setFont(mono);
    path->setForegroundRole(QPalette::PlaceholderText);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    troubleContent->addWidget(path);
    auto* troubleButtons = new QHBoxLayout;
    troubleButtons->setSpacing(10);
    auto* reveal = new QuorlinSecondaryButton(text(PermissionText::reveal), false, trouble);
    // Unlike the settings button, this one is shown without a callback too, so the test happens at
    // click time.
    connect(reveal, &QPushButton::clicked, this, [this] {
        if (m_actions.reveal) {
            m_actions.reveal();
        }
    });
    // No system prompt exists here: asking again is a re-check.
    auto* prompt = new QuorlinSecondaryButton(text(PermissionText::showPrompt), false, trouble);
    connect(prompt, &QPushButton::clicked, this, &AccessibilityPermissionHelpSheet::recheck);
    auto* restartButton = new QuorlinSecondaryButton(text(PermissionText::restart), false, trouble);
    connect(restartButton, &QPushButton::clicked, this, &AccessibilityPermissionHelpSheet::restart);
    troubleButtons->addWidget(reveal);
    troubleButtons->addWidget(prompt);
    troubleButtons->addSpacing(10);
    troubleButtons->addStretch(1);
    troubleButtons->addWidget(restartButton);
    troubleContent->addLayout(troubleButtons);
    column->addWidget(trouble);
    column->addStretch(1);

    // Connected before refresh() so that a change found there is not missed. render() still runs
    // explicitly, because the labels need a first fill even when nothing changed.
    connect(&m_monitor, &AccessibilityPermissionMonitor::isTrustedChanged, this,
            &AccessibilityPermissionHelpSheet::render);
    m_monitor.refresh();
    render();
}

// Asks the monitor for a fresh answer, records it with the time and fades it in on the detail
// line.
void AccessibilityPermissionHelpSheet::recheck()
{
    m_monitor.refresh();
    // render() prefers a restart error to a check result, so an old error left here would hide the
    // outcome of this check.
    m_restartError.reset();
    m_lastOutcome = m_monitor.isTrusted() ? RecheckOutcome::trusted : RecheckOutcome::stillUntrusted;
    m_lastCheckTime = QDateTime::currentDateTime();
    // The outcome and the time must be stored first: a render() set off by the monitor during
    // refresh() would still show the previous check.
    render();
    // Every check fades in as a new line, even when its words are the same as before.
    auto* fade = new QGraphicsOpacityEffect(m_detail);
    // The label owns the effect and deletes the former one when a new one is set. The animation is
    // the effect's child and goes with it, so quick repeated checks leave no old animation
    // running.
    m_detail->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(200);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start();
}

// The callback returns a text only on failure. render() shows that text in place of the last check
// until the next recheck() clears it. Without a callback, or with an empty result, the sheet stays
// as it is.
void AccessibilityPermissionHelpSheet::restart()
{
    if (!m_actions.restart) {
        return;
    }
    if (const std::optional<QString> error = m_actions.restart()) {
        m_restartError = *error;
        render();
    }
}

// Rewrites everything that can change from the stored state and the monitor, so it can be called
// again at any time once the constructor has made the widgets. The headline follows the monitor's
// current answer, whereas the detail line describes a past event: a check made at 9:05:07 keeps
// its result there even if the monitor's answer changes later.
void AccessibilityPermissionHelpSheet::render()
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    const bool trusted = m_monitor.isTrusted();
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const QColor stateColor = trusted ? trustedColor(scheme) : secondary;
    m_stateIcon->setPixmap(
        SymbolIcons::tinted(trusted ? "checkmark.shield.fill" : "lock.shield", stateColor).pixmap(20, 20));
    m_state->setText(
        permissionText(trusted ? PermissionText::trusted : PermissionText::untrusted, m_language));
    QPalette statePalette = m_state->palette();
    statePalette.setColor(QPalette::WindowText, stateColor);
    m_state->setPalette(statePalette);

    QString detail;
    QString symbol;
    QColor detailColor = secondary;
    // A restart error comes first, then the last check. With neither, the text and the symbol stay
    // empty and the line is hidden further down.
    if (m_restartError) {
        detail = *m_restartError;
        symbol = QStringLiteral("exclamationmark.triangle.fill");
        detailColor = failureColor(scheme);
    } else if (m_lastOutcome) {
        const QString time = m_lastCheckTime.time().toString(QStringLiteral("H:mm:ss"));
        const bool wasTrusted = *m_lastOutcome == RecheckOutcome::trusted;
        detail =
            permissionText(wasTrusted ? PermissionText::checkedTrusted : PermissionText::checkedUntrusted,
                           m_language, {time});
        symbol = wasTrusted ? QStringLiteral("checkmark.circle") : QStringLiteral("arrow.clockwise.circle");
    }
    m_detail->setText(detail);
    QPalette detailPalette = m_detail->palette();
    detailPalette.setColor(QPalette::WindowText, detailColor);
    m_detail->setPalette(detailPalette);
    m_detailIcon->setPixmap(symbol.isEmpty() ? QPixmap()
                                             : SymbolIcons::tinted(symbol, detailColor).pixmap(16, 16));
    m_detail->setVisible(!detail.isEmpty());
    m_detailIcon->setVisible(!detail.isEmpty());
    m_troubleBox->setVisible(!trusted);
    // Wrapped lines need the height that goes with the sheet's fixed width.
    layout()->activate();
    // The width stays and the height follows, growing when the detail line appears and shrinking
    // when the trouble group is hidden.
    resize(width(), layout()->totalHeightForWidth(width()));
}
