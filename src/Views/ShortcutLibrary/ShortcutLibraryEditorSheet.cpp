/*
 * Shows the services that have hot keys as a searchable list beside a pane that edits the chosen
 * one. A click or a new service goes through select(), which sets the selection and the state
 * being edited, refreshes the list and builds the pane; the pane's fields write into that state,
 * and a save hands it to the store. The draft and the target hold an added service's edits, the
 * additional shortcuts those of a built-in profile. A large library is listed on a worker, and
 * that listing serves only while the store still holds the very list it was made from.
 */
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/WebAddressRule.h"
#include "Core/Workflow/ShortcutEntryRowsPolicy.h"
#include "Core/Workflow/ShortcutLibraryMerging.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Platform/BackgroundPriority.h"
#include "Platform/DataFile.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/WindowModalBox.h"
#include "Views/Shared/WorkAheadPool.h"
#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"
#include "Views/ShortcutLibrary/ShortcutLibraryApplicationPicker.h"
#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"
#include "Views/ShortcutLibrary/ShortcutLibraryText.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QFuture>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

using SidebarRow = ShortcutLibrarySidebarModel::Row;

// The rows of a library's services and their names folded for the search, in the library's order.
// A service without a site is listed only where its application is found: with no way to look
// (made on a worker, ahead), each is listed and its place kept for the sheet to look.
struct LibraryListing {
    // Shared, because the sidebar's listing points at these rows instead of copying them and keeps
    // them alive as one of its owners.
    std::shared_ptr<const QList<SidebarRow>> rows;
    // One text per row, added in the same order, so the number of a matching text is also the
    // number of its row.
    FoldedTextSearch foldedNames;
    // The rows of services without a site, and their places in the library.
    QList<std::pair<qsizetype, qsizetype>> applicationRows;
};

// Rows and library places drift apart as soon as a service is skipped. If the library's first
// profile extends a built-in one and its third has no site, the third becomes row 1 and, without a
// way to look for applications, is noted as the pair {1, 2}: row first, library place second.
LibraryListing listLibrary(const QList<CustomShortcutProfile>& library,
                           const std::function<bool(const CustomShortcutProfile&)>& applicationFound)
{
    auto rows = std::make_shared<QList<SidebarRow>>();
    LibraryListing listing;
    rows->reserve(library.size());
    // The user's versions of built-in profiles are listed under those profiles instead.
    const QSet<QString> extensions =
        ShortcutLibraryMerging::additionalProfileIds(library, WorkflowShortcutCatalog::profiles());
    // Made once, so that the rows share these two strings instead of each service building its
    // own.
    const QString globe = QStringLiteral("globe");
    const QString app = QStringLiteral("app");
    for (qsizetype i = 0; i < library.size(); ++i) {
        const CustomShortcutProfile& profile = library[i];
        // An id starting with "website." is listed here even when its profile counts as an
        // extension of a built-in one.
        if (extensions.contains(profile.id) && !profile.id.startsWith(QLatin1String("website."))) {
            continue;
        }
        if (profile.webHosts.isEmpty()) {
            if (applicationFound && !applicationFound(profile)) {
                continue;
            }
            if (!applicationFound) {
                // The size before the row is appended is the number the row is about to get.
                listing.applicationRows.append({rows->size(), i});
            }
        }
        SidebarRow row;
        row.text = profile.name;
        row.isWeb = !profile.webHosts.isEmpty();
        row.symbol = row.isWeb ? globe : app;
        if (profile.customIconPath) {
            row.iconPath = profile.customIconPath;
        } else {
            // Looked for only when the row is shown: a look-up by name for each of thousands of
            // sites would hold the list back.
            row.findsApplication = true;
            row.iconPath = profile.applicationPath;
            row.applicationAliases = profile.applicationAliases;
        }
        // The model's row holds a plain int; the sheet turns it back into a Selection when it
        // reads the row.
        row.selection = int(ShortcutLibraryEditorSheet::Selection::custom);
        row.id = profile.id;
        row.size = QSize(0, 44);
        // The row and its folded name have to be added together: a row without a name, or a name
        // without a row, would shift every later search result onto the wrong service.
        rows->append(std::move(row));
        // Folded as a whole as the search is (a character may fold to more than one).
        listing.foldedNames.beginText();
        // Read from the profile, since the row that also held the name has just been moved away.
        listing.foldedNames.appendFolded(profile.name.toCaseFolded());
    }
    listing.foldedNames.finish();
    listing.rows = std::move(rows);
    return listing;
}

// The listing made ahead of the sheet's opening, and the library it was made from.
struct HeldListing {
    // This copy shares its data with the store's list. While it is held, no other list can come to
    // lie at the same address, and a change to the store's list makes that one move to new data.
    // Comparing addresses is therefore enough to tell whether the listing still fits.
    QList<CustomShortcutProfile> library;
    QFuture<LibraryListing> listing;
};

// The listing made ahead, while anyone holds it (see prepareListingAhead): once the builder and
// every sheet that asked for it are gone, neither the rows nor the library they were made from stay.
std::weak_ptr<HeldListing>& heldListing()
{
    static std::weak_ptr<HeldListing> held;
    return held;
}

// The listing made ahead from this very list, once made.
std::optional<LibraryListing> listingAhead(const QList<CustomShortcutProfile>& library)
{
    // Locked into a strong pointer first, so that the listing cannot be freed between the checks
    // and the reading of its result.
    const std::shared_ptr<HeldListing> held = heldListing().lock();
    // Compared by address and length, not by content, which costs the same for ten services as for
    // tens of thousands. An unfinished listing counts as none, because result() would block the
    // caller until the worker is done.
    if (!held || !held->listing.isFinished() || held->library.constData() != library.constData() ||
        held->library.size() != library.size()) {
        return std::nullopt;
    }
    return held->listing.result();
}

QFrame* sheetDivider(Qt::Orientation orientation)
{
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame draws its line in the text colour, which is why `color` is set and not a
    // background.
    line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,0.3);"));
    return line;
}

// The list of services beside the chosen one's fields, and narrower where the sheet has less than
// the room of a common screen.
constexpr int kLibrarySidebarWidth = 240;
constexpr int kLibraryNarrowSidebarWidth = 180;
// The sheet's width from which the list gets its full width: at 760 the list is 240 wide, at 759
// it is 180.
constexpr int kLibraryRoomyWidth = 760;

QLabel* editorLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    // Names come from the user and from imported files. Left to itself a QLabel guesses whether a
    // text is markup; as plain text, a name with angle brackets is shown as it was written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A heading's text on lines `room` wide: broken after a space or a "・" where one fits, so that a
// word stays whole, and only a part wider than a line is broken where it has to be.
QStringList headingLines(const QString& whole, const QFont& font, int room)
{
    // Works in two passes: whole parts are first gathered into lines as long as they fit, then
    // each line that is still too wide is broken by a text layout.
    const QFontMetricsF metrics(font);
    QStringList parts;
    QString part;
    // The space or dot stays at the end of the part it closes: "Added services" is cut into "Added
    // " and "services", so joining the parts gives the text back unchanged.
    for (const QChar c : whole) {
        part += c;
        if (c == QLatin1Char(' ') || c == QChar(0x30FB)) {
            parts << part;
            part.clear();
        }
    }
    if (!part.isEmpty()) {
        parts << part;
    }
    QStringList lines;
    QString line;
    for (const QString& each : parts) {
        // The first part of a line is taken whatever its width, or a part wider than `room` would
        // leave an empty line before it. The width is measured trimmed, so that a space at the end
        // of a line does not push a fitting word to the next.
        if (line.isEmpty() || metrics.horizontalAdvance((line + each).trimmed()) <= room) {
            line += each;
            continue;
        }
        lines << line.trimmed();
        line = each;
    }
    lines << line.trimmed();
    // A part wider than a line alone, broken wherever the text's own rules allow.
    QStringList broken;
    for (const QString& each : lines) {
        QTextLayout layout(each, font);
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            // The width decides how much text the piece takes, so it has to be set before the
            // piece's start and length are read.
            piece.setLineWidth(room);
            broken << each.mid(piece.textStart(), piece.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return broken;
}

// Gives null when no catalog profile has the id; rebuildDetail then falls back to the service pane
// or the empty one.
const WorkflowShortcutProfile* catalogProfile(const QString& id)
{
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        if (profile.id == id) {
            return &profile;
        }
    }
    return nullptr;
}

} // namespace

