/*
 * A thin button between step cards that adds a step at its position, from a menu of kinds or by
 * taking a dragged step. Both routes end in a queued call on the session, so the draft changes
 * only after the menu or drop event has been dealt with. Position and session are captured by
 * value for that call, which therefore does not need this widget to still exist.
 */
#include "Views/Builder/BuilderInsertionPoint.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/BuilderStepCard.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/SymbolIcons.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

// The position is fixed for the button's lifetime, with 0 meaning before the first step. Once
// steps are added or moved, a button with an outdated position would insert in the wrong place.
BuilderInsertionPoint::BuilderInsertionPoint(WorkflowBuilderSession& session, int position, QWidget* parent)
    : QToolButton(parent), m_session(session), m_position(position)
{
    const AppLanguage language = session.language();
    setAutoRaise(true);
    setAcceptDrops(true);
    setPopupMode(QToolButton::InstantPopup);
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("quorlinFocusRingRadius", 8);
    setToolTip(builderText(position == 0 ? BuilderText::insertFirst : BuilderText::insertHere, language));
    setAccessibleName(toolTip());
    auto* menu = new QMenu(this);
    const QList<WorkflowBuilderKindGroup>& groups = WorkflowBuilderFormatting::kindGroups();
    // Matched to the groups by index: the order must agree with `kindGroups`, and a further group
    // needs a title here.
    const BuilderText titles[] = {BuilderText::groupFrequent, BuilderText::groupKeys, BuilderText::groupOpen};
    for (int g = 0; g < groups.size(); ++g) {
        menu->addSection(builderText(titles[g], language));
        for (WorkflowStep::Kind kind : WorkflowBuilderFormatting::insertableKinds(groups[g])) {
            QAction* action = menu->addAction(
                SymbolIcons::tinted(WorkflowBuilderFormatting::symbol(kind),
                                    BuilderPalette::tint(WorkflowBuilderFormatting::tintName(kind))),
                language.localized(WorkflowStep::title(kind)));
            action->setData(int(kind));
            WorkflowBuilderSession* owner = &session;
            // Captures no `this`, since inserting a step may lead to this button being replaced.
            // With the session as the context object, Qt drops the queued call if the session is
            // destroyed first.
            connect(action, &QAction::triggered, this, [owner, kind, position] {
                QMetaObject::invokeMethod(
                    owner, [owner, kind, position] { owner->insertStep(kind, position); },
                    Qt::QueuedConnection);
            });
        }
    }
    setMenu(menu);
}

// Draws everything itself without the base class. At width 300 the lines run from 12 to 132 and
// from 168 to 288, which leaves 8 pixels on either side of the 20-pixel circle centred at 150.
void BuilderInsertionPoint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    const int plus = 20;
    // The same under the pointer: the cursor says it can be clicked.
    QColor line = palette().color(QPalette::Text);
    line.setAlphaF(0.09f);
    const int left = 12, right = width() - 12;
    const int centre = width() / 2;
    painter.fillRect(QRect(left, middle, centre - plus / 2 - 8 - left, 1), line);
    painter.fillRect(QRect(centre + plus / 2 + 8, middle, right - centre - plus / 2 - 8, 1), line);
    // Drawn here rather than from a symbol: a tinted symbol would lose its light cross.
    const QRectF circle(centre - plus / 2.0, middle - plus / 2.0, plus, plus);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BuilderPalette::accent());
    painter.drawEllipse(circle);
    painter.setPen(QPen(palette().color(QPalette::Base), 2, Qt::SolidLine, Qt::RoundCap));
    // Each arm stops 5 pixels inside the circle, giving a cross 10 pixels long before the round
    // caps.
    painter.drawLine(QPointF(circle.center().x(), circle.top() + 5),
                     QPointF(circle.center().x(), circle.bottom() - 5));
    painter.drawLine(QPointF(circle.left() + 5, circle.center().y()),
                     QPointF(circle.right() - 5, circle.center().y()));
}

// The keypad modifier is masked out because the keypad's Enter carries it. Combinations such as
// Ctrl+Return go on to the base class.
void BuilderInsertionPoint::keyPressEvent(QKeyEvent* event)
{
    // Return opens the menu of kinds as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier) {
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void BuilderInsertionPoint::dragEnterEvent(QDragEnterEvent* event)
{
    // Steps dragged within the builder only.
    if (BuilderStepCard::draggedStep(*event)) {
        event->acceptProposedAction();
    }
}

// Reads the step id again from the drop itself, as nothing is kept from the drag's entry.
void BuilderInsertionPoint::dropEvent(QDropEvent* event)
{
    const std::optional<QUuid> dragged = BuilderStepCard::draggedStep(*event);
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    WorkflowBuilderSession* session = &m_session;
    const int position = m_position;
    // Queued so that the drop event returns before the move can rebuild the cards taking part in
    // the drag.
    QMetaObject::invokeMethod(
        session, [session, dragged, position] { session->moveStepToInsertionIndex(*dragged, position); },
        Qt::QueuedConnection);
}
