/*
 * Loads the settings from the user defaults and writes each assignment back, with both directions
 * generated by expanding QUORLIN_APP_SETTINGS. On the way in, a key goes through the setting's
 * read rule, which asks SettingForm for a typed value and falls back to the default. On the way
 * out, a setter calls assign(), which converts with the same SettingForm, writes and signals. The
 * two halves of a SettingForm must therefore agree, or a saved value would be lost at the next
 * start.
 */
#include "Models/AppSettings.h"

#include "Platform/UserDefaults.h"

#include <QDir>

#include <limits>

namespace {

// The list gives most keys as plain literals and a few as QString constants; these two overloads
// let the macros treat both alike. Literal keys must stay within Latin-1.
QString settingKey(const char* key)
{
    return QString::fromLatin1(key);
}

const QString& settingKey(const QString& key)
{
    return key;
}

// Wraps each text separately because a QVariant made straight from a QStringList holds a string
// list, not a QVariantList.
QVariant storedList(const QStringList& list)
{
    QVariantList stored;
    stored.reserve(list.size());
    for (const QString& text : list) {
        stored.append(text);
    }
    return stored;
}

// How a value of each setting type is read from the user defaults (absent when the stored object
// has another type) and what an assignment writes. Enumerations are stored as their raw texts.
template <typename T> struct SettingForm {
    static std::optional<T> read(const UserDefaults& defaults, const QString& key)
    {
        const auto text = defaults.stringValue(key);
        // An empty result here, for a missing text or one without a matching case, makes the read
        // rules use the default.
        return text ? fromRaw<T>(*text) : std::nullopt;
    }
    static QVariant stored(const T& value) { return QVariant(toRaw(value)); }
};

template <> struct SettingForm<bool> {
    static std::optional<bool> read(const UserDefaults& defaults, const QString& key)
    {
        return defaults.boolValue(key);
    }
    static QVariant stored(bool value) { return QVariant(value); }
};

template <> struct SettingForm<int> {
    static std::optional<int> read(const UserDefaults& defaults, const QString& key)
    {
        const auto value = defaults.integerValue(key);
        // The check must come before the narrowing cast: 3000000000 is above 2147483647, so it
        // counts as absent instead of turning into some other number.
        if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return int(*value);
    }
    static QVariant stored(int value) { return QVariant(qlonglong(value)); }
};

template <> struct SettingForm<QString> {
    static std::optional<QString> read(const UserDefaults& defaults, const QString& key)
    {
        return defaults.stringValue(key);
    }
    static QVariant stored(const QString& value) { return QVariant(value); }
};

template <> struct SettingForm<QStringList> {
    static std::optional<QStringList> read(const UserDefaults& defaults, const QString& key)
    {
        return defaults.stringListValue(key);
    }
    static QVariant stored(const QStringList& value) { return storedList(value); }
};

// A set of kinds is stored as the list of their raw values in ascending text order.
template <> struct SettingForm<AppSettings::LauncherFilterKinds> {
    static std::optional<AppSettings::LauncherFilterKinds> read(const UserDefaults& defaults,
                                                                const QString& key)
    {
        const auto texts = defaults.stringListValue(key);
        if (!texts) {
            return std::nullopt;
        }
        AppSettings::LauncherFilterKinds kinds;
        for (const QString& raw : *texts) {
            // An unknown kind is dropped and the rest are kept. A stored empty list thus gives an
            // empty set, while a missing one gives the setting's default.
            if (const auto kind = fromRaw<LauncherFilterKind>(raw)) {
                kinds.insert(*kind);
            }
        }
        return kinds;
    }
    static QVariant stored(const AppSettings::LauncherFilterKinds& kinds)
    {
        QStringList raw;
        for (const LauncherFilterKind kind : kinds) {
            raw.append(toRaw(kind));
        }
        // The set iterates in enumeration order; sorting by text keeps the stored list the same if
        // the enumerators are ever reordered.
        raw.sort();
        return storedList(raw);
    }
};

// The read rules named in QUORLIN_APP_SETTINGS. Each gets the defaults, the key and the setting's
// default value, and gives the value the setting starts with.

template <typename T> T stored(const UserDefaults& defaults, const QString& key, const T& fallback)
{
    return SettingForm<T>::read(defaults, key).value_or(fallback);
}

// Only the row counts the display settings offer.
template <typename T> T storedRowCount(const UserDefaults& defaults, const QString& key, const T& fallback)
{
    const T rows = stored(defaults, key, fallback);
    // With the default of 7, a stored 8 gives 7. The refused number stays in the defaults until
    // the setting is next assigned.
    return (rows == 5 || rows == 7 || rows == 10 || rows == 12) ? rows : fallback;
}

// A minute of the day, 0 to 1439.
template <typename T> T storedMinuteOfDay(const UserDefaults& defaults, const QString& key, const T& fallback)
{
    const T minutes = stored(defaults, key, fallback);
    // 540 passes and means 9:00 (540 / 60); 1440 would be midnight of the next day and gives the
    // fallback.
    return (minutes >= 0 && minutes <= 1439) ? minutes : fallback;
}

// First start of a version with file search: earlier users keep it on, new installs start with
// it off; the answer is stored at once so later starts read it back.
template <typename T>
T storedOrDefaultWrittenBack(UserDefaults& defaults, const QString& key, const T& fallback)
{
    if (const auto value = SettingForm<T>::read(defaults, key)) {
        return *value;
    }
    // Without this write the answer could flip: a new install starts with false, the user then
    // changes the hot key, and at the next start isExistingInstall() would find "hotKey" and
    // return true. A stored value of the wrong type is overwritten here too.
    defaults.setObject(key, SettingForm<T>::stored(fallback));
    return fallback;
}

// Picks the language setting out of the declaration list; every other setting is passed over.
void readLanguage(AppLanguage& language, const UserDefaults& defaults, const QString& key,
                  const AppLanguage& fallback)
{
    language = stored(defaults, key, fallback);
}

// Overload resolution prefers the plain function above when the default is an AppLanguage; this
// empty template takes every other type.
template <typename T> void readLanguage(AppLanguage&, const UserDefaults&, const QString&, const T&) {}

} // namespace

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    // Fields are filled directly, not through the setters, so construction emits no change
    // signals.
    read();
}