// Makes the dialogs used in an ordinary run. Each function returns as soon as its box is open; the
// callback runs later, when the user has accepted, and not at all after a cancel. `parent` is both
// the widget whose window is blocked and the owner whose end silences the callback.
ShortcutLibrarySheetDialogs ShortcutLibrarySheetDialogs::standard(QWidget* parent, AppLanguage language)
{
    ShortcutLibrarySheetDialogs dialogs;
    const QString json = QStringLiteral("JSON (*.json)");
    // The part shared by the three file dialogs. The dialog is made by the caller of `ask` and
    // frees itself on closing, which WindowModalBox arranges.
    const auto ask = [parent](QFileDialog* dialog, QFileDialog::AcceptMode mode, Chosen chosen) {
        dialog->setAcceptMode(mode);
        // A file to be saved may not exist yet, while one to be opened has to.
        dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                            : QFileDialog::ExistingFile);
        // The dialog's deletion on closing is deferred to the event loop, so it still exists when
        // `finished` arrives and its selected files can be read here.
        WindowModalBox::open(dialog, parent, [dialog, chosen = std::move(chosen)](int result) {
            if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
                chosen(dialog->selectedFiles().first());
            }
        });
    };
    dialogs.openJSON = [parent, json, ask](const QString& title, Chosen chosen) {
        ask(new QFileDialog(parent, title, {}, json), QFileDialog::AcceptOpen, std::move(chosen));
    };
    dialogs.saveJSON = [parent, json, ask](const QString& title, const QString& name, Chosen chosen) {
        ask(new QFileDialog(parent, title, name, json), QFileDialog::AcceptSave, std::move(chosen));
    };
    dialogs.openImage = [parent, ask](const QString& title, Chosen chosen) {
        ask(new QFileDialog(parent, title, {},
                            QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.gif *.bmp *.webp *.svg)")),
            QFileDialog::AcceptOpen, std::move(chosen));
    };
    dialogs.pickApplication = [parent, language](const QList<IndexedApplication>& applications,
                                                 std::function<void(const IndexedApplication&)> picked) {
        ShortcutLibraryApplicationPicker::pick(parent, applications, language, std::move(picked));
    };
    dialogs.confirmDelete = [parent, language](const QString& title, const QString& message,
                                               std::function<void()> confirmed) {
        auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
        SettingsWidgets::setTitleAndMessage(*box, title, message);
        QPushButton* remove =
            box->addButton(libraryText(LibraryText::delete_, language), QMessageBox::DestructiveRole);
        box->addButton(libraryText(LibraryText::cancel, language), QMessageBox::RejectRole);
        // Return presses Delete; Escape presses Cancel, the one button with the reject role.
        box->setDefaultButton(remove);
        // With buttons of its own a message box gives a result code that does not say which one
        // was pressed, so the code is ignored and the clicked button is compared.
        WindowModalBox::open(box, parent, [box, remove, confirmed = std::move(confirmed)](int) {
            if (box->clickedButton() == remove) {
                confirmed();
            }
        });
    };
    return dialogs;
}

// Sets up the state first, then the widgets, then fills them. The store's signals are connected
// last, so that nothing in the store can call into a half-built sheet.
ShortcutLibraryEditorSheet::ShortcutLibraryEditorSheet(WorkflowShortcutLibraryStore& store,
                                                       Environment environment,
                                                       std::optional<ShortcutLibraryContext> context,
                                                       bool showsCloseButton, AppLanguage language,
                                                       QWidget* parent)
    : QWidget(parent), m_store(store), m_environment(std::move(environment)), m_context(std::move(context)),
      m_showsCloseButton(showsCloseButton), m_language(language)
{
    setObjectName(QStringLiteral("shortcutLibrarySheet"));
    // Presented on its own it takes the room of a sheet; inside the settings window it shares the
    // width with the window's sidebar, and on a small screen it has what the page has: its list
    // of services narrows and a key's row puts what the key does under its keys.
    if (m_showsCloseButton) {
        setMinimumSize(980, 620);
    } else {
        setMinimumSize(480, 520);
    }
    // The applications come first, since startFromLibrary hands them to the policy that picks the
    // starting state. The sidebar's model does not exist yet at this point, which
    // reloadApplications allows for.
    reloadApplications();
    startFromLibrary();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("librarySidebar"));
    sidebar->setFixedWidth(kLibrarySidebarWidth);
    m_sidebar = sidebar;
    // Lets the background that paintSidebarBackground sets by style sheet be painted on this
    // widget.
    sidebar->setAttribute(Qt::WA_StyledBackground);
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(14, 14, 14, 14);
    header->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    auto* title = editorLabel(libraryText(LibraryText::services, m_language));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    auto* add = new QToolButton;
    add->setText(libraryText(LibraryText::add, m_language));
    add->setIcon(SymbolIcons::icon(QStringLiteral("plus")));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setToolTip(libraryText(LibraryText::addHelp, m_language));
    add->setAccessibleName(add->text());
    m_addButton = add;
    // The button has no action of its own: a click opens the menu at once.
    add->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(add);
    addMenu->setTitle(libraryText(LibraryText::addHelp, m_language));
    addMenu->addAction(SymbolIcons::icon(QStringLiteral("app")),
                       libraryText(LibraryText::chooseApplication, m_language), this, [this] {
                           // The environment may leave out a dialog; the command then does
                           // nothing.
                           if (!m_environment.dialogs.pickApplication) {
                               return;
                           }
                           // Read again, so that the picker offers the applications known now and
                           // not those of the sheet's opening.
                           reloadApplications();
                           // The picker answers after this handler has returned, and the sheet may
                           // have been closed by then, hence the guarded pointer.
                           m_environment.dialogs.pickApplication(
                               m_installed, [sheet = QPointer<ShortcutLibraryEditorSheet>(this)](
                                                const IndexedApplication& picked) {
                                   if (sheet) {
                                       // The picker may have stood open for a while, so the list
                                       // is read once more before the new service is matched
                                       // against it.
                                       sheet->reloadApplications();
                                       sheet->beginNewApplication(picked);
                                   }
                               });
                       });
    addMenu->addAction(SymbolIcons::icon(QStringLiteral("globe")),
                       libraryText(LibraryText::addWebService, m_language), this,
                       [this] { beginNewWebService(); });
    add->setMenu(addMenu);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(add);
    header->addLayout(titleRow);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("library-search"));
    m_search->setPlaceholderText(libraryText(LibraryText::searchPlaceholder, m_language));
    m_search->setClearButtonEnabled(true);
    // Only the list follows the search. The pane keeps the service it shows and its unsaved edits,
    // even when that service's row is filtered out.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        rebuildSidebar();
    });
    header->addWidget(m_search);
    side->addLayout(header);
    side->addWidget(sheetDivider(Qt::Horizontal));
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("libraryServices"));
    m_rows = new ShortcutLibrarySidebarModel(
        [this](const SidebarRow& row) {
            // A row marked findsApplication has only hints (a stored path, a name, aliases), which
            // are resolved here, when its icon is asked for. Other rows carry the path to draw
            // from.
            const std::optional<QString> path =
                row.findsApplication ? resolvedApplicationPath(row.iconPath, row.text, row.applicationAliases)
                                     : row.iconPath;
            return QIcon(ShortcutLibraryTargetIcon::render(row.symbol, path, row.isWeb, 28, scheme(),
                                                           m_environment.applicationIcon,
                                                           devicePixelRatioF()));
        },
        [this](const QString& name) { return libraryText(LibraryText::selectRow, m_language, {name}); },
        m_list);
    m_list->setModel(m_rows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // Its rows show the selection, not the keyboard: the ring does.
    FocusRing::installOn(m_list);
    m_list->setIconSize(QSize(28, 28));
    m_list->setSpacing(2);
    // With the bar on at all times the rows keep the same width in a short and a long list, so a
    // search does not change where the headings break.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setTextElideMode(Qt::ElideRight);
    // The viewport's size changes reach eventFilter, which fits the headings to the new width.
    m_list->viewport()->installEventFilter(this);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; padding: 8px; }"
                                         "QListView::item { border-radius: 8px; padding: 4px 4px; }"
                                         "QListView::item:selected { background: rgba(127,127,127,0.2);"
                                         " color: palette(text); }"));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Headings and notes are not selectable, so a click on one opens nothing.
        if (m_rebuildingSidebar || !(index.flags() & Qt::ItemIsSelectable)) {
            return;
        }
        const auto kind = Selection(index.data(ShortcutLibrarySidebarModel::selectionRole).toInt());
        const QString id = index.data(ShortcutLibrarySidebarModel::idRole).toString();
        // Kind and id are compared together, because the id alone does not tell: the row of an
        // unsaved service has an empty one.
        if (kind == m_selection && id == m_selectedId) {
            return; // the row already shown keeps its unsaved edits
        }
        select(kind, id);
    });
    // The row shown in the detail stays highlighted: a click below the last row or on a heading
    // would take the highlight away while the detail still shows it.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A list being refilled loses its selection for a moment, which is not the user's doing.
        // When the highlight is put back below, this handler runs again, finds a selection and
        // stops.
        if (m_rebuildingSidebar || m_list->selectionModel()->hasSelection()) {
            return;
        }
        // With the shown service filtered out there is no row to highlight.
        if (m_shownRow >= 0) {
            m_list->selectionModel()->select(m_rows->index(m_shownRow), QItemSelectionModel::Select);
        }
    });
    side->addWidget(m_list, 1);
    side->addWidget(sheetDivider(Qt::Horizontal));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 12, 12, 12);
    bottom->setSpacing(8);
    auto* bulk = new QToolButton;
    bulk->setText(libraryText(LibraryText::bulkRegister, m_language));
    bulk->setIcon(SymbolIcons::icon(QStringLiteral("tray.and.arrow.down")));
    bulk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bulk->setPopupMode(QToolButton::InstantPopup);
    auto* bulkMenu = new QMenu(bulk);
    bulkMenu->addAction(SymbolIcons::icon(QStringLiteral("square.and.arrow.down")),
                        libraryText(LibraryText::importJSON, m_language), this, [this] { importJSON(); });
    bulkMenu->addAction(SymbolIcons::icon(QStringLiteral("doc.badge.plus")),
                        libraryText(LibraryText::saveTemplate, m_language), this,
                        [this] { saveImportTemplate(); });
    bulk->setMenu(bulkMenu);
    auto* reload = new QToolButton;
    reload->setIcon(SymbolIcons::icon(QStringLiteral("arrow.clockwise")));
    reload->setToolTip(libraryText(LibraryText::reloadHelp, m_language));
    reload->setAccessibleName(reload->toolTip());
    // Where the environment can rescan, the sheet asks for that and leaves its own list alone;
    // applicationsChanged is the step that takes a new list in. Without a rescan the list is
    // simply read again.
    connect(reload, &QToolButton::clicked, this, [this] {
        if (m_environment.rescanApplications) {
            m_environment.rescanApplications();
        } else {
            applicationsChanged();
        }
    });
    bottom->addWidget(bulk);
    bottom->addStretch(1);
    bottom->addWidget(reload);
    m_reloadButton = reload;
    side->addLayout(bottom);
    m_footer = editorLabel({});
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(12, 0, 12, 10);
    // Hidden until setImportMessage has something to say, so that it takes no room under the
    // buttons.
    m_footer->hide();
    side->addWidget(m_footer);
    row->addWidget(sidebar);
    row->addWidget(sheetDivider(Qt::Vertical));

    m_detail = new QStackedWidget;
    m_detail->setObjectName(QStringLiteral("libraryDetail"));
    row->addWidget(m_detail, 1);

    paintSidebarBackground();
    // Both calls need all the widgets above: the list is filled through its model, and the pane's
    // controls are chained in the Tab order after the reload button.
    rebuildSidebar();
    rebuildDetail();
    // What the library's other writers change is listed at the next change made here. Connected
    // first, so that a library coming in (listed afresh below) leaves the rows up to date.
    connect(&m_store, &WorkflowShortcutLibraryStore::profilesChanged, this, [this] {
        // Only marks the list: updateSidebar makes the rows again when it sees the mark.
        m_sidebarOutdated = true;
        // Dropped outright and not left to the comparison in listableCustomProfiles: a change made
        // in place can leave the list's address and length as they were.
        m_listable.reset();
    });
    // A change written in the background could not be stored: said here, whatever is shown by then.
    connect(&m_store, &WorkflowShortcutLibraryStore::writeFailed, this,
            &ShortcutLibraryEditorSheet::showWriteFailure);
    if (!m_store.isLoaded()) {
        // Shown before the library is read: once it is in, the sheet starts from it, unless the user
        // has begun something meanwhile.
        m_started = std::tuple(m_selection, m_selectedId, m_draft, m_additionalShortcuts);
        // Only the first change counts as the library's arrival; later ones just mark the list as
        // outdated.
        connect(&m_store, &WorkflowShortcutLibraryStore::profilesChanged, this,
                &ShortcutLibraryEditorSheet::libraryArrived, Qt::SingleShotConnection);
    }
}

