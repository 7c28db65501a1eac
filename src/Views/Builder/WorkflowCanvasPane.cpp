#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/IconMessageRow.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Views/Builder/BuilderInsertionPoint.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/BuilderTriggerBlock.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace {

QLabel* label(const QString& text, qreal scale = 1.0, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    if (bold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    return label;
}

QWidget* banner(const QString& objectName, const QColor& color, const QString& symbol, QLabel* heading,
                QLabel* detail, QWidget* trailing)
{
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    QColor background = color;
    background.setAlphaF(0.10f);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; }").arg(objectName, BuilderPalette::css(background)));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::tinted(symbol, color).pixmap(20, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    heading->setWordWrap(true);
    detail->setWordWrap(true);
    detail->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(heading);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    if (trailing) {
        row->addWidget(trailing);
    }
    return frame;
}

// The advisor names its reasons in Japanese; the English interface gets its own words.
QString timingReason(const QString& reason, AppLanguage language)
{
    for (const BuilderText key :
         {BuilderText::reasonPageLoad, BuilderText::reasonAppLaunch, BuilderText::reasonScreenSwitch}) {
        if (builderText(key, AppLanguage::japanese) == reason) {
            return builderText(key, language);
        }
    }
    return reason;
}

// The least width of the pane that holds a block's title and its four buttons in one row: the
// block's row at its least, the flow's margins and a scroll bar.
constexpr int kCanvasBlockRowWidth = 400;

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

WorkflowCanvasPane::WorkflowCanvasPane(WorkflowBuilderSession& session, BuilderStepCard::IconFactory icons,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_icons(std::move(icons))
{
    const AppLanguage language = session.language();
    m_stack = new QStackedLayout(this);

    // No command: one line that says what to do.
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto* emptyIcon = new QLabel;
    emptyIcon->setPixmap(SymbolIcons::tinted(QStringLiteral("point.3.connected.trianglepath.dotted"),
                                             palette().color(QPalette::PlaceholderText))
                             .pixmap(40, 40));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyIcon);
    QLabel* emptyTitle = label(builderText(BuilderText::noCommandTitle, language), 1.2, true);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    QLabel* emptyDetail = label(builderText(BuilderText::noCommandDetail, language));
    emptyDetail->setAlignment(Qt::AlignCenter);
    emptyDetail->setWordWrap(true);
    emptyDetail->setForegroundRole(QPalette::PlaceholderText);
    emptyLayout->addWidget(emptyDetail);
    emptyLayout->addStretch();
    m_stack->addWidget(empty);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title and the command's name, and under them the status and error lines across the
    // pane's whole width: a long message (a paste cut to a field's limit) wraps there, whole, and
    // never squeezes the title beside it.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(6);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel* canvasTitle = label(builderText(BuilderText::canvasTitle, language), 1.1, true);
    canvasTitle->setObjectName(QStringLiteral("builder-canvas-title"));
    titleRow->addWidget(canvasTitle);
    QLabel* autosave = label(builderText(BuilderText::autosave, language), 0.8);
    autosave->setForegroundRole(QPalette::PlaceholderText);
    titleRow->addWidget(autosave, 0, Qt::AlignBottom);
    titleRow->addStretch();
    titles->addLayout(titleRow);
    // A long name ends in … on its one line, whole in the tip.
    m_name = new ElidedLabel;
    m_name->setObjectName(QStringLiteral("builder-command-name"));
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 0.88);
    m_name->setFont(nameFont);
    m_name->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_name);
    header->addLayout(titles);
    // The status line: a done thing in green; a notice (a paste cut to a field's limit, or
    // refused) neither done nor failed, so in the ordinary text colour after an ⓘ.
    m_status = label(QString(), 0.88);
    m_status->setObjectName(QStringLiteral("builder-status"));
    const IconMessageRow statusRow = iconMessageRow(m_status);
    m_statusRow = statusRow.row;
    m_statusIcon = statusRow.icon;
    m_statusIcon->setObjectName(QStringLiteral("builder-status-icon"));
    // A failure's description can run long (a store's error with a path): two lines of it, whole
    // in the tooltip.
    m_error = new ElidedLabel;
    m_error->setMaximumLines(2);
    QFont errorFont = m_error->font();
    errorFont.setPointSizeF(errorFont.pointSizeF() * 0.88);
    m_error->setFont(errorFont);
    m_error->setObjectName(QStringLiteral("builder-error"));
    m_error->setStyleSheet(QStringLiteral("color: #FF3B30;"));
    header->addWidget(m_statusRow);
    header->addWidget(m_error);
    column->addLayout(header);
    column->addWidget(divider());

    // A command that types into a terminal can run whatever text it is given: say so while it does.
    QLabel* terminalHeading = label(builderText(BuilderText::terminalWarning, language), 0.95, true);
    QLabel* terminalDetail = label(builderText(BuilderText::terminalWarningDetail, language), 0.85);
    m_terminalBanner =
        banner(QStringLiteral("terminalBanner"), QColor(0xFF, 0x3B, 0x30),
               QStringLiteral("exclamationmark.triangle.fill"), terminalHeading, terminalDetail, nullptr);
    column->addWidget(m_terminalBanner);

    m_timingHeading = label(QString(), 0.95, true);
    m_timingDetail = label(QString(), 0.85);
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    m_timingMore = label(QString(), 0.85);
    m_timingMore->setForegroundRole(QPalette::PlaceholderText);
    trailingRow->addWidget(m_timingMore);
    auto* addWaits = new QPushButton(builderText(BuilderText::addRecommendedWaits, language));
    addWaits->setObjectName(QStringLiteral("addRecommendedWaits"));
    connect(addWaits, &QPushButton::clicked, &session, &WorkflowBuilderSession::addRecommendedWaits,
            Qt::QueuedConnection);
    trailingRow->addWidget(addWaits);
    m_timingBanner =
        banner(QStringLiteral("timingBanner"), QColor(0xFF, 0x95, 0x00),
               QStringLiteral("hourglass.badge.exclamationmark"), m_timingHeading, m_timingDetail, trailing);
    column->addWidget(m_timingBanner);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Cards narrower than their least width scroll across with a bar rather than being cut.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_scroll, 1);
    m_stack->addWidget(page);

    connect(&session, &WorkflowBuilderSession::draftChanged, this, &WorkflowCanvasPane::rebuild);
    connect(&session, &WorkflowBuilderSession::selectionChanged, this, &WorkflowCanvasPane::updateSelection);
    connect(&session, &WorkflowBuilderSession::messagesChanged, this, &WorkflowCanvasPane::updateHeader);
    rebuild();
}

