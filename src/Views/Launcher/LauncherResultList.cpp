/*
 * Shows the launcher's candidates as rows that act like buttons and passes clicks, menus and
 * tooltips on to the launcher model. Every pointer position goes through one hit test that names
 * an entry and a part of it, and a left click counts only when press and release land on the same
 * part. The view's own selection is off: the selected row is read from the launcher model when it
 * is scrolled to or its menu is opened. Acting may replace the rows, so candidates are copied
 * first, and the menus keep copies of their own.
 */
#include "Views/Launcher/LauncherResultList.h"

#include "Core/RecommendationDismissalPolicy.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Launcher/LauncherViewTexts.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int scrollBarWidth = 8;

// Decides whether a menu offers to show the entry in the file manager: only for actions that open
// an application or file, or that reveal one.
bool opensOrRevealsLocation(const CandidateAction& action)
{
    return std::holds_alternative<CandidateActions::OpenApplication>(action) ||
           std::holds_alternative<CandidateActions::OpenFile>(action) ||
           std::holds_alternative<CandidateActions::Reveal>(action);
}

} // namespace

LauncherResultList::LauncherResultList(LauncherModel& model, AppSettings& settings,
                                       std::shared_ptr<CandidateIconProvider> icons, QWidget* parent)
    : QListView(parent), m_model(model), m_settings(settings),
      m_listModel(new LauncherResultListModel(model, settings, std::move(icons), this)),
      m_delegate(new LauncherResultDelegate(this)), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameShape(QFrame::NoFrame);
    // A click leaves the keyboard focus where it was, so typing can go on.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's own bar would take its width from the rows whenever it appears, moving the badge
    // and slot columns between queries: an overlay bar is drawn over the list's right inset.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a button is held, and the slots would not
    // light up under a resting button.
    setMouseTracking(true);
    // Entries differ in height through section titles, compact rows, wrapped text and the first
    // and last insets, so each one has to be measured.
    setUniformItemSizes(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setItemDelegate(m_delegate);
    setModel(m_listModel);

    m_scrollBar->setObjectName(QStringLiteral("launcherOverlayScrollBar"));
    m_scrollBar->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: %1px; margin: 4px 1px 4px 1px; }"
            "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 110); border-radius: 3px;"
            " min-height: 24px; }"
            "QScrollBar::handle:vertical:hover { background: rgba(128, 128, 128, 170); }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(scrollBarWidth));
    m_scrollBar->hide();
    // The hidden bar still holds the view's range and position; the overlay copies its range and
    // steps and shows itself only when there is something to scroll.
    QScrollBar* own = verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
        m_scrollBar->setRange(minimum, maximum);
        m_scrollBar->setPageStep(verticalScrollBar()->pageStep());
        m_scrollBar->setSingleStep(verticalScrollBar()->singleStep());
        m_scrollBar->setVisible(maximum > minimum);
        placeScrollBar();
    });
    // The two bars drive each other. This does not loop, because setValue emits valueChanged only
    // when the value really changes.
    connect(own, &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
    connect(m_scrollBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);

    // A reset invalidates the persistent indexes, so the delegate's hover and press are cleared
    // along with them and no new row inherits a lit slot.
    connect(m_listModel, &QAbstractItemModel::modelReset, this, [this] {
        m_delegate->setHovered({}, Part::none);
        m_delegate->setPressed({}, Part::none);
    });
    // The cached line breaks do not record the language they were made under, so they have to be
    // dropped by hand.
    connect(&settings, &AppSettings::appLanguageChanged, this, [this] { m_delegate->clearLayouts(); });
}

void LauncherResultList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeScrollBar();
}

void LauncherResultList::placeScrollBar()
{
    const QRect area = viewport()->geometry();
    // The bar's 8 pixels equal the delegate's list inset, so it covers neither row nor slot: in a
    // viewport from x 0 to 399 it takes 392 to 399.
    m_scrollBar->setGeometry(area.right() + 1 - scrollBarWidth, area.top(), scrollBarWidth, area.height());
    m_scrollBar->raise();
}