// Sets the selection and the state being edited from the store, the context and the installed
// applications. It touches no widget, so after the constructor its caller has to rebuild the
// sidebar and the pane. It also replaces whatever was being edited, which is why libraryArrived
// calls it only when nothing was begun.
void ShortcutLibraryEditorSheet::startFromLibrary()
{
    const ShortcutLibraryInitialState initial =
        ShortcutLibraryStartPolicy::initialState(m_store.profiles(), m_context, m_installed);
    // Converted by number: the policy's selection values and the sheet's have to stay in the same
    // order.
    m_selection = Selection(int(initial.selection));
    m_selectedId = initial.selectedId;
    m_draft = initial.draft;
    if (m_draft) {
        // The editor works on rows in editing form, which end in a blank row to type into; the
        // stored form is made again on saving.
        m_draft->shortcuts = ShortcutEntryRowsPolicy::editingRows(m_draft->shortcuts);
    }
    m_targetIsWeb = initial.targetIsWeb;
    m_targetValue = initial.targetValue;
    const WorkflowShortcutProfile* builtIn =
        m_selection == Selection::builtIn ? catalogProfile(m_selectedId) : nullptr;
    // With no built-in profile selected the additional rows are still put in editing form, from an
    // empty list, so no earlier profile's rows remain.
    m_additionalShortcuts = ShortcutEntryRowsPolicy::editingRows(builtIn ? m_store.editableShortcuts(*builtIn)
                                                                         : QList<CustomShortcutEntry>{});
}

// Can run twice for one arrival. A large library not yet listed only starts the worker and
// returns; the watcher calls this again when the worker is done, and the listing is then found.
// Should the store's list have changed meanwhile, the listing no longer matches and a new one is
// started for the list as it is then.
void ShortcutLibraryEditorSheet::libraryArrived()
{
    const QList<CustomShortcutProfile>& library = m_store.profiles();
    if (library.size() >= kListingAheadFrom && !listingAhead(library)) {
        // Tens of thousands of mirrored sites are listed on a worker; the sheet stays as it was
        // shown until then, and starts from the library once they are listed.
        const std::shared_ptr<const void> ahead = prepareListingAhead(library);
        // The registry of listings holds only a weak pointer. Without this member the listing
        // would be freed before it could be used.
        m_listingAhead = ahead;
        auto* listed = new QFutureWatcher<LibraryListing>(this);
        connect(listed, &QFutureWatcherBase::finished, this, [this, listed] {
            // Deferred, because the watcher is still sending the signal that brought us here.
            listed->deleteLater();
            libraryArrived();
        });
        // Set after the connection is made, so that a listing already finished is reported too.
        // The pointer is not null here: the library has at least kListingAheadFrom services, for
        // which a listing is made.
        listed->setFuture(std::static_pointer_cast<const HeldListing>(ahead)->listing);
        return;
    }
    // Compares selection, draft and additional rows with what they were at the opening; a single
    // typed letter is enough to count as begun.
    const bool untouched =
        m_started && *m_started == std::tuple(m_selection, m_selectedId, m_draft, m_additionalShortcuts);
    // Kept through the wait for the worker, so that edits made during it are noticed too, and
    // given up only now.
    m_started.reset();
    if (untouched) {
        startFromLibrary();
        rebuildSidebar();
        rebuildDetail();
    } else {
        // The user's edits stay in the pane; only the list takes in the library.
        rebuildSidebar();
    }
}

void ShortcutLibraryEditorSheet::paintSidebarBackground()
{
    const bool dark = scheme() == ColorScheme::dark;
    m_sidebar->setStyleSheet(dark
                                 ? QStringLiteral("#librarySidebar { background: rgb(9,10,11); }")
                                 : QStringLiteral("#librarySidebar { background: rgba(255,255,255,0.78); }"));
}

// The base class goes first. Changes that arrive while the sidebar is being rebuilt are passed
// over, as that rebuild is what causes them or already uses the new colours.
void ShortcutLibraryEditorSheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Into or out of the dark: the sidebar's ground with the symbols drawn on it.
    if (event->type() == QEvent::PaletteChange && m_sidebar && !m_rebuildingSidebar) {
        paintSidebarBackground();
        // The icons were drawn for the former colour scheme, so they are dropped before the rows
        // are set again.
        m_rows->forgetIcons();
        rebuildSidebar(); // its headings take their colours when they are made
    }
}

void ShortcutLibraryEditorSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Inside the settings window on a small screen the list of services gives way to the fields
    // of the one chosen, which would otherwise scroll across.
    if (!m_showsCloseButton && m_sidebar) {
        // A sheet with its own close button is at least 980 wide, above this limit of 760, so only
        // the embedded one has to adapt.
        const bool narrow = width() < kLibraryRoomyWidth;
        m_sidebar->setFixedWidth(narrow ? kLibraryNarrowSidebarWidth : kLibrarySidebarWidth);
        // There the add button is its symbol alone (its tip says what it adds), so that the list's
        // title stays on one line beside it.
        m_addButton->setToolButtonStyle(narrow ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
}

// Read from the palette each time and not stored, so it follows a change of theme. A window colour
// of lightness 30 counts as dark, one of 240 as light; the border lies between 127 and 128.
ColorScheme ShortcutLibraryEditorSheet::scheme() const
{
    return palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

// reloadApplications marks the list as outdated, so updateSidebar compares the rows afresh and
// does more than move the highlight. The pane is not built again, which leaves unsaved edits in
// place.
void ShortcutLibraryEditorSheet::applicationsChanged()
{
    reloadApplications();
    updateSidebar();
}

void ShortcutLibraryEditorSheet::reloadApplications()
{
    // Without a scan function there are simply no applications: built-in profiles are not listed,
    // and a service without a site needs a stored path that exists.
    m_installed =
        m_environment.scanApplications ? m_environment.scanApplications() : QList<IndexedApplication>{};
    m_installedByNameKey.clear();
    // Walked from the end, because a later insert replaces an earlier one with the same key. Of
    // two applications with one name at places 2 and 5, place 5 goes in first and 2 replaces it,
    // so the one listed first wins.
    for (qsizetype i = m_installed.size() - 1; i >= 0; --i) {
        m_installedByNameKey.insert(ShortcutLibrarySidebarPolicy::nameKey(m_installed[i].name), i);
    }
    // The rows' applications and the icons found for them may be others now.
    m_sidebarOutdated = true;
    // The cached listing knows which services to leave out by the applications installed when it
    // was made.
    m_listable.reset();
    // Null on the constructor's first call, which comes before the model is made.
    if (m_rows) {
        m_rows->forgetIcons();
    }
}

// Pairs each catalog profile with the installed application found for it, in the catalog's order,
// and leaves out profiles without one. A search matches on either name, the profile's or the
// application's, ignoring case; an empty one lets all pairs through.
QList<std::pair<WorkflowShortcutProfile, IndexedApplication>>
ShortcutLibraryEditorSheet::filteredInstalledProfiles() const
{
    const QString query = m_searchText.trimmed();
    QList<std::pair<WorkflowShortcutProfile, IndexedApplication>> pairs;
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        const auto application = ShortcutLibrarySidebarPolicy::installedApplication(profile, m_installed);
        if (!application) {
            continue;
        }
        if (query.isEmpty() || profile.name.contains(query, Qt::CaseInsensitive) ||
            application->name.contains(query, Qt::CaseInsensitive)) {
            pairs.append({profile, *application});
        }
    }
    return pairs;
}

// Starts listing a large library on the worker, or joins a listing already made or under way for
// the same list. The caller has to keep the returned pointer, since nothing else keeps the listing
// alive. Its type is hidden from callers, who only hold it. A library below kListingAheadFrom
// gives null unless it is already held: it is listed on the spot when needed.
std::shared_ptr<const void>
ShortcutLibraryEditorSheet::prepareListingAhead(const QList<CustomShortcutProfile>& library)
{
    std::shared_ptr<HeldListing> held = heldListing().lock();
    // An unfinished listing is handed out as well, so two callers never start the same work twice
    // for one list.
    if (held && held->library.constData() == library.constData() && held->library.size() == library.size()) {
        return held;
    }
    if (library.size() < kListingAheadFrom) {
        return nullptr;
    }
    held = std::shared_ptr<HeldListing>(
        new HeldListing{library, QtConcurrent::run(&workAheadPool(),
                                                   [library] {
                                                       // The worker has its own copy of the library, which
                                                       // shares the data at little cost; the store can
                                                       // change its list meanwhile without disturbing the
                                                       // worker.
                                                       BackgroundPriority::lowerCurrentThread();
                                                       // No way to look for applications is passed, because
                                                       // that look-up reads the sheet's own members. The
                                                       // services in question are noted in applicationRows
                                                       // and checked later by listableCustomProfiles.
                                                       return listLibrary(library, nullptr);
                                                   })},
        // Tens of thousands of rows are freed where they were made, not on the main thread.
        [](HeldListing* gone) { workAheadPool().start([gone] { delete gone; }); });
    // Replaces the listing of an earlier list, which lives on only as long as someone else still
    // holds it.
    heldListing() = held;
    return held;
}

// Keeps the last listing and makes it again when the store's list has another address or length,
// or when it was reset after a change of the library or the applications. It takes the worker's
// listing where that fits and lists on the spot otherwise. The returned reference holds until the
// next reset.
const ShortcutLibraryEditorSheet::ListableProfiles& ShortcutLibraryEditorSheet::listableCustomProfiles() const
{
    const QList<CustomShortcutProfile>& library = m_store.profiles();
    if (!m_listable || m_listable->elements != library.constData() || m_listable->length != library.size()) {
        std::optional<LibraryListing> listing = listingAhead(library);
        // Made ahead without the applications: the services without a site whose application is
        // not here are left out of it as it is listed, not listed again (tens of thousands of rows).
        QList<qsizetype> hidden;
        if (listing) {
            // The two numbers are not interchangeable: `place` finds the profile in the library,
            // `row` its line in the listing. They were noted in row order, so `hidden` comes out
            // ascending, which the binary search in filteredCustomProfiles relies on.
            for (const auto& [row, place] : std::as_const(listing->applicationRows)) {
                if (!resolvedApplicationPath(library[place])) {
                    hidden.append(row);
                }
            }
        } else {
            // Listed here with the applications at hand, so services whose application is missing
            // get no row and `hidden` stays empty.
            listing = listLibrary(library, [this](const CustomShortcutProfile& profile) {
                return resolvedApplicationPath(profile).has_value();
            });
        }
        // The last two values are the empty memory of listablePlace: no id looked for and no place
        // found.
        m_listable = ListableProfiles{library.constData(),
                                      library.size(),
                                      std::move(listing->rows),
                                      std::move(listing->foldedNames),
                                      std::move(hidden),
                                      {},
                                      -1};
    }
    return *m_listable;
}

// Gives the numbers of the matching rows in the listing, not in the library, with the rows of
// missing applications taken out.
QList<qsizetype> ShortcutLibraryEditorSheet::filteredCustomProfiles() const
{
    // Tens of thousands of mirrored sites: one folded text scanned per key.
    const ListableProfiles& listable = listableCustomProfiles();
    // The search is trimmed and folded just as the names were folded for the listing; a difference
    // between the two would lose matches.
    QList<qsizetype> matching = listable.foldedNames.matching(m_searchText.trimmed().toCaseFolded());
    if (!listable.hiddenRows.isEmpty()) {
        matching.removeIf([&hidden = listable.hiddenRows](qsizetype row) {
            return std::binary_search(hidden.cbegin(), hidden.cend(), row);
        });
    }
    return matching;
}

// Gives the row of a service in the whole listing, before the search narrows it, or -1 for an
// empty or unlisted id. The answer is remembered in the listing, and so is forgotten along with
// it.
qsizetype ShortcutLibraryEditorSheet::listablePlace(const QString& id) const
{
    const ListableProfiles& listable = listableCustomProfiles();
    // Looked for again only when another service is shown, not at every key typed.
    if (listable.placeOf != id || id.isEmpty()) {
        // Noted before the search, so that an id that is not listed is remembered as well and not
        // looked for at each key.
        listable.placeOf = id;
        listable.place = -1;
        for (qsizetype i = 0; i < listable.rows->size() && !id.isEmpty(); ++i) {
            if (listable.rows->at(i).id == id) {
                listable.place = i;
                break;
            }
        }
    }
    return listable.place;
}

std::optional<QString>
ShortcutLibraryEditorSheet::resolvedApplicationPath(const CustomShortcutProfile& profile) const
{
    return resolvedApplicationPath(profile.applicationPath, profile.name, profile.applicationAliases);
}

// Tries the stored path first, as long as something exists there, and then the installed
// applications by name. Gives nothing when neither leads anywhere.
std::optional<QString>
ShortcutLibraryEditorSheet::resolvedApplicationPath(const std::optional<QString>& stored, const QString& name,
                                                    const QStringList& aliases) const
{
    if (stored && QFileInfo::exists(*stored)) {
        return stored;
    }
    // The application listed first among those whose name matches the name or an alias.
    qsizetype first =
        m_installedByNameKey.value(ShortcutLibrarySidebarPolicy::nameKey(name), m_installed.size());
    for (const QString& alias : aliases) {
        // An alias without a match gives back `first` itself and changes nothing. With ten
        // applications, a name found at 7 and an alias at 3, the result goes from 7 to 3; an
        // unknown name starts at 10.
        first =
            std::min(first, m_installedByNameKey.value(ShortcutLibrarySidebarPolicy::nameKey(alias), first));
    }
    if (first < m_installed.size()) {
        return m_installed[first].url.toLocalFile();
    }
    return std::nullopt;
}

// Prefers the icon path the sheet was opened with, if the context's application is one this
// profile knows, and otherwise looks among the installed applications.
std::optional<QString>
ShortcutLibraryEditorSheet::installedApplicationPath(const WorkflowShortcutProfile& profile) const
{
    if (m_context && m_context->applicationAlias && m_context->iconPath) {
        const QString contextWords = WorkflowShortcutCatalog::applicationWords(*m_context->applicationAlias);
        for (const QString& alias : profile.applicationAliases) {
            const QString words = WorkflowShortcutCatalog::applicationWords(alias);
            // Every text contains an empty one, so an alias that comes down to no words would
            // otherwise match whatever the context names.
            if (!words.isEmpty() && contextWords.contains(words)) {
                return m_context->iconPath;
            }
        }
    }
    if (const auto application = ShortcutLibrarySidebarPolicy::installedApplication(profile, m_installed)) {
        return application->url.toLocalFile();
    }
    return std::nullopt;
}

// Lists the kind and id of each service in the order shown, passing over headings and notes.
QList<std::pair<ShortcutLibraryEditorSheet::Selection, QString>>
ShortcutLibraryEditorSheet::sidebarItems() const
{
    QList<std::pair<Selection, QString>> items;
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const SidebarRow& row = m_rows->row(i);
        if (row.kind == SidebarRow::Kind::entry) {
            items.append({Selection(row.selection), row.id});
        }
    }
    return items;
}

// Puts the sidebar together as a list of pointers: installed built-in profiles, then the library's
// services, then an unsaved one, or a note when all are missing. `owners` keeps the rows behind
// the pointers alive for as long as the listing is. `shownRow` counts headings too, and is -1 when
// the shown service has no row.
ShortcutLibrarySidebarModel::Listing ShortcutLibraryEditorSheet::sidebarRows(int& shownRow) const
{
    ShortcutLibrarySidebarModel::Listing listing;
    // The few rows made for this listing; a deque keeps each where it was put.
    auto made = std::make_shared<std::deque<SidebarRow>>();
    listing.owners.append(made);
    QList<const SidebarRow*>& rows = listing.rows;
    shownRow = -1;
    auto add = [&rows, &made](SidebarRow row) {
        made->push_back(std::move(row));
        rows.append(&made->back());
    };
    auto section = [&add, this](LibraryText key) {
        SidebarRow heading;
        heading.kind = SidebarRow::Kind::heading;
        heading.text = libraryText(key, m_language);
        add(std::move(heading));
    };
    auto shows = [this](Selection kind, const QString& id) {
        return kind == m_selection && id == m_selectedId;
    };
    const auto installed = filteredInstalledProfiles();
    if (!installed.isEmpty()) {
        section(LibraryText::installedSection);
        for (const auto& [profile, application] : installed) {
            SidebarRow row;
            row.text = profile.name;
            row.symbol = profile.symbol;
            row.iconPath = application.url.toLocalFile();
            row.selection = int(Selection::builtIn);
            row.id = profile.id;
            row.size = QSize(0, 44);
            if (shows(Selection::builtIn, profile.id)) {
                // Taken before the row is added, when the size is the number the row will have.
                shownRow = int(rows.size());
            }
            add(std::move(row));
        }
    }
    // Has to come before m_listable is read below: this call is what fills it.
    const QList<qsizetype> custom = filteredCustomProfiles();
    const bool showsDraft = m_selection == Selection::draft && m_draft;
    if (!custom.isEmpty() || showsDraft) {
        section(LibraryText::addedSection);
        const std::shared_ptr<const QList<SidebarRow>>& listable = m_listable->rows;
        listing.owners.append(listable);
        // The row number of the first added service. With a heading, two built-in profiles and the
        // second heading above it, that is 4, and the fourth match (place 3 in `custom`) is shown
        // as row 7.
        const qsizetype first = rows.size();
        if (m_selection == Selection::custom) {
            // The places listed are in ascending order.
            const qsizetype place = listablePlace(m_selectedId);
            // Looks for the shown service among the matches. lower_bound gives the nearest place
            // not below it, so equality is checked: in the matches 2, 5 and 9 a service at 5 is
            // found, while one at 6 leads to 9 and is not shown.
            const auto found = std::lower_bound(custom.cbegin(), custom.cend(), place);
            if (place >= 0 && found != custom.cend() && *found == place) {
                shownRow = int(first + (found - custom.cbegin()));
            }
        }
        // One more than the matches, so that a draft's row fits without moving the list.
        rows.reserve(first + custom.size() + 1);
        rows.resize(first + custom.size());
        // A pointer a row, tens of thousands at a key: written straight into the list.
        const SidebarRow* const listed = listable->constData();
        const SidebarRow** out = rows.data() + first;
        for (const qsizetype place : custom) {
            *out++ = listed + place;
        }
        // An unsaved service is listed whatever the search says, so it does not vanish from the
        // list while it is being named.
        if (showsDraft) {
            shownRow = int(rows.size());
            add(draftRow());
        }
    }
    if (rows.isEmpty()) {
        SidebarRow none;
        none.kind = SidebarRow::Kind::note;
        // An empty list means either that there is nothing at all or that the search matches
        // nothing, and the note tells the two apart.
        none.text = libraryText(
            m_searchText.trimmed().isEmpty() ? LibraryText::emptyLibrary : LibraryText::noRows, m_language);
        add(std::move(none));
    }
    return listing;
}

