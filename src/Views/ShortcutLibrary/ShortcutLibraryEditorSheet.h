#pragma once

#include "Core/FoldedTextSearch.h"
#include "Core/IndexedApplication.h"
#include "Core/Workflow/ShortcutLibraryPolicies.h"
#include "Models/AppLanguage.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"
#include "Views/ShortcutLibrary/ShortcutLibraryTargetIcon.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class ElidedLabel;
class HotkeyRowsEditor;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class SettingsSaveBar;

// What the library sheet asks of the desktop: files, an application, a confirmation. The program
// uses the standard dialogs, boxes of the sheet's window; tests answer in place. Each answer
// comes to its callback, at once or once the user chose, and never when the user cancelled.
struct ShortcutLibrarySheetDialogs {
    using Chosen = std::function<void(const QString& path)>;
    std::function<void(const QString& title, Chosen chosen)> openJSON;
    std::function<void(const QString& title, const QString& suggestedName, Chosen chosen)> saveJSON;
    std::function<void(const QString& title, Chosen chosen)> openImage;
    std::function<void(const QList<IndexedApplication>& applications,
                       std::function<void(const IndexedApplication&)> picked)>
        pickApplication;
    std::function<void(const QString& title, const QString& message, std::function<void()> confirmed)>
        confirmDelete;

    static ShortcutLibrarySheetDialogs standard(QWidget* parent, AppLanguage language);
};

// The one screen on which the shortcut library is browsed and edited: a sidebar of the built-in
// profiles whose applications are installed and the user's own services, and a detail pane that
// edits the selected one's hot keys. Every change goes through the store.
class ShortcutLibraryEditorSheet : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::function<QList<IndexedApplication>()> scanApplications;
        // When set, the reload button asks for a new scan here (off the main thread) and the
        // sheet reads the applications again at `applicationsChanged`; else it reads them at once.
        std::function<void()> rescanApplications;
        ShortcutLibraryTargetIcon::ApplicationIcon applicationIcon;
        ShortcutLibrarySheetDialogs dialogs;
    };

    ShortcutLibraryEditorSheet(WorkflowShortcutLibraryStore& store, Environment environment,
                               std::optional<ShortcutLibraryContext> context, bool showsCloseButton,
                               AppLanguage language, QWidget* parent = nullptr);

    // A library of this many services or more has its list made on a worker by this, ahead of a
    // sheet's opening (which then lists at once); a smaller one is listed as the sheet opens.
    static constexpr qsizetype kListingAheadFrom = 2000;
    // Makes the list of `library` ahead, or finds it made; it is held while what this returns is
    // (null for a small library). Main thread.
    static std::shared_ptr<const void> prepareListingAhead(const QList<CustomShortcutProfile>& library);

    enum class Selection { none, builtIn, custom, draft };
    Selection selection() const { return m_selection; }
    QString selectedId() const { return m_selectedId; }
    const std::optional<CustomShortcutProfile>& draft() const { return m_draft; }
    QString importMessage() const { return m_importMessage; }

    // The sidebar's rows: (item kind, id) in display order, without section titles.
    QList<std::pair<Selection, QString>> sidebarItems() const;
    void select(Selection selection, const QString& id = {});
    // The installed applications changed: the sidebar shows them as they are now.
    void applicationsChanged();
    void setSearchText(const QString& text);
    void beginNewWebService();
    void beginNewApplication(const IndexedApplication& application);
    void importJSON();
    void saveImportTemplate();

    // The pane of the selected item, for the tests.
    HotkeyRowsEditor* rowsEditor() const { return m_rowsEditor; }
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    void setTargetValue(const QString& value);
    void setDraftName(const QString& name);
    // The user changed a field of the pane shown, or asked to remove its service: a save or a
    // removal is likely to follow.
    void beganEditing();