// Gives a part's rectangle in viewport coordinates, empty for a row that does not exist or for no
// part. Callers map it to the screen themselves.
QRect LauncherResultList::partRect(int row, Part part) const
{
    const QModelIndex index = m_listModel->index(row);
    if (!index.isValid()) {
        return {};
    }
    // The view postpones laying out its items after a change, and visualRect would answer from the
    // old positions. The call that catches up is not const, hence the cast.
    const_cast<LauncherResultList*>(this)->executeDelayedItemsLayout();
    const LauncherResultDelegate::Geometry parts = m_delegate->geometry(visualRect(index), index);
    switch (part) {
    case Part::row:
        return parts.row;
    case Part::pin:
        return parts.pin;
    case Part::action:
        return parts.action;
    case Part::none:
        break;
    }
    return {};
}

std::pair<QModelIndex, LauncherResultList::Part> LauncherResultList::partAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return {QModelIndex(), Part::none};
    }
    return {index, m_delegate->partAt(visualRect(index), index, point)};
}

void LauncherResultList::setHovered(const QModelIndex& index, Part part)
{
    // Move events arrive for nearly every pixel; without this check each would repaint the row
    // although nothing changed.
    if (index == m_hoveredIndex && part == m_hoveredPart) {
        return;
    }
    // The old index is kept before it is overwritten, because the row losing the highlight must be
    // repainted as well as the one gaining it.
    const QPersistentModelIndex previous = m_hoveredIndex;
    m_hoveredIndex = index;
    m_hoveredPart = part;
    m_delegate->setHovered(index, part);
    if (previous.isValid()) {
        viewport()->update(visualRect(previous));
    }
    if (index.isValid()) {
        viewport()->update(visualRect(index));
    }
}

void LauncherResultList::mouseMoveEvent(QMouseEvent* event)
{
    const auto [index, part] = partAt(event->position().toPoint());
    // The row itself has no hover look, so it is recorded as no part and only the two slots light
    // up.
    setHovered(index, part == Part::pin || part == Part::action ? part : Part::none);
    event->accept();
}

void LauncherResultList::leaveEvent(QEvent* event)
{
    setHovered({}, Part::none);
    QListView::leaveEvent(event);
}

void LauncherResultList::mousePressEvent(QMouseEvent* event)
{
    // Rows are buttons, not selectable items: the launcher model alone keeps the selection.
    if (event->button() == Qt::LeftButton) {
        // Remembers where the press landed for the release to compare. Nothing runs yet, so the
        // user can still slide off the part to cancel.
        const auto [index, part] = partAt(event->position().toPoint());
        m_pressedIndex = index;
        m_pressedPart = part;
        m_delegate->setPressed(index, part);
        if (index.isValid()) {
            viewport()->update(visualRect(index));
        }
    }
    event->accept();
}

// Qt sends this event in place of the second press. Since it records no pressed part, the second
// release finds nothing to match, and a double click acts only once.
void LauncherResultList::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void LauncherResultList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const auto [index, part] = partAt(event->position().toPoint());
    const bool same = index.isValid() && index == m_pressedIndex && part == m_pressedPart;
    // The pressed state is cleared and its row repainted before anything runs, because activating
    // may replace the rows and leave these indexes pointing nowhere.
    const QPersistentModelIndex pressed = m_pressedIndex;
    m_pressedIndex = QPersistentModelIndex();
    m_pressedPart = Part::none;
    m_delegate->setPressed({}, Part::none);
    if (pressed.isValid()) {
        viewport()->update(visualRect(pressed));
    }
    event->accept();
    if (same && part != Part::none) {
        activate(index.row(), part);
    }
}

