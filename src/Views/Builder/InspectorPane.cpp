/*
 * Switches a stack between three pages according to the session's draft and selected step. Both
 * session signals lead to refresh, which reads the session afresh, fills the inspector to be shown
 * and then brings its page forward. The current page is not stored apart: page() derives it from
 * the stack.
 */
#include "Views/Builder/InspectorPane.h"

#include "Core/Builder/BuilderText.h"
#include "Views/Builder/TriggerInspector.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/SymbolIcons.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

InspectorPane::InspectorPane(WorkflowBuilderSession& session, ActionInspector::Services services,
                             AppLanguage language, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    column->addWidget(m_stack);
    m_placeholder = placeholder(language);
    m_stack->addWidget(m_placeholder);
    m_trigger = new TriggerInspector(session, language);
    m_triggerScroll = scrolling(m_trigger);
    m_stack->addWidget(m_triggerScroll);
    m_action = new ActionInspector(session, std::move(services), language);
    m_actionScroll = scrolling(m_action);
    m_stack->addWidget(m_actionScroll);
    connect(&session, &WorkflowBuilderSession::draftChanged, this, &InspectorPane::refresh);
    connect(&session, &WorkflowBuilderSession::selectionChanged, this, &InspectorPane::refresh);
    // The signals report later changes only; this call picks up a draft that is already open.
    refresh();
}

InspectorPane::Page InspectorPane::page() const
{
    // The stack holds the scroll areas, not the inspectors inside them, so those are what is
    // compared.
    if (m_stack->currentWidget() == m_triggerScroll) {
        return Page::trigger;
    }
    return m_stack->currentWidget() == m_actionScroll ? Page::action : Page::placeholder;
}

void InspectorPane::refresh()
{
    if (!m_session.draft()) {
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    const std::optional<QUuid> selected = m_session.selectedStepID();
    // A selection can outlive its step; an ID the draft no longer has falls through to the trigger
    // page.
    if (selected && m_session.step(*selected)) {
        // Must run before showStep, while stepID still names the previous step. Moving from one
        // step to another starts at the top, but a refresh after an edit to the same step keeps
        // the scroll position.
        if (m_stack->currentWidget() != m_actionScroll || m_action->stepID() != *selected) {
            m_actionScroll->verticalScrollBar()->setValue(0);
        }
        // Filled before the page is switched, so the previous step's values do not come forward.
        m_action->showStep(*selected);
        m_stack->setCurrentWidget(m_actionScroll);
        return;
    }
    m_trigger->refresh();
    m_stack->setCurrentWidget(m_triggerScroll);
}

QScrollArea* InspectorPane::scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    // The content follows the viewport's width, which lets its wrapping labels wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The pane is narrow: what still does not fit scrolls across with a bar, never cut off unseen.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own: the pane scrolls to whichever of its fields takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    return scroll;
}

QWidget* InspectorPane::placeholder(AppLanguage language)
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(24, 24, 24, 24);
    // This stretch and the one at the end share the spare height and centre the icon and title.
    column->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::tinted(QStringLiteral("slider.horizontal.3"), palette().color(QPalette::PlaceholderText))
            .pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* title = SheetParts::titleLabel(builderText(BuilderText::inspectorTitle, language), 1.1);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addStretch();
    return pane;
}