// The unsaved new service's row, last in the list.
SidebarRow ShortcutLibraryEditorSheet::draftRow() const
{
    SidebarRow row;
    row.text = m_draft->name;
    row.isWeb = m_targetIsWeb;
    row.symbol = m_targetIsWeb ? QStringLiteral("globe") : QStringLiteral("app");
    // The chosen picture comes first, then the application; otherwise the target typed so far is
    // passed, from which a web service's icon is made.
    row.iconPath = m_draft->customIconPath    ? m_draft->customIconPath
                   : m_draft->applicationPath ? m_draft->applicationPath
                                              : std::optional<QString>(m_targetValue);
    // The id stays empty. select() also empties the selected id for a draft, so the row and the
    // selection still match.
    row.selection = int(Selection::draft);
    row.size = QSize(0, 44);
    return row;
}

// Sets all rows anew, for the first filling, a search, a change of colours or the library's
// arrival; updateSidebar is the lighter way for everything else. While m_rebuildingSidebar is set,
// the handlers of clicks, selection and palette changes keep still.
void ShortcutLibraryEditorSheet::rebuildSidebar()
{
    m_rebuildingSidebar = true;
    ShortcutLibrarySidebarModel::Listing rows = sidebarRows(m_shownRow);
    QFont headingFont = m_list->font();
    // Relative to the list's own font: 13 points give a heading of 11.05.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 0.85);
    headingFont.setBold(true);
    m_rows->setRows(std::move(rows), headingFont, palette().color(QPalette::PlaceholderText));
    m_sidebarOutdated = false;
    if (m_shownRow >= 0) {
        m_list->setCurrentIndex(m_rows->index(m_shownRow));
    }
    // After the rows are set, as the line breaks and the height belong to the heading rows now in
    // the model.
    reflowHeadings();
    m_rebuildingSidebar = false;
}

// Brings the list up to date with as little change as possible. Only a marked list, or a draft
// that has appeared or gone, has its rows made again; otherwise just the highlight and the draft's
// row are touched.
void ShortcutLibraryEditorSheet::updateSidebar()
{
    m_rebuildingSidebar = true;
    const int listed = m_rows->rowCount();
    // A draft is put last in the list, so looking at the last row is enough to know whether one is
    // listed.
    const bool listsDraft = listed > 0 && m_rows->row(listed - 1).kind == SidebarRow::Kind::entry &&
                            Selection(m_rows->row(listed - 1).selection) == Selection::draft;
    const bool showsDraft = m_selection == Selection::draft && m_draft;
    if (m_sidebarOutdated || listsDraft != showsDraft) {
        // Made again and compared: with tens of thousands of sites a service saved or removed
        // still changes one row or two.
        m_rows->updateRows(sidebarRows(m_shownRow));
        m_sidebarOutdated = false;
        highlightShownRow();
        reflowHeadings();
    } else {
        // The same services: the new one's row (always the last) follows its name, and the
        // highlight moves.
        if (showsDraft) {
            m_rows->setRow(listed - 1, draftRow());
        }
        // Stays -1 when the search hides the shown service; highlightShownRow then clears the
        // highlight.
        m_shownRow = -1;
        for (int i = listed - 1; i >= 0; --i) {
            const SidebarRow& row = m_rows->row(i);
            if (row.kind == SidebarRow::Kind::entry && Selection(row.selection) == m_selection &&
                row.id == m_selectedId) {
                m_shownRow = int(i);
                break;
            }
        }
        highlightShownRow();
    }
    m_rebuildingSidebar = false;
}

// Called while m_rebuildingSidebar is set, so the change of selection made here does not set off
// the handler that restores the highlight.
void ShortcutLibraryEditorSheet::highlightShownRow()
{
    if (m_shownRow < 0) {
        // Nothing highlighted and nothing under the keyboard, as in a list made afresh: Tab puts
        // the keyboard on its first row.
        m_list->reset();
        return;
    }
    const QModelIndex shown = m_rows->index(m_shownRow);
    m_list->setCurrentIndex(shown);
    // Scrolled to also when it was under the keyboard already (the list scrolls to a row as it
    // becomes current).
    if (m_list->isVisible()) {
        m_list->scrollTo(shown);
    }
}

// Fits each heading to the list's width: it asks the style how much room a text gets, breaks the
// heading into lines of that width, measures their height and gives both to the model. Needed
// after the rows change and after the list is resized.
void ShortcutLibraryEditorSheet::reflowHeadings()
{
    // The room the list's style leaves for an entry's text, at the width the list gives its rows.
    QStyleOptionViewItem option;
    option.initFrom(m_list);
    option.widget = m_list;
    option.features = QStyleOptionViewItem::HasDisplay;
    // The list leaves its spacing on both sides of a row: with a spacing of 2, a viewport 223 wide
    // gives rows of 219.
    option.rect = QRect(0, 0, m_list->viewport()->width() - 2 * m_list->spacing(), 100);
    QStyle* style = m_list->style();
    // The style insets an item's text by this much on either side when it draws it, so the margin
    // is taken off twice below.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    for (const int heading : m_rows->headings()) {
        const QModelIndex index = m_rows->index(heading);
        // Starts from the whole heading and not from the lines of an earlier pass, so that a wider
        // list can join them again.
        const QString whole = index.data(ShortcutLibrarySidebarModel::headingRole).toString();
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        // The style sets a text's room out from the text: one longer than any heading finds all of it.
        option.text = QString(500, QLatin1Char('M'));
        // At least 1, so that a list squeezed to almost nothing still gives the layout a positive
        // width.
        const int room = std::max(
            1, style->subElementRect(QStyle::SE_ItemViewItemText, &option, m_list).width() - 2 * margin - 1);
        const QStringList lines = headingLines(whole, font, room);
        // As tall as the style lays the lines out: a Japanese line takes its fallback font's height.
        QTextLayout measured(lines.join(QChar::LineSeparator), font);
        QTextOption manual;
        // Breaks only at the separators already put in; wrapping again here could count lines that
        // are not drawn.
        manual.setWrapMode(QTextOption::ManualWrap);
        measured.setTextOption(manual);
        qreal high = 0;
        measured.beginLayout();
        for (QTextLine line = measured.createLine(); line.isValid(); line = measured.createLine()) {
            line.setLineWidth(room);
            // Two lines of 15.3 add up to 30.6, which is rounded up to 31; with the 8 added below
            // the heading is 39 high.
            high += line.height();
        }
        measured.endLayout();
        // A line separator, which the list's style measures and draws as a break (it measures a
        // newline as part of one line).
        m_rows->setHeadingShape(heading, lines.join(QChar::LineSeparator),
                                QSize(0, int(std::ceil(high)) + 8));
    }
}

bool ShortcutLibraryEditorSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the event goes on to the viewport, which still resizes as usual.
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize) {
        reflowHeadings();
    }
    return QWidget::eventFilter(watched, event);
}

// The one way to show another service. It clears the old error, loads what the pane will edit,
// then refreshes the list and builds the pane, in that order. For a draft nothing is loaded: the
// caller has to set m_draft, m_targetIsWeb and m_targetValue beforehand. Edits of the service
// shown before are not kept.
void ShortcutLibraryEditorSheet::select(Selection selection, const QString& id)
{
    m_errorMessage.reset();
    m_selection = selection;
    // Only built-in and library services have an id; for a draft or no selection it is emptied, so
    // no earlier id can match a row.
    m_selectedId = selection == Selection::builtIn || selection == Selection::custom ? id : QString();
    if (selection == Selection::custom) {
        for (const CustomShortcutProfile& profile : m_store.profiles()) {
            if (profile.id == id) {
                // A copy, so the edits stay out of the store until they are saved.
                m_draft = profile;
                m_draft->shortcuts = ShortcutEntryRowsPolicy::editingRows(profile.shortcuts);
                m_targetIsWeb = !profile.webHosts.isEmpty();
                m_targetValue = ShortcutLibraryStartPolicy::targetValue(profile);
                break;
            }
        }
    } else if (selection == Selection::builtIn) {
        // Without this a draft would outlive its pane, and the answer of a dialog opened for it
        // could still be applied.
        m_draft.reset();
        if (const WorkflowShortcutProfile* profile = catalogProfile(id)) {
            m_additionalShortcuts = ShortcutEntryRowsPolicy::editingRows(m_store.editableShortcuts(*profile));
        }
        m_additionalSaveMessage.reset();
    }
    updateSidebar();
    rebuildDetail();
}

