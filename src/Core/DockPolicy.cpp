/*
 * Holds the dock's rules as functions without state. The prefix test in isSupported decides what
 * normalized keeps, and adding builds on both, so a new kind of identifier needs a change in one
 * place only. The shortcut functions turn a key code into a place counted from 0 and a place into
 * its label.
 */
#include "Core/DockPolicy.h"

#include <QSet>

#include <array>

namespace DockPolicy {

bool isSupported(const QString& identifier)
{
    return identifier.startsWith(QLatin1String("app:")) || identifier.startsWith(QLatin1String("website:")) ||
           identifier.startsWith(QLatin1String("workflow:"));
}

QStringList normalized(const QStringList& identifiers)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& identifier : identifiers) {
        if (isSupported(identifier) && !seen.contains(identifier)) {
            seen.insert(identifier);
            kept.append(identifier);
        }
    }
    return kept;
}

// Each distinct requested identifier ends in one outcome list. With limit 3, the list app:a, app:b
// and the request app:b, app:c, app:d, app:b is already present, app:c is added and app:d is over
// the limit.
AddResult adding(const QStringList& request, const QStringList& list, int limit)
{
    AddResult result;
    result.items = normalized(list);
    QSet<QString> present(result.items.cbegin(), result.items.cend());
    QSet<QString> seen;
    for (const QString& identifier : request) {
        if (seen.contains(identifier)) {
            continue;
        }
        seen.insert(identifier);
        if (!isSupported(identifier)) {
            result.unsupported.append(identifier);
        } else if (present.contains(identifier)) {
            // Tested before the room is, so a full dock still reports what it holds as present,
            // not as refused.
            result.alreadyPresent.append(identifier);
        } else if (result.items.size() < limit) {
            result.items.append(identifier);
            present.insert(identifier);
            result.added.append(identifier);
        } else {
            result.overLimit.append(identifier);
        }
    }
    return result;
}

std::optional<int> shortcutIndex(quint16 keyCode)
{
    // kVK_ANSI_1 … kVK_ANSI_9, in place order.
    static constexpr std::array<quint16, 9> codes{18, 19, 20, 21, 23, 22, 26, 28, 25};
    // The position in the table is the place, and the codes do not rise evenly: 23 is the digit 5
    // and gives place 4, 22 is the digit 6 and gives place 5.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == keyCode) {
            return int(i);
        }
    }
    return std::nullopt;
}

std::optional<QString> shortcutLabel(int index)
{
    if (index < 0 || index > 8) {
        return std::nullopt;
    }
    return QStringLiteral("⌘%1").arg(index + 1);
}

} // namespace DockPolicy
