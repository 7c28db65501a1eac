/*
 * Runs the builder's side list: search, sort menu, the rows of commands, and a footer that changes
 * while organising. Changes in the store, the draft, the usage counts or the library come in as
 * signals and end in rebuild, which works out the rows afresh and hands them to WorkflowListModel;
 * WorkflowListDelegate draws them. User actions go the other way, to the session, mostly through
 * queued calls, because they may rebuild the very widgets whose events are being handled. Only the
 * command being renamed has real widgets in its row, and its text field is carried from one
 * rebuild to the next.
 */
#include "Views/Builder/WorkflowListPane.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Platform/UserDefaults.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowDestinationIcon.h"
#include "Views/Builder/WorkflowListDelegate.h"
#include "Views/Builder/WorkflowListModel.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/EmptyContentView.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/SymbolIcons.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kCommandIdRole = WorkflowListModel::idRole;

// The group's name as its header shows it: the destination's own name, or the interface's word
// for several destinations or none.
QString groupName(const WorkflowDestinationSummary& summary, AppLanguage language)
{
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        // Kind single goes with a descriptor that is set, as in WorkflowDestinationIcon::resolve.
        return summary.descriptor->name;
    case WorkflowDestinationSummary::composite:
        return builderText(BuilderText::groupComposite, language);
    case WorkflowDestinationSummary::none:
        break;
    }
    return builderText(BuilderText::groupOther, language);
}

BuilderText sortTitle(WorkflowListSortMode mode)
{
    switch (mode) {
    case WorkflowListSortMode::manual:
        return BuilderText::sortManual;
    case WorkflowListSortMode::usage:
        return BuilderText::sortUsage;
    case WorkflowListSortMode::destination:
        return BuilderText::sortDestination;
    case WorkflowListSortMode::name:
        return BuilderText::sortName;
    }
    // Reached only with a value outside the enum; the manual order's title then serves.
    return BuilderText::sortManual;
}

QString sortSymbol(WorkflowListSortMode mode)
{
    switch (mode) {
    case WorkflowListSortMode::manual:
        return QStringLiteral("line.3.horizontal");
    case WorkflowListSortMode::usage:
        return QStringLiteral("chart.bar");
    case WorkflowListSortMode::destination:
        return QStringLiteral("square.grid.2x2");
    case WorkflowListSortMode::name:
        return QStringLiteral("textformat.abc");
    }
    return {};
}

