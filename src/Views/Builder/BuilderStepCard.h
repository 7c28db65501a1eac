#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Models/AppLanguage.h"

#include <QFrame>
#include <QMimeData>
#include <QPoint>
#include <QUuid>

#include <functional>

class QBoxLayout;
class QLabel;
class QToolButton;
class WorkflowBuilderSession;

// What a card's drag carries: the step's id, held by the object itself (and as text for other
// targets). A drop learns the id without asking the toolkit to convert anything, and another
// program's drag, which is never of this kind, is never asked for its text: the toolkit would wait
// for that program on the main thread.
class BuilderStepDragData : public QMimeData {
public:
    explicit BuilderStepDragData(const QUuid& step) { setStep(step); }
    QUuid step() const { return m_step; }
    void setStep(const QUuid& step)
    {
        m_step = step;
        setText(step.toString(QUuid::WithoutBraces).toUpper());
    }

private:
    QUuid m_step;
};

// One action step on the canvas: a drag handle, the step's icon, its title (one line) and summary (two
// lines), shortened with "…", the whole in their tooltips, and buttons to move it up or down,
// duplicate it and remove it. A click selects it; the whole card can be dragged: entering another
// card moves the dragged step to that card's place at once, and an insertion point takes it where
// it is dropped.
class BuilderStepCard : public QFrame {
    Q_OBJECT

public:
    // Makes the picture of a step (the card takes it); unset or null: the kind's symbol.
    using IconFactory = std::function<QWidget*(const WorkflowBuilderStepDraft&)>;

    BuilderStepCard(WorkflowBuilderSession& session, const WorkflowBuilderStepDraft& step, int index,
                    const IconFactory& icons, QWidget* parent = nullptr);

    QUuid stepID() const { return m_step.id; }
    const WorkflowBuilderStepDraft& step() const { return m_step; }
    // Its place among `count` steps, which enables its move buttons.
    void setIndex(int index, int count);
    QToolButton* moveUpButton() const { return m_up; }
    QToolButton* moveDownButton() const { return m_down; }
    QToolButton* duplicateButton() const { return m_duplicate; }
    QToolButton* removeButton() const { return m_remove; }
    QLabel* summaryLabel() const { return m_summary; }
    // The step id a drag started on a card carries; none for any other drag.
    static std::optional<QUuid> draggedStep(const class QDropEvent& event);
    // Redraws the selection and drop-target outline.
    void restyle();
    // On a narrow canvas the buttons go under the title and summary, so that the card keeps all
    // of them whole and the title some room; beside them otherwise.
    void setStacked(bool stacked);

signals:
    // A drag of this card began, and ended (dropped or given up).
    void dragStarted();
    void dragFinished();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WorkflowBuilderSession& m_session;
    WorkflowBuilderStepDraft m_step;
    QPoint m_pressPosition;
    // A dragged card is over this one.
    bool m_dropTarget = false;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QToolButton* m_duplicate = nullptr;
    QToolButton* m_remove = nullptr;
    QLabel* m_summary = nullptr;
    QBoxLayout* m_body = nullptr;
};
