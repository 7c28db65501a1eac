#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QList>

#include <algorithm>
#include <utility>

// Registrations kept in memory; the test presses a key with `press`, which emits `pressed` only for
// a registered id. Chords listed in `refused` fail with their error, as a grab held elsewhere would.
class FakeGlobalHotKeys : public GlobalHotKeys {
    Q_OBJECT
public:
    struct Registration {
        HotKeyId id;
        KeyChord chord;
    };

    QList<std::pair<KeyChord, HotKeyRegistrationError>> refused;
    QList<Registration> registrations; // what is held now
    QList<Registration> attempts;      // every registerHotKey call, in order

    std::optional<HotKeyRegistrationError> registerHotKey(HotKeyId id, const KeyChord& chord) override
    {
        attempts.append({id, chord});
        unregisterHotKey(id);
        for (const auto& [refusedChord, error] : std::as_const(refused)) {
            if (refusedChord == chord) {
                return error;
            }
        }
        for (const Registration& held : std::as_const(registrations)) {
            if (held.chord == chord) {
                return HotKeyRegistrationError::alreadyRegistered;
            }
        }
        registrations.append({id, chord});
        return std::nullopt;
    }
    void unregisterHotKey(HotKeyId id) override
    {
        registrations.removeIf([id](const Registration& r) { return r.id == id; });
    }
    void unregisterAll(quint32 signature) override
    {
        registrations.removeIf([signature](const Registration& r) { return r.id.signature == signature; });
    }

    bool isRegistered(HotKeyId id) const
    {
        return std::any_of(registrations.cbegin(), registrations.cend(),
                           [id](const Registration& r) { return r.id == id; });
    }
    // Emits `pressed` directly (the real one queues it); does nothing for an unregistered id.
    void press(HotKeyId id)
    {
        if (isRegistered(id)) {
            emit pressed(id);
        }
    }
};