// The button comes without a parent, so the caller must put it into a layout or otherwise own it.
// Its symbol is tinted once, with the palette it has at creation.
QToolButton* flatButton(const QString& text, const QString& symbol)
{
    auto* button = new QToolButton;
    button->setText(text);
    if (!symbol.isEmpty()) {
        button->setIcon(SymbolIcons::tinted(symbol, button->palette().color(QPalette::ButtonText)));
    }
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// A footer button on a narrow pane: its symbol alone, its text said by its tip and to assistive
// tools.
void showSymbolAloneIf(QToolButton& button, bool compact)
{
    // Nothing is undone for a wide pane: setCompact rebuilds the footer, so the buttons are new
    // each time.
    if (compact) {
        button.setToolTip(button.text());
        button.setAccessibleName(button.text());
        button.setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// What of a command's steps decides where it leads (WorkflowDestinationClassifier): each step's
// kind, the host of an address and the path of an application; texts, keys and waits do not.
QStringList workflowListDestinationInputs(const QList<WorkflowStep>& steps)
{
    QStringList inputs;
    // One entry for each step, in order. Two lists of steps that differ only in a typed text give
    // equal lists, which lets rebuild keep the destination it already knows.
    inputs.reserve(steps.size());
    for (const WorkflowStep& step : steps) {
        QString input = QString::number(int(step.kind)) + QLatin1Char(' ');
        if (step.kind == WorkflowStep::Kind::openURL) {
            input += WorkflowShortcutCatalog::hostOf(step.value);
        } else if (step.kind == WorkflowStep::Kind::openApplication) {
            input += step.value;
        }
        inputs.append(input);
    }
    return inputs;
}

} // namespace

// Builds the fixed parts once (header, list, empty view, footer frame), then connects the signals,
// and last fills the footer and the rows. The stored sort mode is read before that, since rebuild
// depends on it.
WorkflowListPane::WorkflowListPane(WorkflowBuilderSession& session, Services services, QWidget* parent)
    : QWidget(parent), m_session(session), m_services(std::move(services))
{
    const AppLanguage language = session.language();
    if (m_services.defaults) {
        const QVariant stored = m_services.defaults->object(QString::fromLatin1(sortModeKey));
        // A stored value of another type is passed over, and m_sortModeRaw keeps its initial
        // value.
        if (stored.typeId() == QMetaType::QString) {
            m_sortModeRaw = stored.toString();
        }
    }
    setFixedWidth(paneWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(builderText(BuilderText::listTitle, language));
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    titleRow->addWidget(title);
    titleRow->addStretch();
    m_sortMenu = flatButton(QString(), QString());
    m_sortMenu->setObjectName(QStringLiteral("sortMenu"));
    m_sortMenu->setPopupMode(QToolButton::InstantPopup);
    m_sortMenu->setMenu(new QMenu(m_sortMenu));
    titleRow->addWidget(m_sortMenu);
    header->addLayout(titleRow);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(builderText(BuilderText::listSearchPlaceholder, language));
    m_search->setClearButtonEnabled(true);
    header->addWidget(m_search);
    column->addLayout(header);

    // The model calls this for a row's picture when the row is first drawn, so a long list costs
    // lookups only for what is on screen.
    m_rows = new WorkflowListModel(
        [this](const WorkflowDestinationSummary& destination) {
            return WorkflowDestinationIcon::resolve(destination, m_services.shortcutLibrary,
                                                    m_services.applicationIcon, m_session.language());
        },
        this);
    m_list = new QListView;
    m_list->setModel(m_rows);
    m_delegate = new WorkflowListDelegate(*m_rows, language, m_list);
    // The delegate calls this from inside the view's own mouse handling. Ticking refills the list,
    // so it waits until that handling is over; the id is copied into the call because the row may
    // be gone by then. The delete callback works the same way.
    m_delegate->onToggleTick = [this](const QString& id) {
        QMetaObject::invokeMethod(
            this, [this, id] { toggleTicked(id); }, Qt::QueuedConnection);
    };
    m_delegate->onDelete = [this](const QString& id) {
        QMetaObject::invokeMethod(
            this, [this, id] { deleteWithConfirmation(id); }, Qt::QueuedConnection);
    };
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(2);
    m_list->setMouseTracking(true);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list scrolls only to centre a newly shown command (followShownCommand), never by itself
    // to the current row: not at each refill, nor when first shown.
    m_list->setAutoScroll(false);
    // Mouse and drag events reach the viewport, key events the list itself, so both are watched by
    // eventFilter.
    m_list->viewport()->installEventFilter(this);
    m_followTimer = new QTimer(this);
    m_followTimer->setSingleShot(true);
    connect(m_followTimer, &QTimer::timeout, this, &WorkflowListPane::centreShownCommand);
    m_list->installEventFilter(this);
    // Space ticks the current command while the list is being organised.
    auto* tickKey = new QShortcut(QKeySequence(Qt::Key_Space), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(tickKey, &QShortcut::activated, this, [this] {
        const QString id = m_list->currentIndex().data(kCommandIdRole).toString();
        if (m_organizing && !id.isEmpty()) {
            toggleTicked(id);
        }
    });
    column->addWidget(m_list, 1);
    // Takes the same place in the column as the list; rebuild shows one of the two and hides the
    // other.
    m_empty = new EmptyContentView;
    m_empty->setObjectName(QStringLiteral("workflowListEmpty"));
    m_empty->setMinimumHeight(230);
    m_empty->hide();
    column->addWidget(m_empty, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    m_footer = new QWidget;
    new QHBoxLayout(m_footer);
    m_footer->layout()->setContentsMargins(12, 12, 12, 12);
    column->addWidget(m_footer);

    connect(m_search, &QLineEdit::textChanged, this, &WorkflowListPane::rebuild);
    connect(&session.store(), &WorkflowStore::workflowsChanged, this, [this] {
        // A quiet save stores what the list shows already.
        m_mayKeepRows = m_mayKeepRows || !m_rebuildQueued;
        changed();
    });
    connect(&session, &WorkflowBuilderSession::draftChanged, this, &WorkflowListPane::changed);
    connect(&session, &WorkflowBuilderSession::draftChanged, this, &WorkflowListPane::followShownCommand);
    connect(&session, &WorkflowBuilderSession::renameRequested, this, &WorkflowListPane::beginRenaming);
    if (m_services.usage) {
        connect(m_services.usage, &UsageStore::recordsChanged, this, &WorkflowListPane::changed);
    }
    if (m_services.shortcutLibrary) {
        connect(m_services.shortcutLibrary, &WorkflowShortcutLibraryStore::profilesChanged, this, [this] {
            // Known destinations were worked out from the old profiles, so both caches go. The
            // rows may compare equal although a profile's picture is another one now, so the
            // shortcut for unchanged rows is ruled out too.
            m_knownDestinations.clear();
            m_destinationProfiles.reset();
            m_mayKeepRows = false;
            changed();
        });
    }
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const QString id = index.data(kCommandIdRole).toString();
                // rebuild moves the current row by itself, and m_rebuilding keeps that from being
                // taken for the user's choice. An empty id means a header or no row at all.
                if (m_rebuilding || id.isEmpty()) {
                    return;
                }
                QMetaObject::invokeMethod(
                    this, [this, id] { m_session.selectWorkflow(id); }, Qt::QueuedConnection);
            });
    // The shown command's card stays highlighted while the canvas shows it: a click between two cards
    // or below the last, or Ctrl with a click or Space on the card, would take the highlight away.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_rebuilding || m_list->selectionModel()->hasSelection() || !m_session.draft()) {
            return;
        }
        if (const int shown = m_rows->rowOf(m_session.draft()->id); shown >= 0) {
            // Selecting sends selectionChanged again; there is a selection by then, so the second
            // call returns at its first test.
            m_list->selectionModel()->select(m_rows->index(shown), QItemSelectionModel::ClearAndSelect);
        }
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // doubleClicked carries no position, so the point noted by eventFilter at the last press
        // tells whether a button was hit. Two quick clicks on a button must not start a rename.
        if (!m_delegate->isOnButton(m_list->visualRect(index), index, m_list->font(), m_lastPress)) {
            beginRenaming(index.data(kCommandIdRole).toString());
        }
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QString id = m_list->indexAt(at).data(kCommandIdRole).toString();
        if (id.isEmpty()) {
            return;
        }
        const AppLanguage language = m_session.language();
        // Open while the list goes on: a quiet save or a change from elsewhere may refill it meanwhile.
        // The menu is the pane's; each entry acts on the card clicked, by its id.
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("workflowCardMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(builderText(BuilderText::rename, language), this, [this, id] { beginRenaming(id); });
        menu->addAction(builderText(BuilderText::duplicate, language), this, [this, id] {
            // duplicateCurrentWorkflow takes no id and works on the command shown, so the clicked
            // card is shown first.
            m_session.selectWorkflow(id);
            m_session.duplicateCurrentWorkflow();
        });
        menu->addAction(builderText(BuilderText::delete_, language), this,
                        [this, id] { deleteWithConfirmation(id); });
        menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    rebuildFooter();
    rebuild();
}

WorkflowListSortMode WorkflowListPane::sortMode() const
{
    return WorkflowListPresentation::storedSortMode(m_sortModeRaw);
}

void WorkflowListPane::setSortMode(WorkflowListSortMode mode)
{
    // The mode is kept and stored in its raw form; sortMode turns it back into the enum each time
    // it is asked.
    m_sortModeRaw = toRaw(mode);
    if (m_services.defaults) {
        m_services.defaults->setObject(QString::fromLatin1(sortModeKey), m_sortModeRaw);
    }
    rebuild();
}

bool WorkflowListPane::reorderingEnabled() const
{
    // Dragging changes the stored order, so it is allowed only where the list shows that order
    // whole: sorted by hand and not narrowed by a search. Blanks alone do not count as a search.
    return sortMode() == WorkflowListSortMode::manual && m_search->text().trimmed().isEmpty();
}

int WorkflowListPane::usageCount(const QString& id) const
{
    if (!m_services.usage) {
        return 0;
    }
    // Usage records of commands are kept under the id with this prefix. A command without a record
    // counts as 0.
    const auto found = m_services.usage->records().constFind(QStringLiteral("workflow:") + id);
    return found == m_services.usage->records().constEnd() ? 0 : int(found->count);
}

QStringList WorkflowListPane::shownIDs() const
{
    // In the order shown, which in the order by destination is the order of the groups; headers
    // are left out.
    QStringList ids;
    for (const WorkflowListModel::Row& row : m_rows->rows()) {
        if (!row.header) {
            ids.append(row.id);
        }
    }
    return ids;
}

std::shared_ptr<const WorkflowDestinationProfiles> WorkflowListPane::destinationProfiles() const
{
    // Without a library an empty index stands in, so that rebuild can classify in the same way.
    return m_services.shortcutLibrary ? m_services.shortcutLibrary->destinationIndex()
                                      : std::make_shared<const WorkflowDestinationProfiles>();
}

QString WorkflowListPane::editableName(const WorkflowDefinition& shown) const
{
    // The freshest name wins: that of the open draft, then that of a draft kept for a command
    // edited earlier, and last the name handed in.
    if (m_session.draft() && m_session.draft()->id == shown.id) {
        return m_session.draft()->name;
    }
    const auto cached = m_session.cachedDrafts().constFind(shown.id);
    return cached != m_session.cachedDrafts().constEnd() ? cached->name : shown.name;
}

void WorkflowListPane::changed()
{
    // Without a rename under way the redraw happens at once, so callers find the rows up to date
    // on return.
    if (m_renamingID.isEmpty()) {
        rebuild();
        return;
    }
    // Typing a name changes the draft from inside the field's own key handling: the list is
    // redrawn (and re-sorted) right after, with the same field moved into the new row.
    if (!m_rebuildQueued) {
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    }
}

// Works in this order: the sort menu, the visible commands with their destinations, the list of
// rows, the model, the widgets of the renamed row, then the empty view and the footer. It leaves
// early when a quiet save changed nothing shown, and when the renamed command has left the list.
void WorkflowListPane::rebuild()
{
    const AppLanguage language = m_session.language();
    const WorkflowListSortMode mode = sortMode();
    m_sortMenu->setText(builderText(sortTitle(mode), language));
    m_sortMenu->setIcon(SymbolIcons::tinted(sortSymbol(mode), palette().color(QPalette::ButtonText)));
    m_sortMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortMenu->setToolTip(
        builderText(BuilderText::sortHelp, language, {builderText(sortTitle(mode), language)}));
    QMenu* menu = m_sortMenu->menu();
    // The entries are made anew each time, so that the check mark sits on the mode in use.
    menu->clear();
    for (WorkflowListSortMode each : allCasesIn(kWorkflowListSortModeRaw)) {
        QAction* action =
            menu->addAction(SymbolIcons::tinted(each == mode ? QStringLiteral("checkmark") : sortSymbol(each),
                                                palette().color(QPalette::Text)),
                            builderText(sortTitle(each), language));
        connect(action, &QAction::triggered, this, [this, each] {
            // Queued because setSortMode rebuilds, and that clears this menu together with the
            // action now being triggered.
            QMetaObject::invokeMethod(
                this, [this, each] { setSortMode(each); }, Qt::QueuedConnection);
        });
    }

    QHash<QString, int> counts;
    for (const WorkflowDefinition& workflow : m_session.store().workflows()) {
        counts.insert(workflow.id, usageCount(workflow.id));
    }
    // Applications go by their installed names; each path is looked up once per redraw.
    QHash<QString, QString> names;
    const WorkflowApplicationNameLookup applicationName = [this, &names](const QString& path) {
        auto found = names.constFind(path);
        if (found == names.constEnd()) {
            found = names.insert(path, m_session.applicationName(path));
        }
        return std::optional<QString>(*found);
    };
    const auto destinationsOf = [&](const WorkflowDefinition& workflow) {
        // Destinations are looked for in three steps, cheapest first: the same steps as last time,
        // then the same inputs, and only then a new classification.
        auto known = m_knownDestinations.find(workflow.id);
        if (known != m_knownDestinations.end() && known->steps == workflow.steps) {
            return known->summary;
        }
        // A key typed into a step changes its steps, but rarely where they lead.
        QStringList inputs = workflowListDestinationInputs(workflow.steps);
        if (known != m_knownDestinations.end() && known->inputs == inputs) {
            // The new steps are remembered, so that the next redraw already succeeds at the first
            // comparison.
            known->steps = workflow.steps;
            return known->summary;
        }
        // Fetched when first needed and kept until profilesChanged resets it.
        if (!m_destinationProfiles) {
            m_destinationProfiles = destinationProfiles();
        }
        WorkflowDestinationSummary summary =
            WorkflowDestinationClassifier::classifyIndexed(workflow, *m_destinationProfiles, applicationName);
        m_knownDestinations.insert(workflow.id, {workflow.steps, std::move(inputs), summary});
        return summary;
    };
    // Filled side by side with visible: destinations[i] belongs to visible[i]. appendCommand and
    // the groups both rely on that.
    QList<WorkflowDestinationSummary> destinations;
    const QList<WorkflowDefinition> visible =
        WorkflowListPresentation::visibleWorkflows(m_session.visibleWorkflows(), m_search->text(), mode,
                                                   counts, destinationsOf, &destinations, language);

    QList<WorkflowListModel::Row> rows;
    rows.reserve(visible.size());
    // Index into visible of the command being renamed; -1 when there is none or the search hides
    // it. It is not a row number, since headers shift the rows.
    qsizetype renamed = -1;
    const auto appendCommand = [&](qsizetype i) {
        WorkflowListModel::Row row;
        row.id = visible[i].id;
        row.name = visible[i].name;
        if (mode == WorkflowListSortMode::usage) {
            row.countText =
                builderText(BuilderText::useCount, language, {QString::number(usageCount(row.id))});
        }
        row.destination = destinations[i];
        rows.append(row);
        if (row.id == m_renamingID) {
            renamed = i;
        }
    };
    if (mode == WorkflowListSortMode::destination) {
        for (const WorkflowListPresentation::ListGroup& group :
             WorkflowListPresentation::groups(destinations, language)) {
            WorkflowListModel::Row header;
            header.header = true;
            // The members are indexes into destinations, and the first one speaks for the whole
            // group. A group with members 0 and 2 gives a header with the count 2, followed by the
            // commands visible[0] and visible[2].
            header.name = groupName(destinations[group.members.first()], language);
            header.symbol = group.symbol;
            header.countText = QString::number(group.members.size());
            rows.append(header);
            for (const qsizetype member : group.members) {
                appendCommand(member);
            }
        }
    } else {
        for (qsizetype i = 0; i < visible.size(); ++i) {
            appendCommand(i);
        }
    }

    const WorkflowListModel::State state{m_organizing, m_ticked, reorderingEnabled()};
    const QString shownID = m_session.draft() ? m_session.draft()->id : QString();
    // std::exchange comes first, so that the mark is cleared even if a later comparison fails. A
    // command being renamed must already have its widget in the row, or the field would not
    // appear.
    if (std::exchange(m_mayKeepRows, false) && rows == m_rows->rows() && state == m_rows->state() &&
        (renamed < 0 || m_list->indexWidget(m_rows->index(m_rows->rowOf(m_renamingID))))) {
        // Nothing shown changed: the rows, the field being typed in and the place stay.
        const int current = shownID.isEmpty() ? -1 : m_rows->rowOf(shownID);
        if (current >= 0 && m_list->currentIndex().row() != current) {
            m_rebuilding = true;
            m_list->setCurrentIndex(m_rows->index(current));
            m_rebuilding = false;
        }
        rebuildFooter();
        return;
    }
    // From here until it is cleared, changes of the current row and the selection are the list's
    // own and must not reach the session.
    m_rebuilding = true;
    // The name being typed keeps its field (text, cursor, its own undo) across the redraw.
    QLineEdit* kept = m_renameField;
    // The window's focus child, whether or not the window is active just now.
    const bool keptFocus = kept && kept->window()->focusWidget() == kept;
    if (kept) {
        // Taken out of its row before the model changes: a reset drops the row widgets, and the
        // field would be deleted with the row that holds it.
        kept->setParent(nullptr);
    }
    // The position is noted now because a reset sends the list back to the top.
    const int scrolled = m_list->verticalScrollBar() ? m_list->verticalScrollBar()->value() : 0;
    m_rows->setRows(rows, state);
    const int current = shownID.isEmpty() ? -1 : m_rows->rowOf(shownID);
    // After a reset no row is current, so the shown command is made current again; after a change
    // in place it usually still is.
    if (current >= 0 && m_list->currentIndex().row() != current) {
        m_list->setCurrentIndex(m_rows->index(current));
    } else if (current < 0) {
        m_list->clearSelection();
    }
    // A row's widgets, replaced or taken away: the old ones go.
    const auto setRowWidget = [this](int at, QWidget* widget) {
        // A guarded pointer, because the view may itself delete the widget it gives up. It turns
        // null in that case and is not touched again.
        const QPointer<QWidget> old = m_list->indexWidget(m_rows->index(at));
        m_list->setIndexWidget(m_rows->index(at), widget);
        if (old && old != widget) {
            old->hide();
            old->deleteLater();
        }
    };
    // Rows kept in place keep their widgets: the row renamed before gives its own back.
    if (const int before = m_rows->rowOf(m_widgetRowID); before >= 0 && m_widgetRowID != m_renamingID) {
        setRowWidget(before, nullptr);
    }
    m_widgetRowID.clear();
    if (renamed >= 0) {
        // Only the row being renamed is made of widgets: the field stays the one being typed in.
        setRowWidget(m_rows->rowOf(m_renamingID), row(visible[renamed], destinations[renamed]));
        m_widgetRowID = m_renamingID;
    }
    // Laid out at once, so that the list keeps its place: it scrolls only to follow another shown
    // command, and to keep the name being typed in view.
    m_list->doItemsLayout();
    // Only after the layout does the scroll bar have its new range; set earlier, the value could
    // be cut to the old one.
    m_list->verticalScrollBar()->setValue(scrolled);
    if (renamed >= 0 && keptFocus) {
        m_list->scrollTo(m_rows->index(m_rows->rowOf(m_renamingID)));
    }
    m_rebuilding = false;
    if (kept) {
        // A parent means that row took the field back. Changing the parent hid it and took its
        // focus, so both are restored here.
        if (kept->parent()) {
            kept->show();
            if (keptFocus) {
                kept->setFocus();
            }
        } else {
            // The command left the list (a search no longer finds it): renaming ends with it.
            delete kept;
            // Cleared before finishRenaming, which calls rebuild again: that inner call then finds
            // no field to keep and runs through to the end, so nothing is left to do here.
            m_renameField = nullptr;
            if (!m_renamingID.isEmpty()) {
                finishRenaming(m_renamingID);
                return;
            }
        }
    }

    if (visible.isEmpty()) {
        // An empty list has two causes with different texts: a search that finds nothing, or no
        // commands at all.
        const bool searching = !m_search->text().trimmed().isEmpty();
        m_empty->setContent(
            searching ? QStringLiteral("magnifyingglass") : QStringLiteral("rectangle.stack.badge.plus"),
            builderText(searching ? BuilderText::noMatchTitle : BuilderText::emptyListTitle, language),
            builderText(searching ? BuilderText::noMatchDetail : BuilderText::emptyListDetail, language));
    }
    m_empty->setVisible(visible.isEmpty());
    m_list->setVisible(!visible.isEmpty());
    rebuildFooter();
}

// Builds the widget row for the command being renamed, the one case in which rebuild calls it.
// Margins, spacing and sizes repeat those of WorkflowListDelegate::parts, so that the row looks
// like its neighbours; a change to one needs the same change in the other.
QWidget* WorkflowListPane::row(const WorkflowDefinition& workflow,
                               const WorkflowDestinationSummary& destination)
{
    const AppLanguage language = m_session.language();
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    const QString id = workflow.id;
    if (m_organizing) {
        auto* tick = flatButton(QString(), m_ticked.contains(id) ? QStringLiteral("checkmark.circle.fill")
                                                                 : QStringLiteral("circle"));
        tick->setFixedSize(32, 32);
        connect(tick, &QToolButton::clicked, this, [this, id] {
            // Queued because ticking rebuilds the list and replaces this row together with the
            // button being clicked.
            QMetaObject::invokeMethod(
                this, [this, id] { toggleTicked(id); }, Qt::QueuedConnection);
        });
        layout->addWidget(tick);
    }
    auto* handle = new QLabel;
    QColor handleColor = palette().color(QPalette::PlaceholderText);
    handleColor.setAlphaF(reorderingEnabled() ? 0.8f : 0.3f);
    handle->setPixmap(SymbolIcons::tinted(QStringLiteral("line.3.horizontal"), handleColor).pixmap(14, 14));
    handle->setFixedWidth(16);
    handle->setToolTip(builderText(
        reorderingEnabled() ? BuilderText::dragHandleEnabled : BuilderText::dragHandleDisabled, language));
    layout->addWidget(handle);
    layout->addWidget(new WorkflowDestinationIcon(destination, m_services.shortcutLibrary,
                                                  m_services.applicationIcon, language));
    if (m_renamingID == id) {
        // An existing field is used again as it is, with its text, cursor and connections; only a
        // new rename makes one. It starts from the draft's name, which may be newer than the
        // stored one.
        if (!m_renameField) {
            m_renameField = new QLineEdit(editableName(workflow));
            m_renameField->setObjectName(QStringLiteral("renameField"));
            m_renameField->setPlaceholderText(builderText(BuilderText::namePlaceholder, language));
            QFont bold = m_renameField->font();
            bold.setWeight(QFont::DemiBold);
            m_renameField->setFont(bold);
            // The name goes into the draft exactly as typed; trimming happens when it is stored.
            connect(m_renameField, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { m_session.setName(id, text); });
            connect(m_renameField, &QLineEdit::returnPressed, this, [this, id] {
                QMetaObject::invokeMethod(
                    this, [this, id] { finishRenaming(id); }, Qt::QueuedConnection);
            });
            // Escape ends the rename as Return does; it never reaches the window, which would close.
            m_renameField->installEventFilter(this);
            // Leaving the field ends renaming too; moving it into a redrawn row does not.
            connect(m_renameField, &QLineEdit::editingFinished, this, [this, id] {
                // Looked at one turn later, when the focus has settled. By then a rename that
                // Return or Escape has ended fails the test of the id, and finishRenaming is not
                // called twice.
                QMetaObject::invokeMethod(
                    this,
                    [this, id] {
                        // Another control took the focus; the window merely going to the
                        // background leaves the name being typed.
                        if (m_renamingID == id && !m_rebuildQueued && m_renameField &&
                            m_renameField->window()->focusWidget() != m_renameField) {
                            finishRenaming(id);
                        }
                    },
                    Qt::QueuedConnection);
            });
        }
        // Moves the field out of whatever held it, which after rebuild has detached it is nothing.
        m_renameField->setParent(widget);
        layout->addWidget(m_renameField, 1);
    } else {
        auto* name = new ElidedLabel(workflow.name);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        layout->addWidget(name, 1);
    }
    if (sortMode() == WorkflowListSortMode::usage) {
        auto* count =
            new QLabel(builderText(BuilderText::useCount, language, {QString::number(usageCount(id))}));
        count->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(count);
    }
    QColor red(0xFF, 0x3B, 0x30);
    red.setAlphaF(0.82f);
    auto* trash = flatButton(QString(), QString());
    trash->setIcon(SymbolIcons::tinted(QStringLiteral("trash"), red));
    trash->setFixedSize(32, 32);
    trash->setToolTip(builderText(BuilderText::delete_, language));
    trash->setAccessibleName(builderText(BuilderText::delete_, language));
    trash->setEnabled(!m_organizing);
    // A hidden widget takes no room in the layout, so the name widens as it does in the painted
    // rows.
    trash->setVisible(!m_organizing);
    connect(trash, &QToolButton::clicked, this, [this, id] {
        QMetaObject::invokeMethod(
            this, [this, id] { deleteWithConfirmation(id); }, Qt::QueuedConnection);
    });
    layout->addWidget(trash);
    return widget;
}

void WorkflowListPane::setCompact(bool compact)
{
    // An unchanged width class must not rebuild the footer.
    if (compact == m_compact) {
        return;
    }
    m_compact = compact;
    // The search's hint is cut short with … there too: whole in the field's tip.
    m_search->setToolTip(compact ? m_search->placeholderText() : QString());
    rebuildFooter();
}

// Throws away the footer's contents and builds them for the present state: add, duplicate,
// organise and more in normal use, or done and delete while organising. rebuild calls it on each
// redraw, so the number on the delete button and the state of the duplicate button follow the
// ticks and the draft.
void WorkflowListPane::rebuildFooter()
{
    const AppLanguage language = m_session.language();
    QLayout* layout = m_footer->layout();
    FocusHandover handover(m_footer);
    handover.retire(layout);
    // The constructor gave the footer a QHBoxLayout, which is what the cast relies on.
    auto* row = static_cast<QHBoxLayout*>(layout);
    row->setSpacing(10);
    if (!m_organizing) {
        m_add = new QPushButton(
            SymbolIcons::tinted(QStringLiteral("plus"), palette().color(QPalette::ButtonText)),
            builderText(BuilderText::add, language));
        m_add->setFlat(true);
        if (m_compact) {
            m_add->setToolTip(m_add->text());
            m_add->setAccessibleName(m_add->text());
            m_add->setText(QString());
        }
        connect(m_add, &QPushButton::clicked, this, [this] {
            // Creating a command changes the list and with it this footer, so the call waits until
            // the clicked button has finished its own handling. The other buttons here do the
            // same.
            QMetaObject::invokeMethod(
                this, [this] { m_session.createNewWorkflow(); }, Qt::QueuedConnection);
        });
        row->addWidget(m_add);
        QToolButton* copy = flatButton(QString(), QStringLiteral("plus.square.on.square"));
        copy->setToolTip(builderText(BuilderText::duplicateSelected, language));
        copy->setAccessibleName(copy->toolTip());
        copy->setFixedSize(32, 32);
        // Without a shown command there is nothing to duplicate.
        copy->setEnabled(m_session.draft().has_value());
        connect(copy, &QToolButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { m_session.duplicateCurrentWorkflow(); }, Qt::QueuedConnection);
        });
        row->addWidget(copy);
        QToolButton* organize =
            flatButton(builderText(BuilderText::organize, language), QStringLiteral("checklist"));
        showSymbolAloneIf(*organize, m_compact);
        connect(organize, &QToolButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { setOrganizing(true); }, Qt::QueuedConnection);
        });
        row->addWidget(organize);
        row->addStretch();
        QToolButton* more = flatButton(QString(), QStringLiteral("ellipsis.circle"));
        more->setToolTip(builderText(BuilderText::moreActions, language));
        more->setAccessibleName(more->toolTip());
        more->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(more);
        const QColor text = palette().color(QPalette::Text);
        connect(menu->addAction(SymbolIcons::tinted(QStringLiteral("arrow.clockwise"), text),
                                builderText(BuilderText::reload, language)),
                &QAction::triggered, this, [this] {
                    QMetaObject::invokeMethod(
                        this, [this] { m_session.reloadWorkflows(); }, Qt::QueuedConnection);
                });
        connect(menu->addAction(SymbolIcons::tinted(QStringLiteral("arrow.counterclockwise.circle"), text),
                                builderText(BuilderText::restoreInitial, language)),
                &QAction::triggered, this, [this] {
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            const AppLanguage language = m_session.language();
                            // The question may be answered after the pane is gone; the guarded
                            // pointer makes a late answer do nothing.
                            const auto restore = [pane = QPointer<WorkflowListPane>(this)] {
                                if (pane) {
                                    pane->m_session.restoreInitialCommands();
                                }
                            };
                            // Without a confirm service the action runs at once, here and in the
                            // two delete methods.
                            if (!m_services.confirm) {
                                restore();
                                return;
                            }
                            m_services.confirm(builderText(BuilderText::restoreTitle, language),
                                               builderText(BuilderText::restoreMessage, language),
                                               builderText(BuilderText::restoreButton, language), restore);
                        },
                        Qt::QueuedConnection);
                });
        connect(menu->addAction(SymbolIcons::tinted(QStringLiteral("folder"), text),
                                builderText(BuilderText::openFolder, language)),
                &QAction::triggered, this, [this] {
                    if (m_services.openFolder) {
                        m_services.openFolder();
                    }
                });
        more->setMenu(menu);
        row->addWidget(more);
        return;
    }
    QToolButton* done = flatButton(builderText(BuilderText::done, language), QStringLiteral("checkmark"));
    showSymbolAloneIf(*done, m_compact);
    connect(done, &QToolButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { setOrganizing(false); }, Qt::QueuedConnection);
    });
    row->addWidget(done);
    // With nothing ticked there is no delete button, only the one that ends organising.
    if (!m_ticked.isEmpty()) {
        auto* remove = new QPushButton(
            builderText(BuilderText::deleteCount, language, {QString::number(m_ticked.size())}));
        remove->setFlat(true);
        remove->setStyleSheet(QStringLiteral("color: rgba(255, 59, 48, 0.88);"));
        connect(remove, &QPushButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { deleteTickedWithConfirmation(); }, Qt::QueuedConnection);
        });
        row->addWidget(remove);
    }
    row->addStretch();
}

