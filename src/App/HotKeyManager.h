#pragma once

#include "Models/AppSettings.h"
#include "Platform/GlobalHotKeys.h"

#include <QObject>

#include <functional>
#include <optional>

// The launcher hot key: Space with the chosen modifier, grabbed system-wide under the signature
// "QRLN", number 1. Presses of other registrations (the user's global shortcuts) are not ours and
// are left to their own client.
class HotKeyManager : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 signature = fourCharCode("QRLN");

    explicit HotKeyManager(GlobalHotKeys& hotKeys, QObject* parent = nullptr);
    ~HotKeyManager() override;

    static KeyChord chord(AppSettings::HotKeyChoice choice);

    // Replaces any earlier registration; the action is kept even when the grab fails. True when
    // the hot key is registered; `lastError()` tells why not.
    bool registerHotKey(AppSettings::HotKeyChoice choice, std::function<void()> action);
    std::optional<HotKeyRegistrationError> lastError() const { return m_lastError; }

private:
    GlobalHotKeys& m_hotKeys;
    std::function<void()> m_action;
    std::optional<HotKeyRegistrationError> m_lastError;
};
