#pragma once

#include "Models/AppLanguage.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QSet>
#include <QStringList>

#include <optional>

class DockStore;
class UsageStore;

// The ticked rows of the applications and websites lists and the result of the last bulk pin or
// add-to-dock. Ticks are candidate identifiers, so they survive searching, re-sorting and rebuilding
// the rows. Only offered when both the usage store and the dock are at hand.
class SiteBulkSelection {
public:
    SiteBulkSelection(UsageStore* usage, DockStore* dock, AppLanguage language);

    bool isAvailable() const { return m_usage && m_dock; }
    bool isEmpty() const { return m_ticked.isEmpty(); }
    int count() const { return int(m_ticked.size()); }
    bool contains(const QString& id) const { return m_ticked.contains(id); }
    const QSet<QString>& ticked() const { return m_ticked; }
    const std::optional<SettingsSaveBarStatus>& status() const { return m_status; }

    // Ticks the given identifiers only while nothing is ticked (a page's opening selection).
    void tickInitially(const QSet<QString>& ids);
    // Every tick, untick and clear forgets the last result.
    void toggle(const QString& id);
    void clear();
    // The ticked identifiers in the order the actions receive them: those of the list in list
    // order, then the hidden ones (searched away or gone) by plain character order.
    QStringList ordered(const QStringList& listIDs) const;
    // Placed identifiers leave the selection; refused ones stay ticked for another try.
    void pin(const QStringList& listIDs);
    void addToDock(const QStringList& listIDs);

    bool isInDock(const QString& id) const;
    bool isPinned(const QString& id) const;

private:
    UsageStore* m_usage;
    DockStore* m_dock;
    AppLanguage m_language;
    QSet<QString> m_ticked;
    std::optional<SettingsSaveBarStatus> m_status;
};
