/*
 * Lays out the two-column page of installed applications and keeps its list in step with the
 * model, the pins and the dock. The search field, the order picker, the reload button and the
 * current row call the model, and its listChanged signal comes back to rebuildList(), which makes
 * the rows anew from filteredPlaces(). Ticks are kept in the bulk selection instead, so toggling
 * one calls rebuildList() directly. A row number is also an index into filteredPlaces(), which
 * holds only while the rows come from the model's present list.
 */
#include "Views/Settings/ApplicationSettingsPage.h"

#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Settings/ApplicationEditorPane.h"
#include "Views/Settings/ApplicationListModel.h"
#include "Views/Settings/SettingsColumnBackground.h"
#include "Views/Settings/SettingsListDelegate.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/SiteBulkArea.h"
#include "Views/Settings/SiteSettingsColumns.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/SymbolIcons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSet>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

// The initialisers lean on the order of the members in the header: m_model comes first because
// m_language and m_bulkSelection are read from it. `dock` may be null.
ApplicationSettingsPage::ApplicationSettingsPage(ApplicationSettingsModel::Inputs inputs,
                                                 std::shared_ptr<CandidateIconProvider> icons,
                                                 DockStore* dock, QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<ApplicationSettingsModel>(std::move(inputs))),
      m_language(m_model->settings().appLanguage()), m_dock(dock),
      m_bulkSelection(m_model->usage(), dock, m_language)
{
    setObjectName(QStringLiteral("application-settings-page"));
    const AppLanguage language = m_language;
    SiteSettingsColumns columns(this, siteText(SiteText::appsTitle, language), 320);
    SettingsColumnBackground* listColumn = columns.list();
    QVBoxLayout* column = columns.column();
    auto* reload = new QToolButton(listColumn);
    reload->setObjectName(QStringLiteral("applications-reload"));
    reload->setAutoRaise(true);
    reload->setFixedSize(28, 28);
    // The symbol the size of a 13-point semibold letter, in the text colour.
    reload->setIcon(SymbolIcons::icon(QStringLiteral("arrow.clockwise")));
    reload->setIconSize(QSize(16, 16));
    reload->setToolTip(siteText(SiteText::reloadApps, language));
    reload->setAccessibleName(siteText(SiteText::reloadAppsLabel, language));
    columns.header()->addWidget(reload);

    m_search = columns.addSearchField(QStringLiteral("applications-search"),
                                      siteText(SiteText::searchApps, language));

    auto* sortRow = new QHBoxLayout;
    sortRow->setContentsMargins(16, 10, 16, 10);
    auto* sortLabel = SettingsWidgets::caption(siteText(SiteText::sortOrder, language), listColumn);
    sortLabel->setWordWrap(false);
    sortRow->addWidget(sortLabel);
    sortRow->addStretch(1);
    m_sort = new QComboBox(listColumn);
    m_sort->setObjectName(QStringLiteral("applications-sort"));
    m_sort->setAccessibleName(sortLabel->text());
    m_sort->setFixedWidth(128);
    // Each entry carries the raw form of its order as data. toRaw() must give one of these strings
    // for the current order to be found, and order() turns the chosen one back, so the visible
    // labels can be translated freely.
    m_sort->addItem(siteText(SiteText::sortName, language), QStringLiteral("name"));
    m_sort->addItem(siteText(SiteText::sortRecent, language), QStringLiteral("recentlyUsed"));
    m_sort->addItem(siteText(SiteText::sortFrequent, language), QStringLiteral("frequentlyUsed"));
    SettingsWidgets::selectData(m_sort, ApplicationSettingsSortPolicy::toRaw(m_model->sortOrder()));
    sortRow->addWidget(m_sort);
    column->addLayout(sortRow);
    column->addWidget(SettingsWidgets::divider(listColumn));

    m_state = new QLabel(listColumn);
    m_state->setObjectName(QStringLiteral("applications-state"));
    m_state->setForegroundRole(QPalette::PlaceholderText);
    m_state->setContentsMargins(16, 12, 16, 12);
    m_state->setWordWrap(true);
    column->addWidget(m_state);
    m_rows = new ApplicationListModel(icons, this);
    m_list = new QListView(listColumn);
    m_list->setObjectName(QStringLiteral("applications-list"));
    m_list->setModel(m_rows);
    auto* delegate = new SettingsListDelegate(34, 54, language, m_list);
    delegate->onToggleTick = [this](const QModelIndex& index) { toggleTick(index.row()); };
    m_list->setItemDelegate(delegate);
    // Lets the view measure one row and use that height for the others, so the delegate has to
    // give every row the same size.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Its rows show the selection, not the keyboard: the ring does.
    FocusRing::installOn(m_list);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSpacing(0);
    m_list->setContentsMargins(8, 4, 8, 4);
    // The list, its viewport and the style sheet all have to give up their background for the
    // column behind to show through.
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    column->addWidget(m_list, 1);
    // Has to exist before the first rebuildList() below, which ends by calling sync() on it.
    m_bulkArea = std::make_unique<SiteBulkArea>(
        m_bulkSelection, language, column, listColumn, [this] { return listedIDs(); },
        [this] { rebuildList(); });
    // Space ticks the current row, as a click on its tick box does.
    auto* tickKey = new QShortcut(QKeySequence(Qt::Key_Space), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    // With no current row this passes -1, which toggleTick() turns away. The shortcut's widget
    // context keeps it to the list itself, so a space typed into the search field stays text.
    connect(tickKey, &QShortcut::activated, this, [this] { toggleTick(m_list->currentIndex().row()); });
    m_editor = new ApplicationEditorPane(*m_model, icons, language, columns.editorHolder());
    columns.setEditor(m_editor);

    connect(reload, &QToolButton::clicked, m_model.get(), &ApplicationSettingsModel::reloadApplications);
    connect(m_search, &QLineEdit::textChanged, m_model.get(), &ApplicationSettingsModel::setSearchText);
    // activated is sent for a choice by the user only, so selecting an entry from code does not
    // write the order back to the model.
    connect(m_sort, &QComboBox::activated, this, [this] {
        m_model->setSortOrder(ApplicationSettingsSortPolicy::order(m_sort->currentData().toString()));
    });
    // The selection model exists only since setModel() above; giving the list another model would
    // replace it and lose this connection. An invalid index is passed over, so losing the current
    // row does not clear the model's selection.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) {
                    m_model->select(index.data(ApplicationListModel::pathRole).toString());
                }
            });
    connect(m_model.get(), &ApplicationSettingsModel::listChanged, this,
            &ApplicationSettingsPage::rebuildList);
    // Each row carries whether it is in the dock, so the rows are made again when the dock reports
    // a change.
    if (m_dock) {
        connect(m_dock, &DockStore::itemIDsChanged, this, &ApplicationSettingsPage::rebuildList);
        connect(m_dock, &DockStore::modeChanged, this, &ApplicationSettingsPage::rebuildList);
        connect(m_dock, &DockStore::automaticItemIDsChanged, this, &ApplicationSettingsPage::rebuildList);
    }
    // Draws what the model holds now. The reload comes last, when listChanged is already
    // connected, so that its result reaches the list.
    rebuildList();
    m_model->reloadApplications();
}

