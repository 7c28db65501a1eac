/*
 * Builds the websites page out of a searchable, sortable list beside an editor pane and turns what
 * the user does there into calls on the model. Edits flow one way and news the other: a click, key
 * or drop calls the model, and its signals make the page refill the rows or move the highlight.
 * The highlight is set with the list's selection signals blocked, so showing the model's choice is
 * not mistaken for a new one by the user. Ticks live beside the model in the bulk selection,
 * together with pin and dock state, and changes there redraw the list too. Questions, file
 * choosing and cropping run in window-modal boxes that answer later through callbacks.
 */
#include "Views/Settings/WebsiteSettingsPage.h"

#include "Core/CandidateIdentifier.h"
#include "Models/InterfaceText.h"
#include "Platform/FreedMemory.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Settings/SettingsColumnBackground.h"
#include "Views/Settings/SettingsListDelegate.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/SiteSettingsColumns.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Settings/WebsiteListModel.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/TextPaste.h"
#include "Views/Shared/WebsiteIconView.h"
#include "Views/Shared/WindowModalBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A switch whose text wraps in the narrow column instead of being cut; clicking the text toggles it.
class WrappingToggle : public QWidget {
public:
    // Takes its starting state from the caller and reports later changes through onToggle. The
    // caller does not hear about the starting state, because the box is set before the signal is
    // connected.
    WrappingToggle(const QString& text, bool checked, std::function<void(bool)> onToggle, QWidget* parent)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_box = new QCheckBox(this);
        m_box->setChecked(checked);
        m_box->setAccessibleName(text);
        row->addWidget(m_box, 0, Qt::AlignTop);
        m_label = new QLabel(text, this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        // A plain label does nothing with a click, so its mouse events are watched here and handed
        // to the box.
        m_label->installEventFilter(this);
        row->addWidget(m_label, 1);
        QObject::connect(m_box, &QCheckBox::toggled, this, std::move(onToggle));
    }
    QCheckBox* box() const { return m_box; }

protected:
    // Toggling the box rather than calling onToggle directly keeps one path: the box changes,
    // emits toggled, and that runs the callback, just as a click on the box itself does. Returning
    // true ends the handling of the release there.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
            m_box->toggle();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QCheckBox* m_box;
    QLabel* m_label;
};

} // namespace