// Carries out a click on one part: the row is selected and executed, the pin is toggled, and the
// action slot either forgets the recommendation at once or opens the entry's menu.
void LauncherResultList::activate(int row, Part part)
{
    if (row < 0 || row >= m_listModel->rowCount()) {
        return;
    }
    // A copy: acting may replace the rows.
    const SearchCandidate candidate = m_listModel->candidate(row);
    switch (part) {
    case Part::row:
        m_model.select(row);
        m_model.execute(candidate, std::nullopt);
        return;
    case Part::pin:
        m_model.togglePin(candidate);
        return;
    case Part::action: {
        if (actionSlot(candidate) == ActionSlot::forget) {
            m_model.forgetRecommendation(candidate);
            return;
        }
        QMenu* menu = contextMenu(candidate, this);
        // The menu deletes itself on closing, but an empty one is never shown and so never closes;
        // it has to be disposed of here.
        if (menu->isEmpty()) {
            menu->deleteLater();
            return;
        }
        const QRect slot = partRect(row, Part::action);
        // popup returns at once and the chosen entry runs later, by which time the rows may have
        // changed; the menu's actions therefore hold copies of the candidate.
        menu->popup(viewport()->mapToGlobal(slot.bottomLeft()));
        return;
    }
    case Part::none:
        return;
    }
}

void LauncherResultList::contextMenuEvent(QContextMenuEvent* event)
{
    const auto [index, part] = partAt(event->pos());
    // Only the row has a context menu; a right click on a slot or between entries is accepted and
    // does nothing.
    if (!index.isValid() || part != Part::row) {
        event->accept();
        return;
    }
    QMenu* menu = contextMenu(m_listModel->candidate(index.row()), this);
    if (menu->isEmpty()) {
        menu->deleteLater();
    } else {
        menu->popup(event->globalPos());
    }
    event->accept();
}

