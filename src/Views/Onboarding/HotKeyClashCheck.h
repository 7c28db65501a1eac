#pragma once

#include "Core/SystemShortcutConflictPolicy.h"
#include "Models/AppSettings.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// Whether the launcher hot key clashes with one of the desktop's own Space shortcuts, and which
// choice would be free. It checks when asked (a view coming on screen, the recheck button) and after
// every change of the hot key; the desktop's settings are not watched, so a change made there shows
// at the next check. Main thread only.
class HotKeyClashCheck : public QObject {
    Q_OBJECT

public:
    using Reader = std::function<QVariantMap()>;

    // Without a reader the desktop's defaults are judged.
    HotKeyClashCheck(AppSettings& settings, Reader symbolicHotKeys, QObject* parent = nullptr);

    void reload();

    // The clashes of the current hot key, lowest identifier first.
    const QList<SystemShortcutConflictPolicy::Conflict>& conflicts() const { return m_conflicts; }
    std::optional<AppSettings::HotKeyChoice> freeHotKey() const { return m_freeHotKey; }
    // The free choice worth offering: one that exists and is not the current key.
    std::optional<AppSettings::HotKeyChoice> offeredHotKey() const;
    // Switches to the offered choice; the change of the hot key brings the next check.
    void useOfferedHotKey();

    AppSettings& settings() const { return m_settings; }

    // The texts built from a clash, in the interface language.
    static QString noteHeadline(AppSettings::HotKeyChoice current,
                                const SystemShortcutConflictPolicy::Conflict& conflict, AppLanguage language);
    static QString noteExplanation(AppSettings::HotKeyChoice current,
                                   const SystemShortcutConflictPolicy::Conflict& conflict,
                                   AppLanguage language);
    static QString statusLine(AppSettings::HotKeyChoice current,
                              const std::optional<SystemShortcutConflictPolicy::Conflict>& conflict,
                              AppLanguage language);
    static QString freeKeyTitle(AppSettings::HotKeyChoice choice, AppLanguage language);

signals:
    void changed();

private:
    std::optional<QVariantMap> read() const;

    AppSettings& m_settings;
    Reader m_reader;
    QList<SystemShortcutConflictPolicy::Conflict> m_conflicts;
    std::optional<AppSettings::HotKeyChoice> m_freeHotKey;
};
