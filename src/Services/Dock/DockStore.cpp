/*
 * Keeps the dock's two lists, mode and count in memory and saves all but the automatic list as one
 * JSON document. The constructor loads that document; add() and apply() change the members, emit
 * their signals, and then go through persist(), whose result is absent on success and otherwise
 * the reason. setAutomaticItems() takes the ranking made elsewhere and ends in memory. Readers go
 * through activeItemIDs(), which picks the list by mode.
 */
#include "Services/Dock/DockStore.h"

#include "Core/DockJson.h"
#include "Services/StoreLog.h"

#include <QDir>

#include <algorithm>

DockStore::DockStore(const QString& baseDirectory, Clock clock, QObject* parent)
    : QObject(parent), m_file(QDir(baseDirectory).filePath(QStringLiteral("dock.json")), std::move(clock))
{
    // Missing or unreadable: the empty manual dock. An unreadable file stays as it is and is moved
    // aside before the first write, so nothing the user made is lost.
    const auto decoded = m_file.readJson<DockJson::Decoded>(DockJson::decode);
    if (!decoded) {
        return;
    }
    if (decoded->countUnreadable) {
        m_file.markPartlyUnreadable(QStringLiteral("automaticCount is not a whole number"));
    }
    m_itemIDs = DockPolicy::normalized(decoded->document.items);
    m_mode = decoded->document.mode;
    // Only the lower bound is applied here, so a stored count above the capacity stays as it was
    // read; effectiveAutomaticCount() caps it for use.
    m_automaticCount = std::max<qint64>(1, decoded->document.automaticCount);
}

int DockStore::effectiveAutomaticCount() const
{
    return int(std::clamp<qint64>(m_automaticCount, 1, DockPolicy::capacity));
}

const QStringList& DockStore::activeItemIDs() const
{
    return m_mode == DockMode::automatic ? m_automaticItemIDs : m_itemIDs;
}

QStringList DockStore::visibleItemIDs() const
{
    return DockPolicy::normalized(activeItemIDs()).mid(0, DockPolicy::capacity);
}

DockPolicy::AddResult DockStore::add(const QStringList& identifiers, std::optional<QString>* writeError)
{
    std::optional<QString> error;
    DockPolicy::AddResult result;
    if (m_mode == DockMode::manual) {
        result = DockPolicy::adding(identifiers, m_itemIDs, DockPolicy::capacity);
        if (result.items != m_itemIDs) {
            m_itemIDs = result.items;
            emit itemIDsChanged();
            error = persist();
        }
    } else {
        result = DockPolicy::adding(identifiers, m_automaticItemIDs, DockPolicy::capacity);
        // The mode flips only when something was really added: identifiers the automatic dock
        // already shows leave it automatic and write nothing.
        if (!result.added.isEmpty()) {
            m_itemIDs = result.items;
            emit itemIDsChanged();
            m_mode = DockMode::manual;
            emit modeChanged();
            result.switchedToManual = true;
            error = persist();
        }
    }
    if (writeError) {
        *writeError = error;
    }
    return result;
}

std::optional<QString> DockStore::apply(DockMode mode, qint64 automaticCount, const QStringList& manualItems)
{
    const QStringList items = DockPolicy::normalized(manualItems).mid(0, DockPolicy::capacity);
    const qint64 count = std::clamp<qint64>(automaticCount, 1, DockPolicy::capacity);
    // The comparison uses the cleaned values, so a draft with count 0 equals a stored count of 1
    // and causes no write.
    if (mode == m_mode && count == m_automaticCount && items == m_itemIDs) {
        return std::nullopt;
    }
    // Past this point all three signals fire even if one value changed, and a directly connected
    // slot on the first still sees the old mode and count.
    m_itemIDs = items;
    emit itemIDsChanged();
    m_mode = mode;
    emit modeChanged();
    m_automaticCount = count;
    emit automaticCountChanged();
    return persist();
}

void DockStore::setAutomaticItems(const QStringList& identifiers)
{
    const QStringList normalized = DockPolicy::normalized(identifiers);
    if (normalized != m_automaticItemIDs) {
        m_automaticItemIDs = normalized;
        emit automaticItemIDsChanged();
    }
}

std::optional<QString> DockStore::persist()
{
    QString error;
    if (m_file.writeJson(DockJson::encode({2, m_itemIDs, m_mode, m_automaticCount}), &error)) {
        return std::nullopt;
    }
    StoreLog::persistFailed(QStringLiteral("dock"), error);
    // A failure without a message still gets a text, so callers can show it.
    return error.isEmpty() ? QStringLiteral("unknown error") : error;
}