// Starts typing a name in the row of the command. An empty id, as a header gives, and a command no
// longer stored are passed over.
void WorkflowListPane::beginRenaming(const QString& id)
{
    if (id.isEmpty() || !m_session.storedWorkflow(id)) {
        return;
    }
    if (!m_renamingID.isEmpty() && m_renamingID != id) {
        // One rename at a time: the earlier one is finished, and its name saved if its command is
        // the one shown, before another command becomes the draft.
        finishRenaming(m_renamingID);
    }
    // Shown before m_renamingID is set, so the signal for the new draft still redraws at once and
    // the field is made in one go by the rebuild below.
    m_session.selectWorkflow(id);
    if (m_renamingID == id && m_renameField) {
        m_renameField->setFocus();
        return;
    }
    m_renamingID = id;
    rebuild();
    // A search may hide the command, and then there is no row to scroll to; rebuild has already
    // ended the rename in that case.
    if (const int row = m_rows->rowOf(id); row >= 0) {
        m_list->scrollTo(m_rows->index(row));
    }
    // The field is focused on the next turn, once its row is in place and shown.
    QTimer::singleShot(0, this, [this, id] {
        // Checked again, because the rename may have ended or passed to another command in the
        // meantime.
        if (m_renamingID == id && m_renameField) {
            m_renameField->setFocus();
            m_renameField->selectAll();
        }
    });
}