// Goes through the field, so that the text is seen there and its change handler filters the list.
void ShortcutLibraryEditorSheet::setSearchText(const QString& text)
{
    m_search->setText(text);
}

// The draft exists only in the sheet until it is saved. All three members have to be set before
// select(), which builds the pane from them.
void ShortcutLibraryEditorSheet::beginNewWebService()
{
    m_draft = CustomShortcutProfile::make(libraryText(LibraryText::newWebService, m_language));
    m_targetIsWeb = true;
    m_targetValue.clear();
    select(Selection::draft);
}

void ShortcutLibraryEditorSheet::beginNewApplication(const IndexedApplication& application)
{
    for (const WorkflowShortcutProfile& profile : WorkflowShortcutCatalog::profiles()) {
        // Asked with a list of this one application, the look-up tells whether the profile is
        // meant for it.
        if (ShortcutLibrarySidebarPolicy::installedApplication(profile, {application})) {
            // An application the catalog knows opens its profile; no second service is made.
            select(Selection::builtIn, profile.id);
            return;
        }
    }
    m_draft = CustomShortcutProfile::make(application.name);
    // Lower-cased, as saveService does when it writes the aliases.
    m_draft->applicationAliases = {application.name.toLower()};
    m_draft->applicationPath = application.url.toLocalFile();
    m_targetIsWeb = false;
    m_targetValue = application.url.toLocalFile();
    select(Selection::draft);
}

// Called when an edit begins, ahead of the change itself and well before a save, so that the store
// knows early that a change may be on its way.
void ShortcutLibraryEditorSheet::beganEditing()
{
    m_store.expectChange();
}

// Keeps the text exactly as typed; whether it is a usable address is decided in saveService, so
// half-typed ones raise no error.
void ShortcutLibraryEditorSheet::setTargetValue(const QString& value)
{
    beganEditing();
    m_targetValue = value;
    // The header's second line is the target as it is typed; with none, the service's own picture.
    if (m_headerSubtitle && m_draft && m_selection != Selection::builtIn) {
        setHeaderSecondLine(!value.isEmpty() ? value : m_draft->customIconPath.value_or(QString()));
    }
}

// An empty line is hidden, so that the title does not keep a gap under it. The header has to
// exist: detailHeader has just made the label when it calls this, and setTargetValue checks for
// it.
void ShortcutLibraryEditorSheet::setHeaderSecondLine(const QString& text)
{
    m_headerSubtitle->setFullText(text);
    m_headerSubtitle->setVisible(!text.isEmpty());
}

// Updates the title in place, since building the pane again would take away the field being typed
// in. A draft's row in the list follows at each key; a saved service's row keeps the stored name
// until the new one is saved.
void ShortcutLibraryEditorSheet::setDraftName(const QString& name)
{
    if (m_draft) {
        beganEditing();
        m_draft->name = name;
        if (m_headerTitle) {
            m_headerTitle->setText(name);
        }
        if (m_selection == Selection::draft) {
            updateSidebar();
        }
    }
}

// Makes the top of a pane and notes its title and second line in members, through which the
// setters change them while the user types. They belong to the pane, so rebuildDetail clears them
// with it.
QWidget* ShortcutLibraryEditorSheet::detailHeader(const QString& title, const QString& symbol,
                                                  const std::optional<QString>& path, bool isWeb,
                                                  const QString& subtitle)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(ShortcutLibraryTargetIcon::render(symbol, path, isWeb, 42, scheme(),
                                                      m_environment.applicationIcon, devicePixelRatioF()));
    row->addWidget(icon);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_headerTitle = editorLabel(title);
    QFont font = m_headerTitle->font();
    font.setPointSizeF(font.pointSizeF() * 1.45);
    font.setWeight(QFont::DemiBold);
    m_headerTitle->setFont(font);
    column->addWidget(m_headerTitle);
    // Made also while empty: a service's target can be typed in afterwards.
    m_headerSubtitle = new ElidedLabel(QString(), nullptr, Qt::ElideMiddle);
    m_headerSubtitle->setObjectName(QStringLiteral("libraryHeaderSubtitle"));
    m_headerSubtitle->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = m_headerSubtitle->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_headerSubtitle->setFont(caption);
    column->addWidget(m_headerSubtitle);
    // A built-in profile passes no subtitle, so its application's path is shown, if one was found.
    setHeaderSecondLine(!subtitle.isEmpty() ? subtitle : path.value_or(QString()));
    row->addLayout(column, 1);
    if (m_showsCloseButton) {
        auto* close = new QuorlinSecondaryButton(libraryText(LibraryText::close, m_language));
        close->setShortcut(QKeySequence(Qt::Key_Escape));
        connect(close, &QPushButton::clicked, this, &ShortcutLibraryEditorSheet::closeRequested);
        row->addWidget(close);
    }
    return header;
}

// Shown when nothing is selected. It has no save bar, so m_saveBar stays null: refreshStatus then
// does nothing, and showWriteFailure writes under the list instead.
QWidget* ShortcutLibraryEditorSheet::emptyPane()
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(
        SymbolIcons::tinted(QStringLiteral("keyboard"), palette().color(QPalette::PlaceholderText))
            .pixmap(48, 48));
    auto* title = editorLabel(libraryText(LibraryText::emptyTitle, m_language));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    title->setFont(font);
    auto* description = editorLabel(libraryText(LibraryText::emptyDescription, m_language));
    description->setAlignment(Qt::AlignCenter);
    description->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(symbol);
    column->addWidget(title);
    column->addWidget(description);
    column->addStretch(1);
    return pane;
}

// Edits the hot keys of a catalog profile. Each change goes into m_additionalShortcuts, from which
// saveBuiltIn stores it; the catalog itself is only read.
QWidget* ShortcutLibraryEditorSheet::builtInPane(const WorkflowShortcutProfile& profile)
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        detailHeader(profile.name, profile.symbol, installedApplicationPath(profile), false, {}));
    column->addWidget(sheetDivider(Qt::Horizontal));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No Tab stop of its own: the pane scrolls to whichever field takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(20, 20, 20, 20);
    m_rowsEditor = new HotkeyRowsEditor(m_language);
    m_rowsEditor->setRows(m_additionalShortcuts);
    connect(m_rowsEditor, &HotkeyRowsEditor::rowsEdited, this, [this] {
        beganEditing();
        // The whole list is taken over at each edit, so a save does not need to ask the editor.
        // The message about the last save goes, as it no longer describes these rows.
        m_additionalShortcuts = m_rowsEditor->rows();
        m_additionalSaveMessage.reset();
        refreshStatus();
    });
    inner->addWidget(m_rowsEditor);
    inner->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    m_saveBar = new SettingsSaveBar(libraryText(LibraryText::save, m_language), true);
    m_saveBar->setBindsReturnKey(true);
    auto* reset =
        makeSettingsSaveBarSecondaryButton(libraryText(LibraryText::resetToCatalog, m_language), {}, false);
    // The handlers keep the id and look the profile up when clicked, so they do not depend on a
    // reference handed to this function. The id came from a catalog profile, so the look-up finds
    // it.
    const QString id = profile.id;
    // Puts the catalog's own rows into the editor. The store is untouched until the user saves.
    connect(reset, &QPushButton::clicked, this, [this, id] {
        const WorkflowShortcutProfile* builtIn = catalogProfile(id);
        QList<CustomShortcutEntry> rows;
        for (const WorkflowShortcutSuggestion& suggestion : builtIn->suggestions) {
            rows.append({QStringLiteral("catalog.") + suggestion.id, suggestion.title, suggestion.shortcut,
                         suggestion.detail, suggestion.minimumDelay});
        }
        beganEditing();
        m_additionalShortcuts = ShortcutEntryRowsPolicy::editingRows(rows);
        m_additionalSaveMessage.reset();
        // setRows does not emit rowsEdited, so this handler has to do by itself what the edit
        // handler above does.
        m_rowsEditor->setRows(m_additionalShortcuts);
        refreshStatus();
    });
    m_saveBar->addLeading(reset);
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this,
            [this, id] { saveBuiltIn(*catalogProfile(id)); });
    column->addWidget(m_saveBar);
    return pane;
}