QList<BuilderStepCard*> WorkflowCanvasPane::cards() const
{
    QList<BuilderStepCard*> found;
    for (int i = 0; m_column && i < m_column->count(); ++i) {
        if (auto* card = qobject_cast<BuilderStepCard*>(m_column->itemAt(i)->widget())) {
            found.append(card);
        }
    }
    return found;
}

BuilderTriggerBlock* WorkflowCanvasPane::makeTriggerBlock()
{
    auto* trigger = new BuilderTriggerBlock(m_session, m_flow);
    trigger->setMaximumWidth(620);
    connect(trigger, &BuilderTriggerBlock::applicationPickRequested, this,
            &WorkflowCanvasPane::applicationPickRequested);
    connect(trigger, &BuilderTriggerBlock::websitePickRequested, this,
            &WorkflowCanvasPane::websitePickRequested);
    return trigger;
}

bool WorkflowCanvasPane::moveCardsInPlace(const WorkflowBuilderDraft& draft)
{
    QHash<QUuid, BuilderStepCard*> byID;
    for (BuilderStepCard* card : cards()) {
        byID.insert(card->stepID(), card);
    }
    QList<BuilderInsertionPoint*> points;
    for (int i = 0; m_column && i < m_column->count(); ++i) {
        if (auto* point = qobject_cast<BuilderInsertionPoint*>(m_column->itemAt(i)->widget())) {
            points.append(point);
        }
    }
    if (byID.size() != draft.steps.size() || points.size() != draft.steps.size() + 1) {
        return false;
    }
    for (const WorkflowBuilderStepDraft& step : draft.steps) {
        const BuilderStepCard* card = byID.value(step.id);
        if (!card || card->step() != step) {
            return false;
        }
    }
    // The trigger and the first insertion point stay; after them each card and the point below it.
    while (m_column->count() > 2) {
        delete m_column->takeAt(2);
    }
    for (int i = 0; i < draft.steps.size(); ++i) {
        BuilderStepCard* card = byID.value(draft.steps[i].id);
        card->setIndex(i, int(draft.steps.size()));
        m_column->addWidget(card);
        m_column->addWidget(points[i + 1]);
    }
    m_column->addStretch();
    // The trigger shows what the first step opens.
    BuilderTriggerBlock* trigger = makeTriggerBlock();
    delete m_column->replaceWidget(m_trigger, trigger);
    m_trigger->hide();
    m_trigger->deleteLater();
    m_trigger = trigger;
    m_column->activate();
    return true;
}

