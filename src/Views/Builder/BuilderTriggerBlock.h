#pragma once

#include <QFrame>

class QToolButton;
class WorkflowBuilderSession;

// The first block of the flow: how the command is started (its launcher words and shortcut key)
// and what it opens first, with a menu to pick that application or site.
class BuilderTriggerBlock : public QFrame {
    Q_OBJECT

public:
    explicit BuilderTriggerBlock(WorkflowBuilderSession& session, QWidget* parent = nullptr);

    QToolButton* firstOpenMenuButton() const { return m_choose; }
    void restyle();

signals:
    void applicationPickRequested();
    void websitePickRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    WorkflowBuilderSession& m_session;
    QToolButton* m_choose = nullptr;
};
