/*
 * Builds the block for one step of the draft and turns clicks, focus, drags and menu entries into
 * calls on the session. The card keeps its own copy of the step and acts by the step's id, while
 * selection and draft live in the session. Calls that change them are queued, because the canvas
 * may replace its cards in answer and this one could be deleted inside its own event handler. A
 * drag reorders the steps as it enters other cards, so the drop only has to be accepted.
 */
#include "Views/Builder/BuilderStepCard.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

BuilderStepCard::BuilderStepCard(WorkflowBuilderSession& session, const WorkflowBuilderStepDraft& step,
                                 int index, const IconFactory& icons, QWidget* parent)
    : QFrame(parent), m_session(session), m_step(step)
{
    const AppLanguage language = session.language();
    const int count = int(session.draft() ? session.draft()->steps.size() : 0);
    const QString title = language.localized(WorkflowStep::title(step.kind));
    // Set before restyle(), whose style sheet finds this frame by its object name.
    setObjectName(QStringLiteral("stepCard"));
    setAcceptDrops(true);
    setCursor(Qt::OpenHandCursor);
    // Reached by Tab, a block is chosen as a click chooses it, and the inspector shows it.
    setFocusPolicy(Qt::TabFocus);
    setProperty("quorlinFocusRingRadius", 13);
    setAccessibleName(title);
    restyle();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 10, 12);
    row->setSpacing(10);
    auto* handle = new QLabel;
    handle->setPixmap(
        SymbolIcons::tinted(QStringLiteral("line.3.horizontal"), palette().color(QPalette::PlaceholderText))
            .pixmap(16, 16));
    handle->setFixedSize(18, 38);
    handle->setToolTip(builderText(BuilderText::dragHandleStep, language));
    row->addWidget(handle);

    QWidget* icon = icons ? icons(step) : nullptr;
    if (!icon) {
        auto* symbol = new QLabel;
        symbol->setPixmap(
            SymbolIcons::tinted(WorkflowBuilderFormatting::symbol(step.kind),
                                BuilderPalette::tint(WorkflowBuilderFormatting::tintName(step.kind)))
                .pixmap(30, 30));
        symbol->setFixedSize(38, 38);
        symbol->setAlignment(Qt::AlignCenter);
        icon = symbol;
    }
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = new ElidedLabel(title);
    QFont bold = titleLabel->font();
    bold.setWeight(QFont::DemiBold);
    titleLabel->setFont(bold);
    titleLabel->setMinimumWidth(60);
    texts->addWidget(titleLabel);
    // An open-application step shows the name the session finds for its value; the other kinds are
    // summed up by the formatter.
    m_summary = new ElidedLabel(step.kind == WorkflowStep::Kind::openApplication
                                    ? session.applicationName(step.value)
                                    : WorkflowBuilderFormatting::stepSummary(step, language));
    // The cast holds because the label was made as an ElidedLabel just above; the member is a
    // plain QLabel pointer.
    static_cast<ElidedLabel*>(m_summary)->setMaximumLines(2);
    m_summary->setObjectName(QStringLiteral("stepSummary"));
    m_summary->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = m_summary->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.88);
    m_summary->setFont(caption);
    m_summary->setMinimumWidth(80);
    texts->addWidget(m_summary);
    // Texts and buttons share this one layout so that setStacked() can turn it from a row into a
    // column without rebuilding the card.
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setSpacing(row->spacing());
    m_body->addLayout(texts, 1);
    row->addLayout(m_body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // Under the texts the buttons keep to the right, where they are beside them.
    buttons->addStretch();
    // The accessible name takes the step's title as an argument, so that the same button on
    // different cards can be told apart when read aloud. An invalid colour, the default, means the
    // palette's text colour.
    const auto button = [&](const char* symbol, BuilderText help, BuilderText label, int width,
                            const QColor& color = QColor()) {
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setIcon(SymbolIcons::tinted(QString::fromLatin1(symbol),
                                            color.isValid() ? color : palette().color(QPalette::Text)));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(width, 38);
        button->setToolTip(builderText(help, language));
        button->setAccessibleName(builderText(label, language, {title}));
        button->setCursor(Qt::ArrowCursor);
        buttons->addWidget(button);
        return button;
    };
    m_up = button("arrow.up", BuilderText::moveUp, BuilderText::moveUpLabel, 36);
    m_down = button("arrow.down", BuilderText::moveDown, BuilderText::moveDownLabel, 36);
    m_duplicate =
        button("plus.square.on.square", BuilderText::duplicateStepHelp, BuilderText::duplicateLabel, 36);
    QColor red(0xFF, 0x3B, 0x30);
    red.setAlphaF(0.82f);
    m_remove = button("trash", BuilderText::removeStep, BuilderText::removeLabel, 32, red);
    m_body->addLayout(buttons);
    // Needs both move buttons, which it uses without a null check, so it can't come earlier.
    setIndex(index, count);
    // Named for the step, so that the keyboard follows the step it moved to the card built anew.
    m_up->setObjectName(QStringLiteral("step-up-") + step.id.toString(QUuid::WithoutBraces));
    m_down->setObjectName(QStringLiteral("step-down-") + step.id.toString(QUuid::WithoutBraces));
    // At exactly maximumSteps the button is off; with one step fewer a last copy can still be
    // made.
    m_duplicate->setEnabled(count < WorkflowBuilderDraft::maximumSteps);
    // The queued actions hold the id and the session pointer by value, so they still work when the
    // card is gone by the time they run.
    const QUuid id = step.id;
    WorkflowBuilderSession* owner = &session;
    // Each action changes the draft, which rebuilds the canvas: run it after this card's handler.
    const auto later = [this](std::function<void()> action) {
        // The session is the context object: if it is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(&m_session, std::move(action), Qt::QueuedConnection);
    };
    connect(m_up, &QToolButton::clicked, this, [=] { later([=] { owner->moveStepBy(id, -1); }); });
    connect(m_down, &QToolButton::clicked, this, [=] { later([=] { owner->moveStepBy(id, 1); }); });
    connect(m_duplicate, &QToolButton::clicked, this, [=] { later([=] { owner->duplicateStep(id); }); });
    connect(m_remove, &QToolButton::clicked, this, [=] { later([=] { owner->removeStep(id); }); });
}

