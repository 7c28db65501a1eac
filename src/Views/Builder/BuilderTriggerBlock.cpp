/*
 * Lays out the block that heads the flow from the session's draft: its start words and shortcut on
 * top, what it opens first below. The texts are read once, in the constructor, so a changed draft
 * needs a new block; restyle() refreshes only the selection look. Press and focus select the
 * trigger in the session through queued calls. The menu picks nothing itself: its two entries are
 * passed on as signals, and whoever receives them does the choosing.
 */
#include "Views/Builder/BuilderTriggerBlock.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Models/InterfaceText.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text, because some of these strings come from the user's command: a value such as <b> must
// appear as typed and not be read as markup. The scale is relative to the label's default font, so
// 0.8 turns 10 points into 8.
QLabel* small(const QString& text, qreal scale, QPalette::ColorRole role)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    label->setForegroundRole(role);
    return label;
}

} // namespace

BuilderTriggerBlock::BuilderTriggerBlock(WorkflowBuilderSession& session, QWidget* parent)
    : QFrame(parent), m_session(session)
{
    const AppLanguage language = session.language();
    // Has to precede restyle(), which puts this name into the style sheet's selector.
    setObjectName(QStringLiteral("triggerBlock"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("quorlinFocusRingRadius", 13);
    setAccessibleName(builderText(BuilderText::triggerTitle, language));
    restyle();
    // Without a draft an empty definition is summed up, so the block still gets all its rows.
    WorkflowEntryPointSummary summary = WorkflowBuilderFormatting::entryPointSummary(
        session.draft() ? session.draft()->definition() : WorkflowDefinition(), language);
    // The emptiness check must stay ahead of first(), which may not be called on an empty list.
    // When the first step opens an application, the name the session gives for it replaces the
    // formatter's text.
    if (session.draft() && !session.draft()->steps.isEmpty() &&
        session.draft()->steps.first().kind == WorkflowStep::Kind::openApplication) {
        summary.openingText = session.applicationName(session.draft()->steps.first().value);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(14, 14, 14, 14);
    top->setSpacing(13);
    auto* flag = new QLabel;
    flag->setPixmap(
        SymbolIcons::tinted(QStringLiteral("flag.checkered"), BuilderPalette::accent()).pixmap(22, 22));
    flag->setFixedSize(38, 38);
    flag->setAlignment(Qt::AlignCenter);
    flag->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px; border: none;")
                            .arg(BuilderPalette::css(QColor::fromRgbF(0.5f, 0.55f, 0.65f, 0.25f))));
    top->addWidget(flag);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(builderText(BuilderText::triggerTitle, language));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    texts->addWidget(title);
    // Adds one caption and value row to texts. The object name follows from the key: launcherWords
    // for that key, shortcutText for any other.
    const auto entryRow = [&](BuilderText key, const QString& value) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(small(builderText(key, language), 0.8, QPalette::PlaceholderText));
        QLabel* valueLabel = small(value, 0.88, QPalette::WindowText);
        valueLabel->setObjectName(key == BuilderText::launcherWords ? "launcherWords" : "shortcutText");
        // Ignored leaves the text's own width out of the layout, so long launcher words can't
        // force the block wider; the stretch of 1 gives the value the room left by the caption.
        valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(valueLabel, 1);
        texts->addLayout(row);
    };
    entryRow(BuilderText::launcherWords, summary.triggerText);
    entryRow(BuilderText::shortcutKey, summary.shortcutText);
    top->addLayout(texts, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(
        SymbolIcons::tinted(QStringLiteral("chevron.right"), palette().color(QPalette::PlaceholderText))
            .pixmap(12, 12));
    top->addWidget(chevron);
    column->addLayout(top);

    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("triggerDivider"));
    divider->setFixedHeight(1);
    QColor line = palette().color(QPalette::Text);
    line.setAlphaF(0.12f);
    // The selector keeps the rule to this one frame. The colour is taken from the palette at
    // construction, at 12% opacity.
    divider->setStyleSheet(QStringLiteral("QFrame#triggerDivider { background: %1; border: none; }")
                               .arg(BuilderPalette::css(line)));
    column->addWidget(divider);

    auto* open = new QHBoxLayout;
    open->setContentsMargins(14, 10, 14, 12);
    open->setSpacing(8);
    open->addWidget(small(builderText(BuilderText::firstOpen, language), 0.8, QPalette::PlaceholderText));
    // An unset openingText shows the "not set" text here and makes the button below say choose; a
    // set one is shown itself and the button says change.
    QLabel* opening =
        small(summary.openingText.value_or(language.text(UiText::notSet)), 0.88, QPalette::PlaceholderText);
    opening->setObjectName(QStringLiteral("openingText"));
    opening->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    open->addWidget(opening, 1);
    m_choose = new QToolButton;
    m_choose->setText(builderText(summary.openingText ? BuilderText::change : BuilderText::choose, language));
    // The button has no action of its own: pressing it opens the menu straight away.
    m_choose->setPopupMode(QToolButton::InstantPopup);
    m_choose->setAutoRaise(true);
    m_choose->setCursor(Qt::ArrowCursor);
    auto* menu = new QMenu(m_choose);
    QAction* application = menu->addAction(
        SymbolIcons::tinted(QStringLiteral("square.grid.2x2"), palette().color(QPalette::Text)),
        builderText(BuilderText::chooseApplication, language));
    QAction* website =
        menu->addAction(SymbolIcons::tinted(QStringLiteral("globe"), palette().color(QPalette::Text)),
                        builderText(BuilderText::chooseWebsite, language));
    // Queued, so that a receiver that opens a dialog or replaces this block does so after the
    // menu's own handling has returned. The same goes for the website entry.
    connect(application, &QAction::triggered, this, &BuilderTriggerBlock::applicationPickRequested,
            Qt::QueuedConnection);
    connect(website, &QAction::triggered, this, &BuilderTriggerBlock::websitePickRequested,
            Qt::QueuedConnection);
    m_choose->setMenu(menu);
    open->addWidget(m_choose);
    column->addLayout(open);
}

// The last argument is fixed at false because this block is never outlined as a drop target.
void BuilderTriggerBlock::restyle()
{
    setStyleSheet(BuilderPalette::blockStyle(objectName(), m_session.triggerIsSelected(), false));
}

void BuilderTriggerBlock::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // Skipped when the trigger is already selected, so that focus returning here doesn't select it
    // again.
    if (!m_session.triggerIsSelected()) {
        WorkflowBuilderSession* session = &m_session;
        QMetaObject::invokeMethod(
            session, [session] { session->selectTrigger(); }, Qt::QueuedConnection);
    }
}

void BuilderTriggerBlock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        WorkflowBuilderSession* session = &m_session;
        // Queued on the session, with nothing of this block captured, so the call still works if
        // the selection change replaces the block.
        QMetaObject::invokeMethod(
            session, [session] { session->selectTrigger(); }, Qt::QueuedConnection);
    }
    QFrame::mousePressEvent(event);
}