void WorkflowListPane::finishRenaming(const QString& id)
{
    // Return, Escape and loss of focus each queue a call, and more than one may arrive for the
    // same rename. The first clears m_renamingID, and the rest stop here.
    if (m_renamingID != id) {
        return;
    }
    // Return in the field leaves the keyboard on the list, on the row just renamed, where the
    // arrows go on from.
    FocusHandover handover(this);
    handover.setSuccessor(m_list);
    // Both are cleared before the save: its signal then redraws at once instead of queueing, and
    // rebuild does not carry the field on into a new row.
    m_renamingID.clear();
    m_renameField = nullptr; // goes with its row
    if (m_session.draft() && m_session.draft()->id == id) {
        m_session.saveDraft(false);
    }
    rebuild();
}

void WorkflowListPane::setOrganizing(bool organizing)
{
    m_organizing = organizing;
    // Ticks do not outlast the mode, whether it is being entered or left.
    m_ticked.clear();
    rebuild();
}

void WorkflowListPane::toggleTicked(const QString& id)
{
    // remove returns false when the id was not in the set, so one call both tests for the tick and
    // takes it off.
    if (!m_ticked.remove(id)) {
        m_ticked.insert(id);
    }
    rebuild();
}

void WorkflowListPane::deleteWithConfirmation(const QString& id)
{
    const std::optional<WorkflowDefinition> stored = m_session.storedWorkflow(id);
    if (!stored) {
        return;
    }
    const AppLanguage language = m_session.language();
    // The question names the command as the list shows it, which may be an edit not yet stored.
    const QString name = m_session.visibleDefinition(*stored).name;
    const auto remove = [pane = QPointer<WorkflowListPane>(this), id] {
        // The command is looked up again when the answer comes, since it may have been deleted
        // while the question was open.
        if (!pane || !pane->m_session.storedWorkflow(id)) {
            return;
        }
        // The rename ends without a save before the command goes, so the redraw that follows has
        // no field to keep and nothing is written for it.
        pane->m_renamingID.clear();
        pane->m_renameField = nullptr; // goes with its row
        pane->m_session.deleteWorkflow(id);
    };
    if (!m_services.confirm) {
        remove();
        return;
    }
    m_services.confirm(builderText(BuilderText::deleteTitle, language, {name}),
                       builderText(BuilderText::deleteMessage, language),
                       builderText(BuilderText::delete_, language), remove);
}

