#pragma once

#include "Core/Builder/ResourcePickerFiltering.h"
#include "Models/AppSettings.h"
#include "Models/FileProblem.h"
#include "Models/RegisteredWebsite.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ApplicationAliasStore;
class WebsiteBulkImport;
class WebsiteIconWork;
class WebsiteStore;
class WorkflowStore;

// One alias field of an editor: the id tells rows apart for insertion and removal.
struct AliasRow {
    QUuid id;
    QString text;

    bool operator==(const AliasRow&) const = default;
};

namespace AliasRows {
QList<AliasRow> fromTexts(const QStringList& texts); // one empty row when there are none
QStringList texts(const QList<AliasRow>& rows);
// Inserts an empty row after the row `id`; nothing when there is no such row.
QList<AliasRow> insertedAfter(QList<AliasRow> rows, const QUuid& id);
// Removes the row `id`; the list never ends up empty.
QList<AliasRow> without(QList<AliasRow> rows, const QUuid& id);
} // namespace AliasRows

// A picture chosen for a site, waiting in the crop sheet, with the editor as it was when chosen so
// that the icon reaches that site even when the user moved on meanwhile.
struct PendingWebsiteIconCrop {
    QUuid id;
    QImage image;
    RegisteredWebsite targetDraft;
    QStringList aliasTexts;
};

// The state and operations of the websites page: the list (search, order), the selection and the
// editor's working copy, registry upkeep (new, save, delete, restore, bulk import), icons, and the
// mirror of every website in the shortcut library. No widgets: the page shows it and forwards edits.
class WebsiteSettingsModel : public QObject {
    Q_OBJECT

public:
    enum class SortOrder { manual, name, url };

    struct Inputs {
        WebsiteStore& store;
        AppSettings& settings;
        WorkflowStore* workflows = nullptr;
        ApplicationAliasStore* applications = nullptr;
        WebsiteIconWork* iconWork = nullptr;
        // Mirrors every registered website into the shortcut library (write failures ignored).
        std::function<void()> mirrorWebsites;
    };

    explicit WebsiteSettingsModel(Inputs inputs, QObject* parent = nullptr);
    ~WebsiteSettingsModel() override;

    // List
    static SortOrder sortOrder(const QString& raw);
    static QString toRaw(SortOrder order);
    SortOrder sortOrder() const;
    void setSortOrder(SortOrder order);
    QList<RegisteredWebsite> sortedWebsites() const;
    QList<RegisteredWebsite> filteredWebsites() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    // Selection and editor
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    std::optional<RegisteredWebsite> selectedWebsite() const;
    const RegisteredWebsite& draft() const { return m_draft; }
    const QList<AliasRow>& aliasRows() const { return m_aliasRows; }
    QString tagInput() const { return m_tagInput; }
    std::optional<QString> message() const { return m_message; }
    std::optional<SettingsSaveBarStatus> status() const;
    // A word about a field of the page (a paste cut to the field's limit) on the page's message line,
    // until the next edit of the draft.
    void showFieldNotice(const QString& message);
    // Whether a page message reports a failure: the one place that decides it. Only the page's own
    // confirmations are none; every other text is a failure's description.
    static bool isErrorMessage(const QString& text, AppLanguage language);

    // Mirrors everything and selects the first site when nothing is selected. While the sites are
    // still read at start the page shows that they are coming (sitesComing()) and lists none: it
    // appears at once, and again, listing them, once they are in.
    void appear();
    bool sitesComing() const;
    void select(const std::optional<QUuid>& id);
    void loadSelection();
    void makeNewWebsite();
    void setDraftName(const QString& name);
    void setDraftAddress(const QString& address);
    void setDraftTags(const QStringList& tags);
    void setTagInput(const QString& text);
    void setAliasText(const QUuid& row, const QString& text);
    void addAliasRow(const QUuid& after);
    void appendAliasRow();
    void removeAliasRow(const QUuid& row);
    QStringList tagSuggestions() const;