bool AppSettings::isExistingInstall(const UserDefaults& defaults)
{
    static const QString keys[] = {
        launcherWindowFrameKey,
        initialSetupCompletedKey,
        QStringLiteral("hotKey"),
        QStringLiteral("appLanguage"),
        QStringLiteral("launcherInputMode"),
        QStringLiteral("searchScopes"),
        QStringLiteral("excludedPaths"),
        QStringLiteral("visibleResultRows"),
        QStringLiteral("recentItemLimit"),
        QStringLiteral("pinnedItemLimit"),
        QStringLiteral("resultLimit"),
        QStringLiteral("learningEnabled"),
        QStringLiteral("includeFoldersInSearch"),
        QStringLiteral("activityHistoryEnabled"),
    };
    for (const QString& key : keys) {
        // Presence alone counts, so a setup flag stored as false still marks an existing install.
        // "fileSearchEnabled" must stay out of the list, since its own default is worked out from
        // this answer.
        if (defaults.contains(key)) {
            return true;
        }
    }
    return false;
}

QStringList AppSettings::defaultSearchScopes()
{
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/Desktop"), home + QStringLiteral("/Documents"),
            home + QStringLiteral("/Downloads")};
}

QStringList AppSettings::defaultExcludedPaths()
{
    const QString home = QDir::homePath();
    // The first two entries are absolute paths under the home folder; the last two are bare names
    // without a location.
    return {home + QStringLiteral("/Library"), home + QStringLiteral("/.Trash"),
            QStringLiteral("node_modules"), QStringLiteral(".git")};
}

AppSettings::LauncherFilterKinds AppSettings::allKinds()
{
    const auto all = allLauncherFilterKinds();
    return LauncherFilterKinds(all.begin(), all.end());
}

// In declaration order, which is also the order the values are read in.
void AppSettings::read()
{
    // The local name matters: the list's default for fileSearchEnabled is the expression
    // isExistingInstall(defaults), which is compiled here as written.
    UserDefaults& defaults = m_defaults;
#define QUORLIN_READ_SETTING(Type, name, Name, key, defaultValue, rule)                                      \
    m_##name = rule<Type>(defaults, settingKey(key), Type(defaultValue));
    QUORLIN_APP_SETTINGS(QUORLIN_READ_SETTING)
#undef QUORLIN_READ_SETTING
}

AppLanguage AppSettings::storedAppLanguage(const UserDefaults& defaults)
{
    AppLanguage language;
#define QUORLIN_READ_LANGUAGE(Type, name, Name, key, defaultValue, rule)                                     \
    readLanguage(language, defaults, settingKey(key), Type(defaultValue));
    // The read rule column is ignored, but each default expression is still evaluated, so the
    // parameter has to be called `defaults` here as well. Nothing is written, because
    // storedOrDefaultWrittenBack is not called. Were the list to hold two AppLanguage settings,
    // the later one would win.
    QUORLIN_APP_SETTINGS(QUORLIN_READ_LANGUAGE)
#undef QUORLIN_READ_LANGUAGE
    return language;
}

// The signal comes last so that a slot sees the new value both through the getter and in the user
// defaults.
template <typename T>
void AppSettings::assign(T& field, const T& value, const QString& key, void (AppSettings::*changed)())
{
    field = value;
    m_defaults.setObject(key, SettingForm<T>::stored(value));
    emit(this->*changed)();
}

// One setter per setting. The key passes through settingKey() exactly as in read(), so writing and
// reading meet at the same entry.
#define QUORLIN_SETTING_SETTER(Type, name, Name, key, defaultValue, rule)                                    \
    void AppSettings::set##Name(const Type& value)                                                           \
    {                                                                                                        \
        assign(m_##name, value, settingKey(key), &AppSettings::name##Changed);                               \
    }
QUORLIN_APP_SETTINGS(QUORLIN_SETTING_SETTER)
#undef QUORLIN_SETTING_SETTER

namespace HotKeyChoices {

std::array<AppSettings::HotKeyChoice, 3> allCases()
{
    return allCasesIn(kHotKeyChoiceRaw);
}

QString displayName(AppSettings::HotKeyChoice choice)
{
    switch (choice) {
    case AppSettings::HotKeyChoice::commandSpace:
        return QStringLiteral("⌘ Space");
    case AppSettings::HotKeyChoice::optionSpace:
        return QStringLiteral("⌥ Space");
    case AppSettings::HotKeyChoice::controlSpace:
        return QStringLiteral("⌃ Space");
    }
    // Reached only by a value outside the enumeration; the switch has no default label, so
    // compilers can warn about an unhandled new case.
    return {};
}

} // namespace HotKeyChoices
