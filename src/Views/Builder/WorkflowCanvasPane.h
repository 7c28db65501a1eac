#pragma once

#include "Views/Builder/BuilderStepCard.h"
#include "Views/Shared/ElidedLabel.h"

#include <QWidget>

class BuilderTriggerBlock;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class WorkflowBuilderSession;

// The middle pane: the command's name and the builder's status and error lines, the warning
// banners, then the flow of the trigger block and the action blocks with an insertion point
// before, between and after them.
class WorkflowCanvasPane : public QWidget {
    Q_OBJECT

public:
    // The least width the pane takes: a block whole, its buttons under its title. With the
    // inspector at its least, the two fill the page's width on the smallest screen.
    static constexpr int minimumPaneWidth = 308;

    WorkflowCanvasPane(WorkflowBuilderSession& session, BuilderStepCard::IconFactory icons,
                       QWidget* parent = nullptr);

    // The action blocks, top to bottom.
    QList<BuilderStepCard*> cards() const;
    BuilderTriggerBlock* triggerBlock() const { return m_trigger; }
    QWidget* terminalBanner() const { return m_terminalBanner; }
    QWidget* timingBanner() const { return m_timingBanner; }
    QLabel* statusLine() const { return m_status; }
    // The ⓘ before a notice on the status line (hidden for other statuses).
    QLabel* statusIcon() const { return m_statusIcon; }
    QLabel* errorLine() const { return m_error; }
    // The shown command's name under the title: one line, cut with … and whole in its tip.
    ElidedLabel* nameLine() const { return m_name; }

signals:
    void applicationPickRequested();
    void websitePickRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // While a card is dragged, a draft whose steps only changed places moves the cards there are,
    // the dragged one among them, rather than making them anew; false when it cannot.
    bool moveCardsInPlace(const WorkflowBuilderDraft& draft);
    BuilderTriggerBlock* makeTriggerBlock();
    // Lays the blocks out for the pane's width: narrow, with less margin and each block's buttons
    // under its title.
    void fitBlocksToWidth();
    void updateHeader();
    void updateSelection();
    void updateStatusLook();

    WorkflowBuilderSession& m_session;
    BuilderStepCard::IconFactory m_icons;
    QStackedLayout* m_stack = nullptr;
    ElidedLabel* m_name = nullptr;
    QWidget* m_statusRow = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_status = nullptr;
    ElidedLabel* m_error = nullptr;
    QWidget* m_terminalBanner = nullptr;
    QWidget* m_timingBanner = nullptr;
    QLabel* m_timingHeading = nullptr;
    QLabel* m_timingDetail = nullptr;
    QLabel* m_timingMore = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_flow = nullptr;
    QBoxLayout* m_flowLayout = nullptr;
    // The trigger, the insertion points and the cards, top to bottom.
    QVBoxLayout* m_column = nullptr;
    bool m_cardDragged = false;
    bool m_movedDuringDrag = false;
    BuilderTriggerBlock* m_trigger = nullptr;
};