void WorkflowListPane::deleteTickedWithConfirmation()
{
    if (m_ticked.isEmpty()) {
        return;
    }
    const AppLanguage language = m_session.language();
    const auto remove = [pane = QPointer<WorkflowListPane>(this)] {
        // The ticks are read when the answer comes, not when the question is asked; if organising
        // has ended meanwhile they are gone and nothing is deleted.
        if (!pane || pane->m_ticked.isEmpty()) {
            return;
        }
        // Copied because the set is emptied before the delete. Organising is over by then too, so
        // a redraw sent by the store already shows the normal rows.
        const QSet<QString> ids = pane->m_ticked;
        pane->m_organizing = false;
        pane->m_ticked.clear();
        pane->m_session.deleteWorkflows(ids);
        pane->rebuild();
    };
    if (!m_services.confirm) {
        remove();
        return;
    }
    m_services.confirm(
        builderText(m_ticked.size() == 1 ? BuilderText::bulkDeleteTitleOne : BuilderText::bulkDeleteTitle,
                    language, {QString::number(m_ticked.size())}),
        builderText(BuilderText::bulkDeleteMessage, language), builderText(BuilderText::delete_, language),
        remove);
}

// Moves the dragged command once for each new row it comes over and returns whether it did. With A
// dragged onto B, B becomes the target and A is moved; further events over B return false. When
// the pointer then lies on A itself the target is cleared, so coming onto B again moves A again.
bool WorkflowListPane::dragEnters(const QString& dragged, const QString& target)
{
    if (target != m_dropTargetID) {
        dragLeaves();
    }
    if (!reorderingEnabled() || dragged.isEmpty() || target.isEmpty() || target == dragged ||
        target == m_dropTargetID) {
        return false;
    }
    // Noted before the move, which may rebuild the list: the model keeps its drop target across
    // setRows, so the outline stays on the right command.
    m_dropTargetID = target;
    m_rows->setDropTarget(target);
    m_session.moveWorkflow(dragged, target);
    return true;
}