// Edits a library service or an unsaved one; m_draft has to be set. The name, the target and the
// keys are written into the draft and target members as they change, and saveService reads them
// from there.
QWidget* ShortcutLibraryEditorSheet::servicePane()
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString symbol = m_targetIsWeb ? QStringLiteral("globe") : QStringLiteral("app");
    // The header draws from the chosen picture or, without one, from the target, whether that is
    // an address or an application.
    const std::optional<QString> iconPath =
        m_draft->customIconPath ? m_draft->customIconPath : std::optional<QString>(m_targetValue);
    column->addWidget(detailHeader(m_draft->name, symbol, iconPath, m_targetIsWeb, m_targetValue));
    column->addWidget(sheetDivider(Qt::Horizontal));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // No Tab stop of its own: the pane scrolls to whichever field takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(16);

    auto* identity = new QuorlinGroupBox(
        libraryText(m_targetIsWeb ? LibraryText::webService : LibraryText::application, m_language));
    auto* identityLayout = new QVBoxLayout(identity);
    // The group's title is bold; its fields are not.
    auto* fields = new QWidget;
    QFont regular = font();
    regular.setWeight(QFont::Normal);
    fields->setFont(regular);
    identityLayout->addWidget(fields);
    auto* box = new QVBoxLayout(fields);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(ShortcutLibraryTargetIcon::render(
        symbol, m_draft->customIconPath ? m_draft->customIconPath : m_draft->applicationPath, m_targetIsWeb,
        42, scheme(), m_environment.applicationIcon, devicePixelRatioF()));
    auto* name = new QLineEdit(m_draft->name);
    name->setObjectName(QStringLiteral("serviceName"));
    name->setPlaceholderText(libraryText(LibraryText::displayName, m_language));
    // textEdited reports only the user's typing, so a text set by the program does not count as an
    // edit.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { setDraftName(text); });
    nameRow->addWidget(icon);
    nameRow->addWidget(name, 1);
    box->addLayout(nameRow);
    auto* target = new QLineEdit(m_targetValue);
    target->setObjectName(QStringLiteral("serviceTarget"));
    if (m_targetIsWeb) {
        target->setPlaceholderText(libraryText(LibraryText::webPlaceholder, m_language));
        connect(target, &QLineEdit::textEdited, this, [this](const QString& text) { setTargetValue(text); });
    } else {
        // Which application a service belongs to comes from where it was made (the picker, a
        // command step); the field shows it.
        target->setPlaceholderText(libraryText(LibraryText::applicationLocation, m_language));
        target->setReadOnly(true);
    }
    box->addWidget(target);
    // Only a web service can be given a picture here.
    if (m_targetIsWeb) {
        auto* imageRow = new QHBoxLayout;
        auto* choose = new QuorlinSecondaryButton(libraryText(LibraryText::chooseImage, m_language));
        choose->setSymbol(QStringLiteral("photo"));
        connect(choose, &QPushButton::clicked, this, [this] { chooseIcon(); });
        imageRow->addWidget(choose);
        if (m_draft->customIconPath) {
            auto* remove =
                new QuorlinSecondaryButton(libraryText(LibraryText::removeImage, m_language), true);
            connect(remove, &QPushButton::clicked, this, [this] {
                beganEditing();
                m_draft->customIconPath.reset(); // the file stays in the icon folder
                // The picture, its path and the remove button all depend on customIconPath, so the
                // pane is made again.
                rebuildDetail();
            });
            imageRow->addWidget(remove);
        }
        auto* caption = editorLabel(libraryText(LibraryText::imageCaption, m_language));
        caption->setForegroundRole(QPalette::PlaceholderText);
        // Wrapped where the pane is narrow (a small screen), rather than widening it.
        caption->setWordWrap(true);
        imageRow->addWidget(caption, 1);
        box->addLayout(imageRow);
    }
    inner->addWidget(identity);

    auto* keys = new QuorlinGroupBox(libraryText(LibraryText::hotkeys, m_language));
    auto* keysLayout = new QVBoxLayout(keys);
    m_rowsEditor = new HotkeyRowsEditor(m_language);
    // Set for the same reason as the font of the fields above: the group's bold title font would
    // otherwise be inherited.
    m_rowsEditor->setFont(regular);
    m_rowsEditor->setRows(m_draft->shortcuts);
    connect(m_rowsEditor, &HotkeyRowsEditor::rowsEdited, this, [this] {
        beganEditing();
        if (m_draft) {
            m_draft->shortcuts = m_rowsEditor->rows();
        }
    });
    keysLayout->addWidget(m_rowsEditor);
    inner->addWidget(keys);
    inner->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    m_saveBar = new SettingsSaveBar(libraryText(LibraryText::save, m_language), true);
    m_saveBar->setBindsReturnKey(true);
    // A draft is not in the library yet, so there is nothing to delete.
    if (m_selection != Selection::draft) {
        auto* remove =
            makeSettingsSaveBarSecondaryButton(libraryText(LibraryText::delete_, m_language), {}, true);
        connect(remove, &QPushButton::clicked, this, [this] { deleteService(); });
        m_saveBar->addLeading(remove);
    }
    connect(m_saveBar, &SettingsSaveBar::saveRequested, this, [this] { saveService(); });
    column->addWidget(m_saveBar);
    return pane;
}

