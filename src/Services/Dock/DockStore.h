#pragma once

#include "Core/Clock.h"
#include "Core/DockPolicy.h"
#include "Models/DockDocument.h"
#include "Platform/DataFile.h"

#include <QObject>
#include <QStringList>

#include <optional>

// The dock: the user's own list, the mode, the size of the automatic dock and the automatic list
// the launcher last ranked. The only writer of "dock.json"; it is read once at start and written
// only when the user changes the dock (never for the automatic list, which lives in memory).
// A write that fails keeps the change in memory and says so to the caller, who shows it.
// Main thread only.
class DockStore : public QObject {
    Q_OBJECT

public:
    explicit DockStore(const QString& baseDirectory, Clock clock = systemClock(), QObject* parent = nullptr);

    const QStringList& itemIDs() const { return m_itemIDs; }
    DockMode mode() const { return m_mode; }
    qint64 automaticCount() const { return m_automaticCount; }
    const QStringList& automaticItemIDs() const { return m_automaticItemIDs; }
    QString filePath() const { return m_file.path(); }

    // The automatic count within 1 … capacity.
    int effectiveAutomaticCount() const;
    const QStringList& activeItemIDs() const;
    // What the launcher shows: the active list cleaned and cut to the capacity.
    QStringList visibleItemIDs() const;

    // Merges identifiers into the dock. An automatic dock that gains an item turns manual,
    // starting from what it showed. `writeError` receives the reason when the change could not
    // be saved (the change stays in memory).
    DockPolicy::AddResult add(const QStringList& identifiers, std::optional<QString>* writeError = nullptr);
    // The settings page's draft, saved whole. The failure's reason, or absent when it was saved
    // or nothing changed.
    std::optional<QString> apply(DockMode mode, qint64 automaticCount, const QStringList& manualItems);
    // The launcher's ranking; never written.
    void setAutomaticItems(const QStringList& identifiers);

signals:
    void itemIDsChanged();
    void modeChanged();
    void automaticCountChanged();
    void automaticItemIDsChanged();

private:
    std::optional<QString> persist();

    DataFile m_file;
    QStringList m_itemIDs;
    DockMode m_mode = DockMode::manual;
    qint64 m_automaticCount = 5;
    QStringList m_automaticItemIDs;
};