void WorkflowListPane::dragLeaves()
{
    m_dropTargetID.clear();
    m_rows->setDropTarget({});
}

void WorkflowListPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Where the list stands when first shown is left as it is.
    if (!m_followedID) {
        m_followedID = m_session.draft() ? m_session.draft()->id : QString();
    }
}

void WorkflowListPane::followShownCommand()
{
    const QString shown = m_session.draft() ? m_session.draft()->id : QString();
    // draftChanged also comes for every edit of the same command; only another id moves the list.
    if (!m_followedID || shown == *m_followedID) {
        return;
    }
    m_followedID = shown;
    if (shown.isEmpty()) {
        m_followTimer->stop();
        return;
    }
    // Starting a running timer begins it anew, so quick changes end in one scroll to the last
    // command.
    m_followTimer->start(followDelay());
}

// Gives the milliseconds still to wait before the list may move, 0 when it may move now. While a
// button is held the answer is 50, which makes centreShownCommand ask again. After a press 150 ms
// ago and with a double-click interval of 400 ms it is 250.
int WorkflowListPane::followDelay() const
{
    // A command shown by a press on its card waits until the button is up and a second click of a
    // double click could no longer come: the list must not move under the pointer between the two
    // clicks, nor under a card about to be dragged.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        return 50;
    }
    if (m_pressClock.isValid()) {
        const qint64 left =
            QGuiApplication::styleHints()->mouseDoubleClickInterval() - m_pressClock.elapsed();
        if (left > 0) {
            return int(left);
        }
    }
    return 0;
}

