#pragma once

#include "Platform/AccessibilityTrust.h"

// Answers `trusted`, and counts how often it was asked.
class FakeAccessibilityTrust : public AccessibilityTrust {
public:
    bool trusted = true;
    int checks = 0;

    bool isTrusted() override
    {
        ++checks;
        return trusted;
    }
};