    // The launcher hot key in the shortcut notation ("command+space").
    static QString hotKeyCanonical(AppSettings::HotKeyChoice choice);
    // The recorder's text: stored in the draft, or refused with the alert's text.
    std::optional<QString> setGlobalShortcut(const QString& text);

    void save();
    // Deletion, after the page's confirmation.
    std::optional<RegisteredWebsite> deletionCandidate() const { return selectedWebsite(); }
    void deleteWebsite(const QUuid& id);
    // Replaces every site by the built-in ones (the page asks first); the list on view is kept beside
    // the file as a dated copy. A bulk import under way ends, and the page's line says how far it came.
    void restoreDefaults();
    // Starts registering the bulk import sheet's websites in batches (WebsiteBulkImport, owned by
    // the store); once it ends the page shows the count or the refusal, selects the last site stored
    // and fetches missing icons.
    WebsiteBulkImport* importWebsites(const QList<RegisteredWebsite>& imported);

    // Icons
    // A chosen or dropped picture: only a local regular file within the limits is read.
    std::optional<PendingWebsiteIconCrop> prepareWebsiteIcon(const QUrl& file);
    // The crop sheet's result: the failure's text, or nothing when the editor took the icon.
    std::optional<QString> applyCrop(const PendingWebsiteIconCrop& pending, const QByteArray& png);
    void clearOwnIcon();
    bool isFetchingDraftIcon() const;
    bool isFetchingMissingIcons() const;
    void fetchDraftIcon();
    void fetchMissingIcons(const QList<QUuid>& ids, bool announces);
    void fetchAllMissingIcons();

    WebsiteStore& store() const { return m_inputs.store; }
    AppSettings& settings() const { return m_inputs.settings; }

signals:
    // The listed sites changed (their order, the search, the store).
    void listChanged();
    // Another site was chosen; the list itself stays as it is.
    void selectionChanged();
    // The editor's working copy was replaced: fields are filled again.
    void editorReloaded();
    // The draft changed outside the fields (an icon arrived, the icon was cleared).
    void draftIconChanged();
    void messageChanged();
    void iconWorkChanged();

private:
    QString text(SiteText key, const QStringList& arguments = {}) const;
    // No message shows the notice about the stand-in list while it is on view.
    void setMessage(const std::optional<QString>& message);
    // What saving does to the built-in sites standing in for a websites file that could not be
    // read, while they are on view unchanged: it stays on the line through choosing a row or
    // starting a new site, so that it is there when the user saves. Unset otherwise.
    std::optional<QString> standInNotice() const;
    // The message, followed by that notice while it stands.
    QString withStandInNotice(const QString& message) const;
    // Every edit of the draft: the field notice it follows is no longer news.
    void withdrawFieldNotice();
    void setDraft(const RegisteredWebsite& draft, const QStringList& aliasTexts);
    // The editor holds a change not saved yet: a new site typed, or the shown site edited.
    bool holdsUnsavedEdit() const;
    void deleteIfUnreferenced(const std::optional<QString>& filename);
    void mirror();
    void importFinished(const WebsiteBulkImport& import, const QList<QUuid>& ids);
    // The store's sites in the chosen order with their search texts (kept beside the store).
    std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> sortedSearch() const;

    Inputs m_inputs;
    std::optional<QUuid> m_selectedID;
    RegisteredWebsite m_draft;
    QList<AliasRow> m_aliasRows;
    QString m_tagInput;
    QString m_searchText;
    std::optional<QString> m_message;
    // Whether m_message is a field notice (shown neutral, withdrawn by the next edit).
    bool m_messageIsFieldNotice = false;
    // The websites file could not be read when the page appeared, and the list of `revision` (the
    // built-in sites standing in for it) was on view; any change of the list since makes it the
    // user's list.
    struct StandIn {
        FileProblem problem;
        quint64 revision = 0;
    };
    std::optional<StandIn> m_standIn;
    // Pictures that saved sites no longer use: removed once the list without them is on disk, so a
    // write that fails and puts the old list back finds them still there.
    QStringList m_replacedIcons;
    // The last bulk import's result line.
    std::optional<QString> m_importResult;
};