void WorkflowListPane::centreShownCommand()
{
    // Asked again at each timeout, because a button may have been pressed since the timer was
    // started.
    if (const int wait = followDelay(); wait > 0) {
        m_followTimer->start(wait);
        return;
    }
    if (!m_followedID || m_followedID->isEmpty()) {
        return;
    }
    // A command hidden by the search has no row, and the list then stays where it is.
    if (const int row = m_rows->rowOf(*m_followedID); row >= 0) {
        m_list->scrollTo(m_rows->index(row), QAbstractItemView::PositionAtCenter);
    }
}

// Watches three objects: the list's viewport for presses and drags, the rename field for Escape,
// and the list for its keys. Returning true keeps an event from its receiver, so each branch that
// does so must have done all that is needed.
bool WorkflowListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        // The right button opens a card's menu only: the list would make the card current, and the
        // canvas would show its command.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
             event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Kept for the double click, which has to know whether it fell on a button, and for
            // followDelay, which counts from the last press. The event itself goes on to the list.
            m_lastPress = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_pressClock.start();
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves for
            // the two.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->source() == m_list && reorderingEnabled()) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
                // The pressed row is the dragged one; the pointer coming onto another row moves
                // it there, once the event has been handled (the list is refilled by the move).
                const QString dragged = m_list->currentIndex().data(kCommandIdRole).toString();
                const QString onto =
                    m_list->indexAt(drag->position().toPoint()).data(kCommandIdRole).toString();
                // An empty id, from a header or the space between cards, differs from a set target
                // too: dragEnters then clears the outline and moves nothing.
                if (onto != m_dropTargetID) {
                    QMetaObject::invokeMethod(
                        this, [this, dragged, onto] { dragEnters(dragged, onto); }, Qt::QueuedConnection);
                }
            } else {
                // Drags from elsewhere, and the list's own while its order is fixed, are refused.
                drag->ignore();
            }
            return true;
        }
        if (event->type() == QEvent::DragLeave) {
            dragLeaves();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            dragLeaves();
            // The command moved while the drag came over the rows. The list is filled from the store:
            // the view's own move must not happen.
            drop->setDropAction(Qt::IgnoreAction);
            if (drop->source() == m_list && reorderingEnabled()) {
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
    }
    if (watched == m_renameField && m_renameField &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so that it does not make a plain Escape look like one
        // with a modifier.
        const bool escape = key->key() == Qt::Key_Escape &&
                            (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
        if (escape) {
            // Accepting the ShortcutOverride makes Qt deliver Escape as a key press instead of
            // setting off a shortcut. The rename ends on that press alone; repeats of a held key
            // are swallowed without effect.
            key->accept();
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
                // The id is copied now, so that a rename started before the queued call runs is
                // not ended by it.
                const QString id = m_renamingID;
                QMetaObject::invokeMethod(
                    this, [this, id] { finishRenaming(id); }, Qt::QueuedConnection);
            }
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString current = m_list->currentIndex().data(kCommandIdRole).toString();
        // While a name is being typed, these keys must not delete a command.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !current.isEmpty() &&
            m_renamingID.isEmpty()) {
            deleteWithConfirmation(current);
            return true;
        }
        // Goes through beginRenaming as a double click does; for the command already being renamed
        // it just returns the focus to the field.
        if (key->key() == Qt::Key_F2 && !current.isEmpty()) {
            beginRenaming(current);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