void WorkflowCanvasPane::rebuild()
{
    const std::optional<WorkflowBuilderDraft>& draft = m_session.draft();
    m_stack->setCurrentIndex(draft ? 1 : 0);
    updateHeader();
    if (!draft) {
        return;
    }
    if (m_cardDragged) {
        // The card's drag runs a loop of its own, which returns into the card and the drag it owns:
        // no card goes while it runs. The cards move where they can, and whatever else changed
        // meanwhile (another command shown) is made once the drag ends.
        moveCardsInPlace(*draft);
        m_movedDuringDrag = true;
        return;
    }
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The old blocks may be inside their own handler right now: let them go once it returns.
    FocusHandover handover(m_scroll);
    handover.retire(m_scroll->takeWidget());
    m_flow = new QWidget;
    auto* outer = new QHBoxLayout(m_flow);
    m_flowLayout = outer;
    auto* column = new QVBoxLayout;
    m_column = column;
    column->setSpacing(8);
    outer->addStretch();
    outer->addLayout(column, 100);
    outer->addStretch();
    m_trigger = makeTriggerBlock();
    column->addWidget(m_trigger);
    column->addWidget(new BuilderInsertionPoint(m_session, 0, m_flow));
    for (int i = 0; i < draft->steps.size(); ++i) {
        auto* card = new BuilderStepCard(m_session, draft->steps[i], i, m_icons, m_flow);
        card->setMaximumWidth(620);
        handover.followMovedRow(card->moveUpButton(), card->moveDownButton());
        connect(card, &BuilderStepCard::dragStarted, this, [this] { m_cardDragged = true; });
        connect(card, &BuilderStepCard::dragFinished, this, [this] {
            m_cardDragged = false;
            // Made anew once the drag is over, in the order the keyboard then follows.
            if (std::exchange(m_movedDuringDrag, false)) {
                QMetaObject::invokeMethod(this, &WorkflowCanvasPane::rebuild, Qt::QueuedConnection);
            }
        });
        column->addWidget(card);
        column->addWidget(new BuilderInsertionPoint(m_session, i + 1, m_flow));
    }
    column->addStretch();
    m_flow->setMaximumWidth(620 + 44);
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch();
    centring->addWidget(m_flow, 100);
    centring->addStretch();
    fitBlocksToWidth();
    m_scroll->setWidget(centred);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void WorkflowCanvasPane::fitBlocksToWidth()
{
    if (!m_flowLayout) {
        return;
    }
    // Narrower than a block's row needs on the smallest screen, where the canvas and the inspector
    // share what the page has across.
    const bool narrow = width() < kCanvasBlockRowWidth;
    const int margin = narrow ? 12 : 22;
    m_flowLayout->setContentsMargins(margin, 22, margin, 22);
    for (BuilderStepCard* card : cards()) {
        card->setStacked(narrow);
    }
}

void WorkflowCanvasPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBlocksToWidth();
}

void WorkflowCanvasPane::updateStatusLook()
{
    const bool isNotice = m_session.statusIsNotice();
    const QColor color = isNotice ? palette().color(QPalette::WindowText) : QColor(0x28, 0xA7, 0x45);
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::WindowText, color);
    m_status->setPalette(statusPalette);
    m_statusIcon->setVisible(isNotice);
    if (isNotice) {
        m_statusIcon->setPixmap(SymbolIcons::tinted(QStringLiteral("info.circle"), color).pixmap(14, 14));
    }
}

void WorkflowCanvasPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The notice follows the palette's text colour into and out of the dark.
    if (event->type() == QEvent::PaletteChange) {
        updateStatusLook();
    }
}

void WorkflowCanvasPane::updateHeader()
{
    const AppLanguage language = m_session.language();
    const std::optional<WorkflowBuilderDraft>& draft = m_session.draft();
    m_name->setFullText(!draft || draft->name.isEmpty() ? builderText(BuilderText::untitled, language)
                                                        : draft->name);
    m_status->setText(m_session.statusMessage());
    m_statusRow->setVisible(!m_session.statusMessage().isEmpty());
    updateStatusLook();
    m_error->setFullText(m_session.errorMessage());
    m_error->setVisible(!m_session.errorMessage().isEmpty());
    m_terminalBanner->setVisible(m_session.sendsInputToTerminal());

    const QList<WorkflowTimingWarning> warnings = m_session.timingWarnings();
    m_timingBanner->setVisible(!warnings.isEmpty());
    if (!warnings.isEmpty()) {
        const WorkflowTimingWarning& first = warnings.first();
        m_timingHeading->setText(
            builderText(BuilderText::timingHeading, language, {QString::number(first.stepIndex)}));
        m_timingDetail->setText(builderText(BuilderText::timingDetail, language,
                                            {timingReason(first.reason, language),
                                             WorkflowBuilderFormatting::delay(first.requiredDelay),
                                             WorkflowBuilderFormatting::delay(first.actualDelay)}));
        m_timingMore->setText(
            builderText(BuilderText::timingMore, language, {QString::number(warnings.size() - 1)}));
        m_timingMore->setVisible(warnings.size() > 1);
    }
}

void WorkflowCanvasPane::updateSelection()
{
    for (BuilderStepCard* card : cards()) {
        card->restyle();
    }
    if (m_trigger) {
        m_trigger->restyle();
    }
}
