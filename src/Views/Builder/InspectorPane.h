#pragma once

#include "Models/AppLanguage.h"
#include "Views/Builder/ActionInspector.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;
class TriggerInspector;
class WorkflowBuilderSession;

// The builder's right-hand pane: a placeholder while no command is open, the action inspector
// while a block that still exists is selected, and the trigger inspector otherwise; each scrolls.
class InspectorPane : public QWidget {
    Q_OBJECT
public:
    enum class Page { placeholder, trigger, action };

    InspectorPane(WorkflowBuilderSession& session, ActionInspector::Services services, AppLanguage language,
                  QWidget* parent = nullptr);

    Page page() const;
    TriggerInspector* triggerInspector() const { return m_trigger; }
    ActionInspector* actionInspector() const { return m_action; }
    // Follows the session: the page, then the shown inspector's values.
    void refresh();

private:
    QWidget* placeholder(AppLanguage language);
    QScrollArea* scrolling(QWidget* content);

    WorkflowBuilderSession& m_session;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_placeholder = nullptr;
    QScrollArea* m_triggerScroll = nullptr;
    QScrollArea* m_actionScroll = nullptr;
    TriggerInspector* m_trigger = nullptr;
    ActionInspector* m_action = nullptr;
};