// The initializers depend on one another: m_language is read from the settings held by m_model,
// and m_bulkSelection takes m_language. Members are initialized in the order the class declares
// them, not the order written here, so the declarations must keep model, language, bulk selection
// in that sequence.
WebsiteSettingsPage::WebsiteSettingsPage(WebsiteSettingsModel::Inputs inputs, UsageStore* usage,
                                         DockStore* dock, const QSet<QString>& initialBulkSelection,
                                         QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<WebsiteSettingsModel>(std::move(inputs))), m_usage(usage),
      m_language(m_model->settings().appLanguage()), m_dock(dock), m_bulkSelection(usage, dock, m_language)
{
    setObjectName(QStringLiteral("website-settings-page"));
    const AppLanguage language = m_language;
    // Deletion and restoring both ask through this member. The action passed in runs later, from
    // the answer, so callers guard the page with a QPointer and capture by value what they need.
    confirm = [this, language](const QString& title, const QString& message, const QString& action,
                               std::function<void()> confirmed) {
        SettingsWidgets::ask(this, title, message, action, siteText(SiteText::cancel, language), true,
                             std::move(confirmed));
    };
    chooseImage = [this, language](std::function<void(const QUrl&)> chosen) {
        auto* dialog = new QFileDialog(this, siteText(SiteText::chooseImage, language), QString(),
                                       siteText(SiteText::imageFilter, language));
        dialog->setFileMode(QFileDialog::ExistingFile);
        // The callback is called just for an accepted dialog with a file in it; cancelling calls
        // nothing, so callers need no case for it.
        WindowModalBox::open(dialog, this, [dialog, chosen = std::move(chosen)](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
                chosen(QUrl::fromLocalFile(dialog->selectedFiles().first()));
            }
        });
    };
    // The pending crop is copied into the sheet's callback because this call returns while the
    // sheet is still open. applyCrop therefore gets the site and draft as they were when the
    // picture was chosen, whatever is selected by then.
    presentCrop = [this, language](const PendingWebsiteIconCrop& pending) {
        WindowModalBox::open(
            new WebsiteIconCropSheet(
                pending.image,
                [this, pending](const QByteArray& png) { return m_model->applyCrop(pending, png); }, language,
                this),
            this);
    };

    SiteSettingsColumns columns(this, siteText(SiteText::websitesTitle, language), 300);
    SettingsColumnBackground* list = columns.list();
    QVBoxLayout* column = columns.column();
    QHBoxLayout* header = columns.header();
    m_bulk = new QPushButton(SymbolIcons::icon(QStringLiteral("text.badge.plus")),
                             siteText(SiteText::bulk, language), list);
    m_bulk->setObjectName(QStringLiteral("websites-bulk-import"));
    header->addWidget(m_bulk);
    m_add =
        new QPushButton(SymbolIcons::icon(QStringLiteral("plus")), siteText(SiteText::add, language), list);
    m_add->setObjectName(QStringLiteral("websites-add"));
    header->addWidget(m_add);

    m_search =
        columns.addSearchField(QStringLiteral("websites-search"), siteText(SiteText::searchSites, language));

    auto* sortRow = new QHBoxLayout;
    sortRow->setContentsMargins(12, 12, 12, 12);
    auto* rules = new QPushButton(SymbolIcons::icon(QStringLiteral("photo.on.rectangle.angled")),
                                  siteText(SiteText::iconRules, language), list);
    sortRow->addWidget(rules);
    sortRow->addStretch(1);
    m_sort = new QComboBox(list);
    m_sort->setObjectName(QStringLiteral("websites-sort"));
    m_sort->setAccessibleName(siteText(SiteText::sortOrder, language));
    m_sort->setFixedWidth(112);
    // The data strings, not the translated labels, carry the choice: toRaw() must produce one of
    // them for the stored order to be preselected, and sortOrder() turns the chosen one back into
    // the enum.
    m_sort->addItem(siteText(SiteText::sortManual, language), QStringLiteral("manual"));
    m_sort->addItem(siteText(SiteText::sortName, language), QStringLiteral("name"));
    m_sort->addItem(siteText(SiteText::sortUrl, language), QStringLiteral("url"));
    SettingsWidgets::selectData(m_sort, WebsiteSettingsModel::toRaw(m_model->sortOrder()));
    sortRow->addWidget(m_sort);
    column->addLayout(sortRow);

    AppSettings& settings = m_model->settings();
    auto* toggles = new QVBoxLayout;
    toggles->setContentsMargins(16, 0, 16, 10);
    toggles->setSpacing(6);
    // The switch folds the policy into two states: on means askEveryTime, and any other policy
    // shows as off. Switching it off stores executeDirectly.
    auto* linkConfirmation = new WrappingToggle(
        siteText(SiteText::linkConfirmation, language),
        settings.webExecutionPolicy() == AppSettings::ExternalActionPolicy::askEveryTime,
        [&settings](bool on) {
            settings.setWebExecutionPolicy(on ? AppSettings::ExternalActionPolicy::askEveryTime
                                              : AppSettings::ExternalActionPolicy::executeDirectly);
        },
        list);
    linkConfirmation->box()->setObjectName(QStringLiteral("websites-link-confirmation"));
    toggles->addWidget(linkConfirmation);
    // Both toggles capture the AppSettings object itself, not a copy, and write to it at once.
    // They do not go through the draft or the save button, and they rely on the settings living as
    // long as the page.
    auto* autoFetch = new WrappingToggle(
        siteText(SiteText::iconAutoFetch, language), settings.websiteIconAutoFetch(),
        [&settings](bool on) { settings.setWebsiteIconAutoFetch(on); }, list);
    autoFetch->setToolTip(siteText(SiteText::iconAutoFetchHelp, language));
    toggles->addWidget(autoFetch);
    column->addLayout(toggles);
    column->addWidget(SettingsWidgets::divider(list));

    // Shares the column with the list and stands in for its rows when there are none;
    // rebuildList() chooses its text and whether it shows.
    m_empty = new QLabel(list);
    m_empty->setObjectName(QStringLiteral("websites-empty"));
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_empty);
    m_rows = new WebsiteListModel(m_model->store(), this);
    m_list = new QListView(list);
    m_list->setObjectName(QStringLiteral("websites-list"));
    m_list->setModel(m_rows);
    auto* delegate = new SettingsListDelegate(WebsiteIconView::outerSide(WebsiteListModel::iconSide), 58,
                                              language, m_list);
    delegate->onToggleTick = [this](const QModelIndex& index) { toggleTick(index.row()); };
    m_list->setItemDelegate(delegate);
    // Lets the view measure one row and reuse that height for the others, which matters with tens
    // of thousands of sites. It holds as long as the delegate gives rows the same size.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Its rows show the selection, not the keyboard: the ring does.
    FocusRing::installOn(m_list);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSpacing(0);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setContentsMargins(0, 6, 0, 6);
    column->addWidget(m_list, 1);
    // Space ticks the current row, as a click on its tick box does.
    auto* tickKey = new QShortcut(QKeySequence(Qt::Key_Space), m_list, nullptr, nullptr, Qt::WidgetShortcut);
    // With no current row the index is invalid and its row is -1, which toggleTick() turns away.
    connect(tickKey, &QShortcut::activated, this, [this] { toggleTick(m_list->currentIndex().row()); });
    // Moving through the list with the keys or the pointer chooses the site, as a click did.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // An invalid index means the list lost its current row, for example when a search
                // hides it. That is not the user deselecting, so the model keeps its selection and
                // the editor its content.
                if (index.isValid()) {
                    m_model->select(index.data(WebsiteListModel::idRole).toUuid());
                }
            });

    // While anything is ticked the pin / add-to-dock bar takes the restore row's place.
    m_bulkArea = std::make_unique<SiteBulkArea>(
        m_bulkSelection, language, column, list, [this] { return listedIDs(); }, [this] { rebuildList(); });
    // Placed in the column right where the bulk bar goes; syncBulkArea() shows one or the other.
    m_restoreArea = new QWidget(list);
    auto* restoreColumn = new QVBoxLayout(m_restoreArea);
    restoreColumn->setContentsMargins(0, 0, 0, 0);
    restoreColumn->setSpacing(0);
    restoreColumn->addWidget(SettingsWidgets::divider(m_restoreArea));
    auto* restoreRow = new QHBoxLayout;
    restoreRow->setContentsMargins(16, 14, 16, 14);
    m_restore =
        makeSettingsSaveBarSecondaryButton(siteText(SiteText::restoreDefaults, language),
                                           QStringLiteral("arrow.counterclockwise"), false, m_restoreArea);
    m_restore->setObjectName(QStringLiteral("websites-restore"));
    restoreRow->addWidget(m_restore);
    restoreRow->addStretch(1);
    restoreColumn->addLayout(restoreRow);
    column->addWidget(m_restoreArea);
    m_editor = new WebsiteEditorPane(*m_model, language, columns.editorHolder());
    columns.setEditor(m_editor);

    connect(m_search, &QLineEdit::textChanged, m_model.get(), &WebsiteSettingsModel::setSearchText);
    // activated comes from the user's choice alone, so preselecting the stored order above does
    // not write it back.
    connect(m_sort, &QComboBox::activated, this, [this] {
        m_model->setSortOrder(WebsiteSettingsModel::sortOrder(m_sort->currentData().toString()));
    });
    connect(m_bulk, &QPushButton::clicked, this, &WebsiteSettingsPage::openBulkImport);
    // The new draft comes first, so that the name field being focused already belongs to the new
    // site.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_model->makeNewWebsite();
        m_editor->nameField()->setFocus();
    });
    // The button borrows the editor's signal, so the list and the editor open the same sheet
    // through the one handler below.
    connect(rules, &QPushButton::clicked, m_editor, &WebsiteEditorPane::iconRulesRequested);
    connect(m_editor, &WebsiteEditorPane::iconRulesRequested, this, [this] {
        WindowModalBox::open(new WebsiteIconRulesSheet(m_model->store(), m_language, this), this);
    });
    connect(m_restore, &QPushButton::clicked, this, &WebsiteSettingsPage::restoreDefaultsAfterAsking);
    connect(m_editor, &WebsiteEditorPane::shortcutRefused, this, &WebsiteSettingsPage::showAlert);
    // A paste shortened to fit a field within this page is reported on the model's message line,
    // where the next edit withdraws it.
    TextPaste::setCutTeller(*this, [this](TextPaste::Cut cut) {
        m_model->showFieldNotice(TextPaste::cutMessage(cut, m_language));
    });
    connect(m_editor, &WebsiteEditorPane::chooseImageRequested, this, [this] {
        chooseImage([page = QPointer<WebsiteSettingsPage>(this)](const QUrl& file) {
            if (page && !file.isEmpty()) {
                page->handleImage(file);
            }
        });
    });
    connect(m_editor, &WebsiteEditorPane::imageDropped, this, [this](const QUrl& url) {
        // The picture is read as soon as its address is here (the dragging program may let go of its
        // file once it is done with the drop), but the crop sheet, which waits for the user, opens
        // only after the drop was answered: the dragging program is not kept waiting for the sheet.
        if (const auto pending = m_model->prepareWebsiteIcon(url)) {
            // The timer is tied to the page, so a page closed before the event loop comes round
            // opens no sheet. The image itself was read already and travels in the copy.
            QTimer::singleShot(0, this, [this, crop = *pending] { presentCrop(crop); });
        }
    });
    // The id is taken when the question is asked, so the site named in the title is the one
    // deleted even if the selection changes before the answer. Without a selected site nothing is
    // asked.
    connect(m_editor, &WebsiteEditorPane::deleteRequested, this, [this] {
        const auto website = m_model->deletionCandidate();
        if (!website) {
            return;
        }
        confirm(siteText(SiteText::deleteTitle, m_language, {website->name}),
                siteText(SiteText::deleteMessage, m_language), siteText(SiteText::deleteButton, m_language),
                [page = QPointer<WebsiteSettingsPage>(this), id = website->id] {
                    if (page) {
                        page->m_model->deleteWebsite(id);
                    }
                });
    });
    // A changed list refills the rows and leaves the scroll position alone; a changed selection
    // just moves the highlight and scrolls to it.
    connect(m_model.get(), &WebsiteSettingsModel::listChanged, this, &WebsiteSettingsPage::rebuildList);
    connect(m_model.get(), &WebsiteSettingsModel::selectionChanged, this, [this] { showSelection(true); });
    // Pins and dock contents change outside this page as well, and rows carry markers for both, so
    // these changes refill the list. Either store may be absent, and its markers then stay off.
    if (m_usage) {
        connect(m_usage, &UsageStore::pinnedCandidateIDsChanged, this, &WebsiteSettingsPage::rebuildList);
    }
    if (m_dock) {
        connect(m_dock, &DockStore::itemIDsChanged, this, &WebsiteSettingsPage::rebuildList);
        connect(m_dock, &DockStore::modeChanged, this, &WebsiteSettingsPage::rebuildList);
        connect(m_dock, &DockStore::automaticItemIDsChanged, this, &WebsiteSettingsPage::rebuildList);
    }
    // The initial ticks go in ahead of appear(), and appear() comes after the connections above,
    // since a signal sent earlier would reach no slot of the page.
    if (m_bulkSelection.isAvailable()) {
        m_bulkSelection.tickInitially(initialBulkSelection);
    }
    // Lists the sites, ticks included, once.
    m_model->appear();
}