// Replaces the whole pane to match the selection: the old one is retired, the members pointing
// into it are cleared, and the new one is built, put in the Tab order and given its status.
void ShortcutLibraryEditorSheet::rebuildDetail()
{
    // Made before the old pane is taken out and kept to the end of the function, so it spans the
    // whole change and can pass the keyboard on.
    FocusHandover handover(m_detail);
    while (m_detail->count() > 0) {
        QWidget* old = m_detail->widget(0);
        m_detail->removeWidget(old);
        handover.retire(old);
    }
    // These point into the pane just retired. Clearing them matters for the empty pane, which sets
    // none of them: the code that tests them for null must not meet the old ones.
    m_rowsEditor = nullptr;
    m_saveBar = nullptr;
    m_headerTitle = nullptr;
    m_headerSubtitle = nullptr;
    QWidget* pane = nullptr;
    const WorkflowShortcutProfile* builtIn =
        m_selection == Selection::builtIn ? catalogProfile(m_selectedId) : nullptr;
    // A built-in profile comes first, then any draft; a library service being edited is also held
    // in m_draft and gets the same pane as a new one.
    if (builtIn) {
        pane = builtInPane(*builtIn);
    } else if (m_draft) {
        pane = servicePane();
    } else {
        pane = emptyPane();
    }
    // Added before the Tab order is set, because setTabOrder needs both its widgets in the same
    // window.
    m_detail->addWidget(pane);
    // A pane built again goes last in the window's Tab order, after whatever the window holds
    // beyond this sheet. Its controls, in their order, come right after the sidebar's last one (the
    // reload button under the list): Tab enters the pane from the sidebar, and never goes back.
    QList<QWidget*> controls;
    // A pane's widgets follow it in the focus chain, so the walk ends at the first one outside the
    // pane. They are collected first, since setTabOrder changes the very chain that is being
    // walked.
    for (QWidget* each = pane->nextInFocusChain(); pane->isAncestorOf(each);
         each = each->nextInFocusChain()) {
        if (each->focusPolicy() & Qt::TabFocus) {
            controls.append(each);
        }
    }
    QWidget* previous = m_reloadButton;
    for (QWidget* control : std::as_const(controls)) {
        // Links neighbours one by one: controls A, B and C give the pairs reload and A, A and B, B
        // and C.
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
    refreshStatus();
}

// One message at a time: an error goes before the note of a successful save, and with neither the
// bar is cleared.
void ShortcutLibraryEditorSheet::refreshStatus()
{
    if (!m_saveBar) {
        return;
    }
    if (m_errorMessage) {
        m_saveBar->setStatus(SettingsSaveBarStatus{*m_errorMessage, true});
    } else if (m_additionalSaveMessage) {
        m_saveBar->setStatus(SettingsSaveBarStatus{*m_additionalSaveMessage, false});
    } else {
        m_saveBar->setStatus(std::nullopt);
    }
}

void ShortcutLibraryEditorSheet::showWriteFailure(WorkflowShortcutLibraryStore::Change change,
                                                  const ShortcutLibraryFailure& failure)
{
    const QString text = failure.description(m_language);
    // A save's or a removal's failure goes to the save bar when a pane with one is shown; an
    // import's, and any other then, under the list, where an import says how it went.
    if (change != WorkflowShortcutLibraryStore::Change::importing && m_saveBar) {
        m_errorMessage = text;
        // The save had already reported success, as the write came later in the background; that
        // message must not return once the error is cleared.
        m_additionalSaveMessage.reset();
        refreshStatus();
        return;
    }
    setImportMessage(libraryText(LibraryText::errorPrefix, m_language, {text}), true);
}

// Stores the rows of a built-in profile together with its application's path, if it is installed.
// After a failure the rows stay in the editor as typed, so the save can be tried again.
void ShortcutLibraryEditorSheet::saveBuiltIn(const WorkflowShortcutProfile& profile)
{
    const QList<CustomShortcutEntry> rows = ShortcutEntryRowsPolicy::savedRows(m_additionalShortcuts);
    const auto application = ShortcutLibrarySidebarPolicy::installedApplication(profile, m_installed);
    const auto failed = m_store.saveEditableShortcuts(
        rows, profile, application ? std::optional<QString>(application->url.toLocalFile()) : std::nullopt);
    if (failed) {
        m_errorMessage = failed->description(m_language);
        m_additionalSaveMessage.reset();
    } else {
        // Made from the rows just stored, so the editor shows what was kept, with a blank row at
        // the end again.
        m_additionalShortcuts = ShortcutEntryRowsPolicy::editingRows(rows);
        m_errorMessage.reset();
        m_additionalSaveMessage = libraryText(LibraryText::savedHotkeys, m_language);
        m_rowsEditor->setRows(m_additionalShortcuts);
    }
    refreshStatus();
}

// Checks the target, builds the service to store and hands it over. All changes are made on a
// copy: when the target or the store refuses, the draft and the fields stay as the user left them,
// and the reason is shown in the save bar.
void ShortcutLibraryEditorSheet::saveService()
{
    if (!m_draft) {
        return;
    }
    CustomShortcutProfile copy = *m_draft;
    const QString value = m_targetValue.trimmed();
    if (m_targetIsWeb) {
        const QString text = WebAddressRule::withWebScheme(value);
        // Strict parsing refuses a malformed address, where the tolerant mode would quietly repair
        // it into another one.
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // A name and password in the address would be written into the library file in the clear.
        const bool credentials = WebAddressRule::carriesCredentials(text);
        // A valid URL is not enough: a mail link is valid too but has the wrong scheme, and a web
        // address can lack a host, without which the service could not be matched to a site.
        if (credentials || !url.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
            // Named as the library import names it, once the service has a name.
            m_errorMessage = credentials && !copy.name.trimmed().isEmpty()
                                 ? WebAddressRule::credentialsRefusal(copy.name.trimmed(), m_language)
                                 : libraryText(LibraryText::invalidWebURL, m_language);
            refreshStatus();
            return;
        }
        // In small letters, so a host typed in capitals is stored the same as any other spelling;
        // the address below keeps what was typed.
        copy.webHosts = {url.host().toLower()};
        // The application fields are emptied for a site, and the site fields for an application
        // further down. select() tells the two kinds apart by whether there are hosts, so a
        // service must not carry both.
        copy.applicationAliases.clear();
        copy.applicationPath.reset();
        // The address is kept as the user wrote it; Qt's form would have the host lower-cased.
        copy.webURL = text;
    } else {
        if (value.isEmpty()) {
            m_errorMessage = libraryText(LibraryText::chooseAnApplication, m_language);
            refreshStatus();
            return;
        }
        const QString lowered = value.toLower();
        const bool location =
            lowered.endsWith(QLatin1String(".app")) || lowered.endsWith(QLatin1String(".desktop"));
        // "/opt/Sample.Tool.app" loses only its last ending: the name is "Sample.Tool", the alias
        // "sample.tool", and the path is kept. A bare "Sample" is not a location, so it gives the
        // alias "sample" and no path.
        const QString name = location ? QFileInfo(value).completeBaseName() : value;
        copy.applicationPath = location ? std::optional<QString>(value) : std::nullopt;
        copy.applicationAliases = {name.toLower()};
        copy.webHosts.clear();
        copy.webURL.reset();
    }
    copy.shortcuts = ShortcutEntryRowsPolicy::savedRows(copy.shortcuts);
    if (const auto failed = m_store.upsert(copy)) {
        m_errorMessage = failed->description(m_language);
        refreshStatus();
        return;
    }
    const bool wasDraft = m_selection == Selection::draft;
    // The stored form lacks the blank row that the editor needs, so the rows are turned back
    // before they become the draft.
    copy.shortcuts = ShortcutEntryRowsPolicy::editingRows(copy.shortcuts);
    m_draft = copy;
    m_errorMessage.reset();
    if (wasDraft) {
        // The draft is now a service of the library, so the selection moves to its row. For a
        // service already there the selection stays, and the list and pane are just refreshed.
        select(Selection::custom, copy.id);
    } else {
        updateSidebar();
        rebuildDetail();
    }
}

// The answer comes later, when another service may be shown, so the draft's id is remembered and
// compared.
void ShortcutLibraryEditorSheet::chooseIcon()
{
    if (!m_draft || !m_environment.dialogs.openImage) {
        return;
    }
    beganEditing();
    m_environment.dialogs.openImage(
        libraryText(LibraryText::imagePanelTitle, m_language),
        [sheet = QPointer<ShortcutLibraryEditorSheet>(this), id = m_draft->id](const QString& path) {
            // The picture is for the service it was chosen for.
            if (sheet && sheet->m_draft && sheet->m_draft->id == id) {
                sheet->useIcon(path);
            }
        });
}

// m_draft has to be set. The picture is stored under the service's id at once, but the service
// itself refers to it only after a save.
void ShortcutLibraryEditorSheet::useIcon(const QString& path)
{
    const auto stored = m_store.saveCustomIcon(path, m_draft->id);
    // The store answers with either a failure or the path of the stored picture, which is the one
    // the draft gets.
    if (const auto* failure = std::get_if<ShortcutLibraryFailure>(&stored)) {
        m_errorMessage = failure->description(m_language);
        refreshStatus();
        return;
    }
    m_draft->customIconPath = std::get<QString>(stored);
    m_errorMessage.reset();
    rebuildDetail();
}

// Asks first, and removes only if the service asked about is still the one shown when the answer
// comes.
void ShortcutLibraryEditorSheet::deleteService()
{
    if (!m_draft || !m_environment.dialogs.confirmDelete) {
        return;
    }
    beganEditing();
    m_environment.dialogs.confirmDelete(
        libraryText(LibraryText::deleteTitle, m_language, {m_draft->name}),
        libraryText(LibraryText::deleteMessage, m_language),
        [sheet = QPointer<ShortcutLibraryEditorSheet>(this), id = m_draft->id] {
            if (sheet && sheet->m_draft && sheet->m_draft->id == id) {
                sheet->removeShownService();
            }
        });
}

// Removes the service and moves on to the first built-in profile whose application is installed,
// or to the empty pane.
void ShortcutLibraryEditorSheet::removeShownService()
{
    m_store.removeProfile(m_draft->id);
    // After the removal, which needs its id, and before select(): with nothing left to select,
    // select() keeps the draft, and the deleted service's pane would be shown again.
    m_draft.reset();
    const QList<WorkflowShortcutProfile> visible =
        ShortcutLibrarySidebarPolicy::visibleProfiles(WorkflowShortcutCatalog::profiles(), m_installed);
    if (visible.isEmpty()) {
        select(Selection::none);
    } else {
        select(Selection::builtIn, visible.first().id);
    }
}

// Shows how an import, a template or a failed write went, under the list, where it stays when
// another service is chosen. An empty message hides the line.
void ShortcutLibraryEditorSheet::setImportMessage(const QString& message, bool isError)
{
    m_importMessage = message;
    m_importIsError = isError;
    m_footer->setText(message);
    QPalette colors = m_footer->palette();
    // Errors are red; other messages take the palette's placeholder colour at the time they are
    // set.
    colors.setColor(QPalette::WindowText,
                    isError ? QColor(255, 59, 48) : palette().color(QPalette::PlaceholderText));
    m_footer->setPalette(colors);
    m_footer->setVisible(!message.isEmpty());
}

void ShortcutLibraryEditorSheet::importJSON()
{
    if (!m_environment.dialogs.openJSON) {
        return;
    }
    m_environment.dialogs.openJSON(libraryText(LibraryText::importPanelTitle, m_language),
                                   [sheet = QPointer<ShortcutLibraryEditorSheet>(this)](const QString& path) {
                                       if (sheet) {
                                           sheet->importChosenJSON(path);
                                       }
                                   });
}

// Reports the outcome under the list and then opens the library's last service, so the user sees
// something of what came in. A failed import changes neither the selection nor the pane.
void ShortcutLibraryEditorSheet::importChosenJSON(const QString& path)
{
    const auto outcome = m_store.importFile(path);
    if (const auto* failure = std::get_if<ShortcutLibraryFailure>(&outcome)) {
        setImportMessage(
            libraryText(LibraryText::errorPrefix, m_language, {failure->description(m_language)}), true);
        return;
    }
    const ShortcutLibraryImportResult result = std::get<ShortcutLibraryImportResult>(outcome);
    setImportMessage(
        libraryText(LibraryText::importResult, m_language,
                    {QString::number(result.addedServiceCount), QString::number(result.addedShortcutCount),
                     QString::number(result.duplicateCount)}),
        false);
    // A file can be read without leaving any service in the library; there is nothing to open
    // then.
    if (m_store.profiles().isEmpty()) {
        return;
    }
    // The library's last service is shown, or the built-in profile it extends. When that profile
    // is shown already it is not opened again: the rows become the last service's own, ready to
    // edit.
    const CustomShortcutProfile last = m_store.profiles().last();
    // The last service may extend a catalog profile. Such a one is edited through that profile, so
    // the profile is opened and not the service.
    for (const WorkflowShortcutProfile& builtIn : WorkflowShortcutCatalog::profiles()) {
        const auto extension = m_store.additionalProfile(builtIn);
        if (extension && extension->id == last.id) {
            if (m_selection == Selection::builtIn && m_selectedId == builtIn.id) {
                m_additionalShortcuts = ShortcutEntryRowsPolicy::editingRows(last.shortcuts);
                // The selected built-in profile has its pane open, so the rows editor exists. The
                // rows are replaced directly, without building the pane again.
                m_rowsEditor->setRows(m_additionalShortcuts);
                updateSidebar();
            } else {
                select(Selection::builtIn, builtIn.id);
            }
            return;
        }
    }
    select(Selection::custom, last.id);
}

void ShortcutLibraryEditorSheet::saveImportTemplate()
{
    if (!m_environment.dialogs.saveJSON) {
        return;
    }
    m_environment.dialogs.saveJSON(libraryText(LibraryText::templatePanelTitle, m_language),
                                   QStringLiteral("quorlin-hotkeys-template.json"),
                                   [sheet = QPointer<ShortcutLibraryEditorSheet>(this)](const QString& path) {
                                       if (sheet) {
                                           sheet->saveImportTemplateTo(path);
                                       }
                                   });
}

// Writes the template to the chosen file; success and failure are both reported under the list, a
// failure with the text the write gave.
void ShortcutLibraryEditorSheet::saveImportTemplateTo(const QString& path)
{
    DataFile file(path);
    QString error;
    if (file.write(WorkflowShortcutLibraryStore::templateBytes(), &error)) {
        setImportMessage(libraryText(LibraryText::templateSaved, m_language), false);
    } else {
        setImportMessage(libraryText(LibraryText::errorPrefix, m_language, {error}), true);
    }
}
