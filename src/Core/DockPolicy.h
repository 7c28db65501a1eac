#pragma once

#include <QStringList>

#include <optional>

// The dock's rules, shared by its store, the launcher, the bulk actions and the settings page:
// which identifiers it takes, how a list is cleaned, how additions merge under a limit, and which
// key opens which place.
namespace DockPolicy {

inline constexpr int capacity = 20;

// The outcome of merging a request into a list; every list in request order.
struct AddResult {
    QStringList items;          // the cleaned list followed by the added identifiers
    QStringList added;          // appended
    QStringList alreadyPresent; // accepted identifiers the list already held
    QStringList overLimit;      // accepted new identifiers refused for want of room
    QStringList unsupported;    // identifiers the dock cannot hold
    bool switchedToManual = false;

    bool operator==(const AddResult&) const = default;
};

// Applications, registered websites and commands ("app:", "website:", "workflow:").
bool isSupported(const QString& identifier);
// Supported identifiers once each, in first order; nothing is cut to the capacity.
QStringList normalized(const QStringList& identifiers);
AddResult adding(const QStringList& request, const QStringList& list, int limit);

// The macOS key codes of the main keyboard's digits 1-9 give the places 0-8; any other key none.
std::optional<int> shortcutIndex(quint16 keyCode);
// "⌘1" … "⌘9" for the places 0-8; none for any other.
std::optional<QString> shortcutLabel(int index);

} // namespace DockPolicy