WebsiteSettingsPage::~WebsiteSettingsPage()
{
    // Its rows, freed as the page goes (given back after a quiet moment, once they are).
    FreedMemory::giveBackSoon();
}

// Brings the view in line with the model in a fixed order: gather the sites and markers, refill
// the rows, restore the scroll position, then the highlight, the empty text and the bottom bar.
// The highlight must follow the refill because it looks up the selected site's new row.
void WebsiteSettingsPage::rebuildList()
{
    const QList<RegisteredWebsite> websites = m_model->filteredWebsites();
    const QSet<QString> pinned =
        m_usage ? QSet<QString>(m_usage->pinnedCandidateIDs().cbegin(), m_usage->pinnedCandidateIDs().cend())
                : QSet<QString>();
    // Only the few sites pinned, in the dock or ticked carry a marker: the rows of the others, tens
    // of thousands of them, need no identifier each.
    QSet<QUuid> markable;
    const auto mayBeMarked = [&markable](const auto& identifiers) {
        for (const QString& identifier : identifiers) {
            // Pins, ticks and dock entries can name other kinds of candidates, such as
            // applications; those have no row here and are skipped.
            const CandidateIdentifier::Parsed parsed = CandidateIdentifier::parse(identifier);
            if (parsed.kind == CandidateIdentifier::Kind::website) {
                markable.insert(QUuid::fromString(parsed.value));
            }
        }
    };
    mayBeMarked(pinned);
    mayBeMarked(m_bulkSelection.ticked());
    if (m_dock) {
        mayBeMarked(m_dock->activeItemIDs());
    }
    // Builds the identifier string just for sites in markable. With 20,000 rows, 3 pinned sites, 1
    // ticked and no dock, at most 4 strings are made instead of 20,000. For the rest, marked is
    // false and && stops before the lookups, so the empty candidate is not searched for. Whether
    // ticking is available does not depend on the site and is passed on for unmarked rows too.
    const auto markers = [&](const RegisteredWebsite& website) -> SettingsListMarkers {
        const bool marked = markable.contains(website.id);
        const QString candidate = marked ? CandidateIdentifier::website(website.id) : QString();
        return {marked && pinned.contains(candidate), marked && m_bulkSelection.isInDock(candidate),
                m_bulkSelection.isAvailable(), marked && m_bulkSelection.contains(candidate)};
    };
    // The list keeps its place: rows added, removed or changed in one place keep it by themselves;
    // a list refilled all over is laid out at once so that the place can be kept.
    const int scrolled = m_list->verticalScrollBar()->value();
    bool refilled = false;
    {
        // Changing rows can move the view's current index, and the connected handler would then
        // select another site in the model and reload the editor. The inner block limits the
        // silence to the refill.
        const QSignalBlocker blocker(m_list->selectionModel());
        refilled = m_rows->setRows(websites, markers);
    }
    if (refilled) {
        // The scroll bar's range comes from the layout, which a view normally puts off. Laid out
        // now, the range fits the new rows and setValue() can return to the old place. A shorter
        // list clamps it: from 900 with a new maximum of 400, the list ends at 400.
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(scrolled);
    }
    // No scrolling here: a refill caused by a pin or a dock change must not pull the list away
    // from where the user is looking.
    showSelection(false);
    if (m_model->sitesComing()) {
        m_empty->setText(m_language.text(UiText::viewWebsitesLoading));
    } else {
        // The whole store is checked, not the filtered list, to tell having no sites at all from a
        // search that matches none.
        const bool none = m_model->store().websites().isEmpty();
        m_empty->setText(siteText(none ? SiteText::noWebsites : SiteText::noMatches, m_language));
    }
    m_empty->setVisible(websites.isEmpty());
    syncBulkArea();
    // The rows of tens of thousands of sites leave as much freed behind them as they hold.
    FreedMemory::giveBackSoon();
}