signals:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selection and rows the sheet opens with, from the library as the store has it.
    void startFromLibrary();
    // The library read in the background has come in after the sheet was shown.
    void libraryArrived();
    void reloadApplications();
    // The list's rows for the library, the search and the selection as they are now; `shownRow`
    // takes the row of the item the detail shows.
    ShortcutLibrarySidebarModel::Listing sidebarRows(int& shownRow) const;
    ShortcutLibrarySidebarModel::Row draftRow() const;
    // The list made afresh: for another search, another look, a library read anew.
    void rebuildSidebar();
    // The list brought up to date with what changed (the selection, the new service's name, a
    // service saved or removed): the rows that changed alone, the rest kept with the list's place.
    void updateSidebar();
    // The row of the item the detail shows highlighted, the keyboard on it and scrolled into view.
    void highlightShownRow();
    void paintSidebarBackground();
    // Breaks each heading of the list onto the lines the list's width needs, its row as tall.
    void reflowHeadings();
    void rebuildDetail();
    QWidget* detailHeader(const QString& title, const QString& symbol, const std::optional<QString>& path,
                          bool isWeb, const QString& subtitle);
    void setHeaderSecondLine(const QString& text);
    QWidget* builtInPane(const WorkflowShortcutProfile& profile);
    QWidget* servicePane();
    QWidget* emptyPane();
    void saveBuiltIn(const WorkflowShortcutProfile& profile);
    void saveService();
    void chooseIcon();
    void useIcon(const QString& path);
    void deleteService();
    void removeShownService();
    void importChosenJSON(const QString& path);
    void saveImportTemplateTo(const QString& path);
    void refreshStatus();
    void showWriteFailure(WorkflowShortcutLibraryStore::Change change, const ShortcutLibraryFailure& failure);
    void setImportMessage(const QString& message, bool isError);
    std::optional<QString> resolvedApplicationPath(const CustomShortcutProfile& profile) const;
    std::optional<QString> resolvedApplicationPath(const std::optional<QString>& stored, const QString& name,
                                                   const QStringList& aliases) const;
    std::optional<QString> installedApplicationPath(const WorkflowShortcutProfile& profile) const;
    QList<std::pair<WorkflowShortcutProfile, IndexedApplication>> filteredInstalledProfiles() const;
    struct ListableProfiles;
    // The user's services the list shows when nothing is searched for, with their rows; found
    // once for the library and the applications as they are.
    const ListableProfiles& listableCustomProfiles() const;
    // The place among the listable rows of the custom service `id`; -1 when it is not listed.
    qsizetype listablePlace(const QString& id) const;
    // The places in the listable rows of those whose name holds the search.
    QList<qsizetype> filteredCustomProfiles() const;
    ColorScheme scheme() const;

    WorkflowShortcutLibraryStore& m_store;
    Environment m_environment;
    std::optional<ShortcutLibraryContext> m_context;
    bool m_showsCloseButton;
    AppLanguage m_language;

    QList<IndexedApplication> m_installed;
    // The index in `m_installed` of the first application with each name key.
    QHash<QString, qsizetype> m_installedByNameKey;
    Selection m_selection = Selection::none;
    QString m_selectedId;
    std::optional<CustomShortcutProfile> m_draft;
    bool m_targetIsWeb = false;
    QString m_targetValue;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_additionalSaveMessage;
    QList<CustomShortcutEntry> m_additionalShortcuts;
    QString m_importMessage;
    bool m_importIsError = false;
    QString m_searchText;

    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    ShortcutLibrarySidebarModel* m_rows = nullptr;
    // The row of the item the detail shows; -1 when it is not listed.
    int m_shownRow = -1;
    QToolButton* m_reloadButton = nullptr;
    QWidget* m_sidebar = nullptr;
    QToolButton* m_addButton = nullptr;
    QLabel* m_footer = nullptr;
    QStackedWidget* m_detail = nullptr;
    HotkeyRowsEditor* m_rowsEditor = nullptr;
    SettingsSaveBar* m_saveBar = nullptr;
    QLabel* m_headerTitle = nullptr;
    ElidedLabel* m_headerSubtitle = nullptr;
    bool m_rebuildingSidebar = false;
    // What listableCustomProfiles found, and the store's list it was found in.
    struct ListableProfiles {
        const CustomShortcutProfile* elements = nullptr;
        qsizetype length = 0;
        // Each service's row, shared with the listings made of them, and the names case-folded
        // for the search, one text a row.
        std::shared_ptr<const QList<ShortcutLibrarySidebarModel::Row>> rows;
        FoldedTextSearch foldedNames;
        // The rows not listed, in ascending order: services without a site whose application is not
        // here (in a listing made ahead, which could not look).
        QList<qsizetype> hiddenRows;
        // The row of the service last looked for by id (selectedCustomRow), -1 for none.
        mutable QString placeOf;
        mutable qsizetype place = -1;
    };
    mutable std::optional<ListableProfiles> m_listable;
    // The list made ahead that this sheet waits for or lists from (see prepareListingAhead).
    std::shared_ptr<const void> m_listingAhead;
    // The library or the applications changed since the rows were made.
    bool m_sidebarOutdated = false;
    // What the sheet showed before the library came in, while it has not come.
    std::optional<
        std::tuple<Selection, QString, std::optional<CustomShortcutProfile>, QList<CustomShortcutEntry>>>
        m_started;
};
