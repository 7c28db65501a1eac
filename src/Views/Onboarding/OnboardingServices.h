#pragma once

#include <QVariantMap>

#include <functional>

// What the tutorial and the guide take from the desktop, handed in by the composition.
struct OnboardingServices {
    // The desktop's reduce-animations setting, read when a demonstration starts.
    std::function<bool()> reducesMotion;
    // The desktop's own Space shortcuts, in the table the clash policy reads.
    std::function<QVariantMap()> symbolicHotKeys;
    // Opens the desktop's keyboard shortcut settings.
    std::function<void()> openKeyboardSettings;
};
