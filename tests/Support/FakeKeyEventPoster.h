#pragma once

#include "Platform/KeyEventPoster.h"

#include <QList>

// Records every chord it is asked to send; fails them all with `error` when one is set.
class FakeKeyEventPoster : public KeyEventPoster {
public:
    std::optional<KeyPostError> error;
    QList<KeyChord> posted;

    std::optional<KeyPostError> post(const KeyChord& chord) override
    {
        if (!error) {
            posted.append(chord);
        }
        return error;
    }
};
