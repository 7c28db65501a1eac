#pragma once

#include "Models/RawEnum.h"

#include <QStringList>

#include <optional>

// Which list the dock shows: the user's own (manual) or the one ranked from use (automatic).
enum class DockMode { manual, automatic };

inline constexpr RawTable<DockMode, 2> kDockModeRaw{{
    {DockMode::manual, "manual"},
    {DockMode::automatic, "automatic"},
}};

inline QString toRaw(DockMode mode)
{
    return rawValueIn(kDockModeRaw, mode);
}
template <> inline std::optional<DockMode> fromRaw<DockMode>(const QString& raw)
{
    return caseForRaw(kDockModeRaw, raw);
}

// The content of "dock.json".
struct DockDocument {
    int schemaVersion = 2;
    QStringList items; // the manual list, in dock order
    DockMode mode = DockMode::manual;
    qint64 automaticCount = 5; // as requested; may exceed the dock's capacity

    bool operator==(const DockDocument&) const = default;
};
