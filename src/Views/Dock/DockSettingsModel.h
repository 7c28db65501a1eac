#pragma once

#include "Core/Clock.h"
#include "Core/UsageItemResolver.h"
#include "Models/DockDocument.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class AppSettings;
class UsageItemResolverCache;
class DockStore;
class UsageActivityStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;

// The dock settings page's draft and everything it does with it: the mode, the automatic count
// and the hand-made list are edited here and reach the dock only on save, in one call. The
// resolver and the ranking are made afresh whenever they are asked for, so the page always shows
// the stores as they are; the resolver's tables are made again only when a store or the
// launcher's index has changed. Main thread only.
class DockSettingsModel : public QObject {
    Q_OBJECT

public:
    struct Inputs {
        AppSettings& settings;
        DockStore& dock;
        UsageStore& usage;
        UsageActivityStore* usageActivity = nullptr;
        WebsiteStore* websites = nullptr;
        WorkflowStore* workflows = nullptr;
        Clock now = systemClock();
        // The installed applications (the launcher's index); empty until its first scan.
        std::function<QList<IndexedApplication>()> applications;
        // Applications the list lacks, by identifier. Asked once per such item at each drawing:
        // never a walk of the desktop entries.
        UsageItemResolver::ApplicationLookup lookupApplication;
        // The launcher's index's own lookup by identifier, whose table every page shares: when
        // given, applications are named by it alone and `applications` is read only by the picker.
        UsageItemResolver::ApplicationLookup applicationByIdentifier = {};
    };

    // One row of the manual list.
    struct ManualRow {
        QString id;
        std::optional<UsageItemInfo> item; // absent: the item no longer exists (unless `coming`)
        std::optional<int> launcherPosition;
        // A site while the sites are still read at start: not known to be gone, named once in.
        bool coming = false;
        // A site the list lacks while a list of the user's lies beside the websites file, to be put
        // back (WebsiteStore::listMayLackSites): not known to be gone, it may come back with it.
        bool keptAside = false;
    };

    explicit DockSettingsModel(Inputs inputs, QObject* parent = nullptr);

    // Whether an item none of the lists names may be a site of the user's list kept aside beside
    // the websites file (WebsiteStore::listMayLackSites): every page that lists such items words
    // them alike, as not in the current list rather than gone.
    static bool mayBeInKeptList(const WebsiteStore* websites, const QString& identifier);
    // Whether such an item is a site not named yet because the sites are still read at start.
    static bool awaitsSite(const WebsiteStore* websites, const QString& identifier);

    DockMode draftMode() const { return m_draftMode; }
    int draftCount() const { return m_draftCount; }
    const QStringList& draftItems() const { return m_draftItems; }
    int topCount() const { return m_topCount; }
    const std::optional<SettingsSaveBarStatus>& status() const { return m_status; }
    AppSettings& settings() const { return m_inputs.settings; }

    UsageItemResolver makeResolver() const;
    QStringList rankedIDs() const;
    bool isDirty() const;

    void loadFromStore();
    void save();
    // The mode control. Leaving automatic for manual starts the list from the preview.
    void setMode(DockMode mode);
    void setDraftCount(int count);
    void setTopCount(int count);
    // The first `count` (clamped to 1 … 20) ranked identifiers that still resolve.
    QStringList automaticSelection() const;
    void addTop();
    void addToDraft(const QStringList& identifiers);
    void remove(const QString& identifier);
    // Moves the rows at `rows` (indexes of the draft list), keeping their order, to stand before
    // the row that was at `offset` (the end when `offset` is the list's length).
    void move(const QList<int>& rows, int offset);
    void removeAll();
    // Opening the picker starts from a clean status line.
    void clearStatus() { setStatus(std::nullopt); }
    // The picker's offer: ranked items first, then every other application, website and enabled
    // command, sorted by title. Sites still being read at start are not waited for: they are
    // offered once in (sitesComing()).
    QList<UsageItemInfo> pickerEntries() const;
    // The same in two parts: the offer without the sites, made at once, and (when there are sites)
    // the whole offer, made by a job that reads copies only and may run on a worker.
    struct PickerOffer {
        QList<UsageItemInfo> entries;
        std::function<QList<UsageItemInfo>()> withSites;
    };
    PickerOffer pickerOffer() const;
    // Whether the sites read at start are still to come; `changed` follows once they are in.
    bool sitesComing() const;
    QList<ManualRow> manualRows() const;
    // The items known to be gone: neither coming nor kept aside.
    int missingCount() const;
    // The room the picker may fill.
    int remaining() const;
    // "⌘1" … "⌘9" for the places 0-8; empty after.
    static QString shortcutBadge(int index);

signals:
    // The draft, the status or the stores behind the page changed: the page draws again.
    void changed();

private:
    void setStatus(std::optional<SettingsSaveBarStatus> status);
    // A site's identifier while the sites are still read at start.
    bool awaitsSite(const QString& identifier) const;
    // A site's identifier while the user's list of sites may lie beside the file.
    bool mayBeInKeptList(const QString& identifier) const;

    Inputs m_inputs;
    UsageItemResolverCache* m_resolvers = nullptr;
    DockMode m_draftMode = DockMode::manual;
    int m_draftCount = 5;
    QStringList m_draftItems;
    int m_topCount = 5;
    std::optional<SettingsSaveBarStatus> m_status;
};
