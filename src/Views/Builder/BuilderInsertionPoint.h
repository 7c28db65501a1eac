#pragma once

#include <QToolButton>

class WorkflowBuilderSession;

// The "+" between blocks: its menu inserts a step of the chosen kind at this position, and a
// card dropped on it moves there.
class BuilderInsertionPoint : public QToolButton {
    Q_OBJECT

public:
    BuilderInsertionPoint(WorkflowBuilderSession& session, int position, QWidget* parent = nullptr);

    int position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WorkflowBuilderSession& m_session;
    int m_position;
};
