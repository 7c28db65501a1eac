/*
 * Hands back a flag the test may flip between calls.
 */
#pragma once

#include "Platform/MotionPreference.h"

// Answers `reduced`.
class FakeMotionPreference : public MotionPreference {
public:
    bool reduced = false;

    bool reducesMotion() override { return reduced; }
};