// Among three steps, index 0 can only go down, index 2 only up and index 1 both ways. A single
// step has both buttons off.
void BuilderStepCard::setIndex(int index, int count)
{
    m_up->setEnabled(index > 0);
    m_down->setEnabled(index < count - 1);
}

// Reads the selection from the session at each call and keeps no copy, so it has to be called
// again whenever the selection or m_dropTarget changes.
void BuilderStepCard::restyle()
{
    setStyleSheet(
        BuilderPalette::blockStyle(objectName(), m_session.selectedStepID() == m_step.id, m_dropTarget));
}

void BuilderStepCard::setStacked(bool stacked)
{
    m_body->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side the gap is that of the card's outer row, 10 as set in the constructor; stacked
    // it shrinks to 2 to keep the card low.
    m_body->setSpacing(stacked ? 2 : layout()->spacing());
}

std::optional<QUuid> BuilderStepCard::draggedStep(const QDropEvent& event)
{
    // The drag is recognised by the type of its data object, not by a format or its text. A null
    // id counts as no step.
    const auto* data = dynamic_cast<const BuilderStepDragData*>(event.mimeData());
    if (!data || data->step().isNull()) {
        return std::nullopt;
    }
    return data->step();
}

void BuilderStepCard::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    // Focus that comes to the card already selected asks for nothing, which avoids a needless
    // round of selection.
    if (m_session.selectedStepID() != m_step.id) {
        const QUuid id = m_step.id;
        WorkflowBuilderSession* session = &m_session;
        QMetaObject::invokeMethod(
            session, [session, id] { session->selectStep(id); }, Qt::QueuedConnection);
    }
}

void BuilderStepCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Kept as the starting point from which mouseMoveEvent() measures whether the press has
        // become a drag.
        m_pressPosition = event->position().toPoint();
        const QUuid id = m_step.id;
        WorkflowBuilderSession* session = &m_session;
        QMetaObject::invokeMethod(
            session, [session, id] { session->selectStep(id); }, Qt::QueuedConnection);
    }
    QFrame::mousePressEvent(event);
}

void BuilderStepCard::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes. With a start distance of 10, moving 6 across and 3
    // down (9) is still a click, while 6 and 4 (10) starts the drag.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance()) {
        return;
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data object.
    drag->setMimeData(new BuilderStepDragData(m_step.id));
    // The picture under the pointer is at most 360 wide: a card of 500 is scaled down to 360, one
    // of 300 stays at 300.
    drag->setPixmap(grab().scaledToWidth(qMin(width(), 360), Qt::SmoothTransformation));
    // The toolkit's drag has no form that returns at once. While it runs, the canvas keeps its cards
    // (it makes them anew only once told the drag ended); the card looks for itself all the same.
    const QPointer<BuilderStepCard> self(this);
    emit dragStarted();
    // Blocks until the drag ends but keeps handling events, so the moves queued by the cards it
    // enters run during this call.
    drag->exec(Qt::MoveAction);
    if (self) {
        emit dragFinished();
    }
}

void BuilderStepCard::contextMenuEvent(QContextMenuEvent* event)
{
    const AppLanguage language = m_session.language();
    // Open while the page goes on: the canvas may make its cards anew meanwhile, and the menu goes
    // with this card. Each entry acts on this card's step by its id, once the menu has closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("builderStepMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = m_step.id;
    WorkflowBuilderSession* session = &m_session;
    QAction* duplicate = menu->addAction(builderText(BuilderText::duplicate, language), this, [session, id] {
        QMetaObject::invokeMethod(
            session, [session, id] { session->duplicateStep(id); }, Qt::QueuedConnection);
    });
    // Counts the steps at the moment the menu opens, while the duplicate button goes by the count
    // at construction.
    duplicate->setEnabled(m_session.draft() &&
                          m_session.draft()->steps.size() < WorkflowBuilderDraft::maximumSteps);
    menu->addAction(builderText(BuilderText::removeShort, language), this, [session, id] {
        QMetaObject::invokeMethod(
            session, [session, id] { session->removeStep(id); }, Qt::QueuedConnection);
    });
    menu->popup(event->globalPos());
    event->accept();
}

void BuilderStepCard::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<QUuid> dragged = draggedStep(*event);
    // Left unaccepted, a foreign drag can't be dropped on this card.
    if (!dragged) {
        return;
    }
    // Accepted before the check for the card's own step, so that a drag hovering over its own card
    // isn't shown as refused; it just moves nothing.
    event->acceptProposedAction();
    if (*dragged == m_step.id) {
        return;
    }
    // The flow reorders while the pointer moves: the dragged step takes this card's place now, each
    // card crossed with its own undo step.
    m_dropTarget = true;
    restyle();
    const QUuid target = m_step.id;
    WorkflowBuilderSession* session = &m_session;
    // Queued because the move can rebuild the canvas while this card is still handling the event.
    // Both ids are copied into the call.
    QMetaObject::invokeMethod(
        session, [session, dragged, target] { session->moveStepOnto(*dragged, target); },
        Qt::QueuedConnection);
}

void BuilderStepCard::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropTarget = false;
    restyle();
}

// Qt sends no leave event when a drag ends in a drop, so the drop-target outline has to be cleared
// here as well as in dragLeaveEvent().
void BuilderStepCard::dropEvent(QDropEvent* event)
{
    // The step was moved when the drag came in: the drop itself moves nothing.
    m_dropTarget = false;
    restyle();
    if (draggedStep(*event)) {
        event->acceptProposedAction();
    }
}