// Opens the selected row's menu for the keyboard and tells whether one was opened. It answers
// false when no listed row is selected or the entry offers no action.
bool LauncherResultList::openSelectedRowMenu()
{
    const qsizetype selected = m_model.selectedIndex();
    if (selected < 0 || selected >= m_listModel->rowCount()) {
        return false;
    }
    const int row = int(selected);
    const QModelIndex index = m_listModel->index(row);
    // A copy: acting may replace the rows.
    const SearchCandidate candidate = m_listModel->candidate(row);
    QMenu* menu = contextMenu(candidate, this);
    // The keys reach neither of the row's slot buttons: their actions come into the menu.
    LauncherModel* model = &m_model;
    if (index.data(LauncherResultListModel::PinnableRole).toBool()) {
        const bool pinned = index.data(LauncherResultListModel::PinnedRole).toBool();
        auto* pin =
            new QAction(SymbolIcons::icon(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin")),
                        index.data(LauncherResultListModel::PinHelpRole).toString(), menu);
        connect(pin, &QAction::triggered, menu, [model, candidate] { model->togglePin(candidate); });
        // In an empty menu this is null, and insertAction then appends the pin. Otherwise the pin
        // goes in front, and the separator is added only because something follows it.
        QAction* first = menu->actions().value(0);
        menu->insertAction(first, pin);
        if (first) {
            menu->insertSeparator(first);
        }
    }
    if (actionSlot(candidate) == ActionSlot::forget) {
        if (!menu->isEmpty()) {
            menu->addSeparator();
        }
        menu->addAction(SymbolIcons::icon(QStringLiteral("eye.slash")),
                        LauncherViewTexts::forgetRecommendation(m_settings.appLanguage()),
                        [model, candidate] { model->forgetRecommendation(candidate); });
    }
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    // Under the row, where the user's eyes are, not wherever the pointer rests; its first entry
    // lit, so that the arrows and Return go on from there.
    updateSelection();
    // The rectangle is read after updateSelection has scrolled; read earlier, it would put the
    // menu where the row used to be.
    menu->popup(viewport()->mapToGlobal(partRect(row, Part::row).bottomLeft()));
    menu->setActiveAction(menu->actions().first());
    return true;
}

// Answers tooltip requests part by part, since one item holds three areas with different help, and
// leaves other events to the base class.
bool LauncherResultList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto [index, part] = partAt(help->pos());
        QString text;
        if (part == Part::pin) {
            text = index.data(LauncherResultListModel::PinHelpRole).toString();
        } else if (part == Part::action) {
            text = index.data(LauncherResultListModel::ActionHelpRole).toString();
        } else if (part == Part::row) {
            text = m_delegate->rowToolTip(visualRect(index), index);
        }
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The part's rectangle limits the tip: it goes away once the pointer leaves that part,
            // even within the same entry.
            QToolTip::showText(help->globalPos(), text, viewport(), partRect(index.row(), part));
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

// Scrolls the launcher model's selected row to the middle and does nothing when the index lies
// outside the rows. The pending layout is finished first, so that the position is worked out from
// the current rows.
void LauncherResultList::updateSelection()
{
    const qsizetype selected = m_model.selectedIndex();
    if (selected < 0 || selected >= m_listModel->rowCount()) {
        return;
    }
    executeDelayedItemsLayout();
    scrollTo(m_listModel->index(int(selected)), QAbstractItemView::PositionAtCenter);
}

void LauncherResultList::addLocationActions(QMenu& menu, const SearchCandidate& candidate) const
{
    const AppLanguage language = m_settings.appLanguage();
    // The actions run after this method has returned, so they capture the model's pointer and a
    // copy of the candidate, not the reference passed in.
    LauncherModel* model = &m_model;
    if (opensOrRevealsLocation(candidate.action)) {
        menu.addAction(SymbolIcons::icon(QStringLiteral("folder")),
                       LauncherViewTexts::revealInFileManager(language),
                       [model, candidate] { model->reveal(candidate); });
    }
    if (LauncherModel::locationURL(candidate)) {
        // The menu wording differs: web searches and websites have an address to copy, other
        // entries a location.
        const bool isAddress =
            candidate.kind == CandidateKind::webSearch || candidate.kind == CandidateKind::website;
        menu.addAction(SymbolIcons::icon(QStringLiteral("doc.on.doc")),
                       LauncherViewTexts::copyLocation(isAddress, language),
                       [model, candidate] { model->copyLocation(candidate); });
    }
}

void LauncherResultList::addApplicationActions(QMenu& menu, const SearchCandidate& candidate) const
{
    // Quit and restart are offered only when the application runs as the menu is built.
    if (m_model.runningApplication(candidate)) {
        const AppLanguage language = m_settings.appLanguage();
        LauncherModel* model = &m_model;
        // Looked up again at the click: the menu may outlive the application.
        menu.addAction(SymbolIcons::icon(QStringLiteral("power")), language.text(UiText::menuQuit),
                       [model, candidate] {
                           if (const auto running = model->runningApplication(candidate)) {
                               model->quitApplication(*running);
                           }
                       });
        menu.addAction(SymbolIcons::icon(QStringLiteral("arrow.clockwise")),
                       language.text(UiText::menuRestart),
                       [model, candidate] { model->restartRunningApplication(candidate); });
        menu.addSeparator();
    }
    addLocationActions(menu, candidate);
    // Whether a recommendation can be forgotten depends on the current query as well as on the
    // kind of entry.
    if (RecommendationDismissalPolicy::canDismiss(m_model.query(), candidate.kind)) {
        menu.addSeparator();
        LauncherModel* model = &m_model;
        menu.addAction(SymbolIcons::icon(QStringLiteral("eye.slash")),
                       LauncherViewTexts::forgetRecommendation(m_settings.appLanguage()),
                       [model, candidate] { model->forgetRecommendation(candidate); });
    }
}

// Builds a menu that deletes itself once closed. It may come back empty, so callers must check for
// that and delete it themselves instead of showing it.
QMenu* LauncherResultList::contextMenu(const SearchCandidate& candidate, QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (candidate.kind == CandidateKind::application) {
        addApplicationActions(*menu, candidate);
    } else {
        addLocationActions(*menu, candidate);
    }
    return menu;
}