// Members go in reverse order of declaration, m_bulkArea before the m_bulkSelection it was built
// on and m_model last. The child widgets are deleted after that by QWidget, so their destructors
// must not use the model.
ApplicationSettingsPage::~ApplicationSettingsPage() = default;

// Replaces all rows, then finds the current row again, sets the line for an empty list and syncs
// the bulk area, in that order.
void ApplicationSettingsPage::rebuildList()
{
    const QList<qsizetype>& places = m_model->filteredPlaces();
    const QList<IndexedApplication>& applications = m_model->applications();
    // The dock's and the pins' lists are read once for every row.
    const QStringList pinned = m_model->usage() ? m_model->usage()->pinnedCandidateIDs() : QStringList();
    // A set, because it is searched once for each row.
    const QSet<QString> pins(pinned.cbegin(), pinned.cend());
    const bool tickable = m_bulkSelection.isAvailable();
    QList<ApplicationListModel::Row> rows;
    rows.reserve(places.size());
    for (const qsizetype place : places) {
        const IndexedApplication& application = applications.at(place);
        // An application without an identifier is still listed, but all four flags are then false:
        // it shows as neither pinned nor in the dock and cannot be ticked.
        const auto id = ApplicationSettingsModel::candidateID(application);
        rows.append({application,
                     m_model->captionAt(place),
                     {id && pins.contains(*id), id && m_bulkSelection.isInDock(*id), id && tickable,
                      id && m_bulkSelection.contains(*id)}});
    }
    // Holds until the function ends. Otherwise making a row current below would send
    // currentChanged and call select() on the model in the middle of a rebuild.
    const QSignalBlocker blocker(m_list->selectionModel());
    m_rows->setRows(rows);
    // Matched by path, since searching and sorting move the row numbers. If the selected
    // application is filtered out, no row is made current and the model keeps its selection.
    const auto selected = m_model->selectedPath();
    for (int i = 0; selected && i < rows.size(); ++i) {
        if (rows.at(i).application.url.path() == *selected) {
            m_list->setCurrentIndex(m_rows->index(i));
            break;
        }
    }
    // Until the first scan is back the list is simply empty: a line that says so would only flash.
    const bool loading = m_model->isLoading() && rows.isEmpty();
    // Tells two cases apart: with 40 applications and none matching the search the text is
    // noMatches, with no applications at all it is noApps.
    if (rows.isEmpty() && !loading) {
        m_state->setText(
            siteText(m_model->applications().isEmpty() ? SiteText::noApps : SiteText::noMatches, m_language));
    }
    m_state->setVisible(rows.isEmpty() && !loading);
    syncBulkArea();
}

// Applications without an identifier are skipped, so a position here is not a row number: of three
// rows whose second has none, two identifiers come back and the last belongs to row 2.
QStringList ApplicationSettingsPage::listedIDs() const
{
    QStringList ids;
    for (const qsizetype place : m_model->filteredPlaces()) {
        if (const auto id = ApplicationSettingsModel::candidateID(m_model->applications().at(place))) {
            ids.append(*id);
        }
    }
    return ids;
}

void ApplicationSettingsPage::toggleTick(int row)
{
    // A row outside the list gives an invalid index, whose data reads as false, so it ends here
    // too.
    const QModelIndex index = m_rows->index(row);
    if (!index.data(ApplicationListModel::tickableRole).toBool()) {
        return;
    }
    // The rows date from the last rebuild while the places are read from the model now, so the row
    // is checked against them as well before at() is used.
    const QList<qsizetype>& places = m_model->filteredPlaces();
    if (row < 0 || row >= places.size()) {
        return;
    }
    if (const auto id = ApplicationSettingsModel::candidateID(m_model->applications().at(places.at(row)))) {
        m_bulkSelection.toggle(*id);
        // The rows hold a copy of the tick state, so they are made again to show the new one.
        rebuildList();
    }
}

void ApplicationSettingsPage::syncBulkArea()
{
    m_bulkArea->sync();
}
