#pragma once

#include "Models/AppSettings.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Which launcher hot-key choices clash with the desktop's own Space shortcuts. The shortcuts come
// as a table keyed by the identifiers below (the shape the program has always stored them in):
//   "64" -> { "enabled": bool, "value": { "parameters": [character, keyCode, modifierMask] } }
// with modifier masks Shift 0x20000, Control 0x40000, Option 0x80000, Command 0x100000. An absent
// table means every known shortcut is on with its default key.
namespace SystemShortcutConflictPolicy {

struct Conflict {
    int identifier;
    QString japaneseName;
    QString englishName;

    bool operator==(const Conflict&) const = default;
    QString name(AppLanguage language) const
    {
        return language == AppLanguage::english ? englishName : japaneseName;
    }
};

constexpr qint64 modifierBits = 0x1E0000;
qint64 symbolicMask(AppSettings::HotKeyChoice choice);

// In ascending identifier order.
QList<Conflict> conflicts(const std::optional<QVariantMap>& symbolicHotKeys,
                          AppSettings::HotKeyChoice hotKey);
// optionSpace, then commandSpace, then controlSpace: the first without conflicts.
std::optional<AppSettings::HotKeyChoice> firstFreeHotKey(const std::optional<QVariantMap>& symbolicHotKeys);

// Property-list style readers: lenient about how a value was written.
bool boolValue(const QVariant& value);
std::optional<qint64> intValue(const QVariant& value);

} // namespace SystemShortcutConflictPolicy
