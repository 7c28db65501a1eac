/*
 * Shows permission guidance as an icon, a message and a button on a tinted rounded background.
 * setGuidance() stores the guidance and updates the children; the button's handler and
 * paintEvent() read the stored copy later. The button performs nothing itself and emits
 * requestAccess or openSettings for the owner to act on.
 */
#include "Views/Scheduling/SchedulingPermissionBanner.h"

#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

SchedulingPermissionBanner::SchedulingPermissionBanner(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    m_icon = new QLabel;
    m_icon->setFixedSize(16, 16);
    m_message = new QLabel;
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_action = new QuorlinSecondaryButton(QString());
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_message, 1);
    row->addWidget(m_action, 0, Qt::AlignTop);
    // The action is looked up at the moment of the click, so one connection serves whatever
    // guidance is current.
    connect(m_action, &QPushButton::clicked, this, [this] {
        switch (m_guidance.action.kind) {
        case SchedulingPermissionGuidance::Action::Kind::openSystemSettings:
            emit openSettings(m_guidance.action.url);
            break;
        case SchedulingPermissionGuidance::Action::Kind::request:
            emit requestAccess();
            break;
        case SchedulingPermissionGuidance::Action::Kind::none:
            break;
        }
    });
    // Stays hidden until setGuidance() brings a message.
    hide();
}

void SchedulingPermissionBanner::setGuidance(const SchedulingPermissionGuidance& guidance)
{
    // Stored before the early return, so the click handler and the painting never work from older
    // guidance.
    m_guidance = guidance;
    setVisible(guidance.message.has_value());
    if (!guidance.message) {
        return;
    }
    m_message->setText(*guidance.message);
    // Without an action title the button is hidden and its text emptied, so no earlier title
    // lingers.
    m_action->setVisible(guidance.actionTitle.has_value());
    m_action->setText(guidance.actionTitle.value_or(QString()));
    const QColor tint = guidance.canAttemptSave ? palette().color(QPalette::PlaceholderText)
                                                : EditorSheetParts::warningColor(this);
    m_icon->setPixmap(SymbolIcons::tinted(guidance.canAttemptSave
                                              ? QStringLiteral("info.circle.fill")
                                              : QStringLiteral("exclamationmark.triangle.fill"),
                                          tint)
                          .pixmap(16, 16));
    // The background colour depends on the guidance too, and paintEvent() has to run again to show
    // it.
    update();
}

void SchedulingPermissionBanner::paintEvent(QPaintEvent*)
{
    QColor tint = m_guidance.canAttemptSave ? palette().color(QPalette::PlaceholderText)
                                            : EditorSheetParts::warningColor(this);
    // The same colour as the icon at a tenth of its strength, so message and icon stay readable on
    // it.
    tint.setAlphaF(0.1f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 11, 11);
    painter.fillPath(path, tint);
}
