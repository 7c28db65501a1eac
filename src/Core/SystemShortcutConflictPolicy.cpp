/*
 * Finds which launcher hot keys the desktop already uses by laying a stored shortcut table over
 * four built-in rows. conflicts starts each row from its defaults, replaces what the table gives
 * in a readable form, and compares the outcome with the mask from symbolicMask. firstFreeHotKey
 * repeats that check choice by choice until one comes back empty.
 */
#include "Core/SystemShortcutConflictPolicy.h"

#include <QRegularExpression>

namespace SystemShortcutConflictPolicy {

namespace {

struct Known {
    int identifier;
    const char* japaneseName;
    const char* englishName;
    qint64 defaultKeyCode;
    qint64 defaultModifiers;
    bool enabledByDefault;
};

// Matches are appended in row order, so the rows must stay in ascending identifier order to keep
// the order the header promises. Masks are sums: 0xC0000 is Control 0x40000 plus Option 0x80000.
constexpr Known kKnown[] = {
    {60, "前の入力ソースを選択", "Select the previous input source", 49, 0x40000, true},
    {61, "入力メニューの次のソースを選択", "Select next source in Input menu", 49, 0xC0000, true},
    {64, "Spotlight検索を表示", "Show Spotlight search", 49, 0x100000, true},
    {65, "Finderの検索ウインドウを表示", "Show Finder search window", 49, 0x180000, true},
};

constexpr qint64 kSpaceKeyCode = 49;

} // namespace

qint64 symbolicMask(AppSettings::HotKeyChoice choice)
{
    switch (choice) {
    case AppSettings::HotKeyChoice::commandSpace:
        return 0x100000;
    case AppSettings::HotKeyChoice::optionSpace:
        return 0x80000;
    case AppSettings::HotKeyChoice::controlSpace:
        return 0x40000;
    }
    // Reached by a value that no case names; a zero mask matches a Space shortcut with none of the
    // four modifiers.
    return 0;
}

bool boolValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString();
        return text == QLatin1String("1") || text.toLower() == QLatin1String("true");
    }
    default:
        // Any other type, an invalid value included, counts as on, so an unreadable flag can
        // report a conflict but not hide one.
        return true;
    }
}

// Returns nullopt when no number can be read, so that the caller can keep its default through
// value_or. A double loses its fraction: 49.9 gives 49.
std::optional<qint64> intValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::Double:
        return qint64(value.toDouble());
    case QMetaType::QString: {
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        if (!decimal.match(text).hasMatch()) {
            return std::nullopt;
        }
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        // Digits can pass the pattern and still not fit 64 bits; ok is false then.
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QList<Conflict> conflicts(const std::optional<QVariantMap>& symbolicHotKeys, AppSettings::HotKeyChoice hotKey)
{
    const qint64 mask = symbolicMask(hotKey);
    QList<Conflict> found;
    for (const Known& row : kKnown) {
        bool enabled = row.enabledByDefault;
        qint64 keyCode = row.defaultKeyCode;
        qint64 modifiers = row.defaultModifiers;
        if (symbolicHotKeys) {
            const QVariant entry = symbolicHotKeys->value(QString::number(row.identifier));
            if (entry.typeId() == QMetaType::QVariantMap) {
                const QVariantMap map = entry.toMap();
                // Without this test a missing flag would reach boolValue as an invalid value and
                // read as on, whatever the row's default.
                if (map.contains(QStringLiteral("enabled"))) {
                    enabled = boolValue(map.value(QStringLiteral("enabled")));
                }
                const QVariant valueEntry = map.value(QStringLiteral("value"));
                if (valueEntry.typeId() == QMetaType::QVariantMap) {
                    const QVariant parameters = valueEntry.toMap().value(QStringLiteral("parameters"));
                    // A list that is too short leaves both defaults; in a longer one, each number
                    // falls back on its own.
                    if (parameters.typeId() == QMetaType::QVariantList && parameters.toList().size() >= 3) {
                        const QVariantList list = parameters.toList();
                        keyCode = intValue(list[1]).value_or(keyCode);
                        modifiers = intValue(list[2]).value_or(modifiers);
                    }
                }
            }
        }
        // Masks must be equal, not merely overlap: by default commandSpace (0x100000) hits row 64
        // but not row 65, whose 0x180000 also holds Option. Bits outside modifierBits are ignored.
        if (enabled && keyCode == kSpaceKeyCode && (modifiers & modifierBits) == mask) {
            found.append(
                {row.identifier, QString::fromUtf8(row.japaneseName), QString::fromUtf8(row.englishName)});
        }
    }
    return found;
}

// Without a table this gives optionSpace, since no default row has 0x80000 alone. It gives nullopt
// when all three choices clash.
std::optional<AppSettings::HotKeyChoice> firstFreeHotKey(const std::optional<QVariantMap>& symbolicHotKeys)
{
    using Choice = AppSettings::HotKeyChoice;
    for (const Choice choice : {Choice::optionSpace, Choice::commandSpace, Choice::controlSpace}) {
        if (conflicts(symbolicHotKeys, choice).isEmpty()) {
            return choice;
        }
    }
    return std::nullopt;
}

} // namespace SystemShortcutConflictPolicy