// Copies the model's selection onto the view, and scrolls to it when reveal is set.
void WebsiteSettingsPage::showSelection(bool reveal)
{
    // Blocking stops the signal that would send this selection back to the model as a user's
    // choice. The view learns of selection changes through the same signals, so both paths out of
    // this method ask for a repaint themselves; without that the old highlight would stay on
    // screen.
    const QSignalBlocker blocker(m_list->selectionModel());
    // -1 stands for no selected site as well as for one the search has filtered out. The second
    // case clears the highlight while the model keeps the site selected.
    const int row = m_model->selectedID() ? m_rows->rowOf(*m_model->selectedID()) : -1;
    if (row < 0) {
        m_list->selectionModel()->clear();
        m_list->viewport()->update();
        return;
    }
    const QModelIndex index = m_rows->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (reveal) {
        m_list->scrollTo(index);
    }
    m_list->viewport()->update();
}

// Serves both the tick box and the space key. The row is checked against the current rows because
// the key may come with no current row, and a row that is not tickable is left alone.
void WebsiteSettingsPage::toggleTick(int row)
{
    if (row < 0 || row >= m_rows->rowCount() || !m_rows->rows().at(row).markers.tickable) {
        return;
    }
    const QString candidate = CandidateIdentifier::website(m_rows->rows().at(row).website.id);
    m_bulkSelection.toggle(candidate);
    // Only the tick changes: the row is redrawn where it is.
    m_rows->setTicked(row, m_bulkSelection.contains(candidate));
    syncBulkArea();
}

// Gives the identifiers of the sites on view, in their listed order. The bulk area gets this as a
// callback, so it works with the search and order of the moment it asks.
QStringList WebsiteSettingsPage::listedIDs() const
{
    QStringList ids;
    for (const RegisteredWebsite& website : m_model->filteredWebsites()) {
        ids.append(CandidateIdentifier::website(website.id));
    }
    return ids;
}

void WebsiteSettingsPage::syncBulkArea()
{
    // sync() reports whether the bulk bar is on view, and the restore row takes the opposite
    // state, so the two do not show together.
    m_restoreArea->setVisible(!m_bulkArea->sync());
}

void WebsiteSettingsPage::restoreDefaultsAfterAsking()
{
    // Says where the file will be found afterwards: a list that could not be read is kept aside under
    // its unreadable name, with no copy besides.
    const QString fileName = QFileInfo(m_model->store().filePath()).fileName();
    // The message names the copy after the store's own file: a file called sites.json gives
    // "sites.json.replaced-…" when the list is kept, and "sites.json.unreadable-…" otherwise. The
    // dots stand for the part of the name that is not known yet.
    const QString message =
        m_model->store().restoreKeepsList()
            ? siteText(SiteText::restoreMessage, m_language, {fileName + QStringLiteral(".replaced-…")})
            : siteText(SiteText::restoreMessageUnreadable, m_language,
                       {fileName + QStringLiteral(".unreadable-…")});
    confirm(siteText(SiteText::restoreTitle, m_language), message,
            siteText(SiteText::restoreButton, m_language), [page = QPointer<WebsiteSettingsPage>(this)] {
                if (page) {
                    page->m_model->restoreDefaults();
                }
            });
}

// The sheet is given the registered sites as they are at opening. Its import goes through the
// model, which hands back the running import for the sheet to use.
void WebsiteSettingsPage::openBulkImport()
{
    WindowModalBox::open(
        new WebsiteBulkImportSheet(
            m_model->store().websites(),
            [this](const QList<RegisteredWebsite>& websites) { return m_model->importWebsites(websites); },
            m_language, this),
        this);
}

void WebsiteSettingsPage::handleImage(const QUrl& url)
{
    // A picture the model turns down yields no pending crop, and no sheet opens. Unlike a drop,
    // the file dialog leaves no other program waiting, so the sheet can open right away.
    if (const auto pending = m_model->prepareWebsiteIcon(url)) {
        presentCrop(*pending);
    }
}

// Shows why the recorder's shortcut was refused; the text comes from the editor's signal, and just
// the title is chosen here.
void WebsiteSettingsPage::showAlert(const QString& message)
{
    SettingsWidgets::tell(this, siteText(SiteText::shortcutUnusable, m_language), message);
}
