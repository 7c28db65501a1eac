#pragma once

#include "Platform/PanelWindowSystem.h"

// A window system that only counts what it was asked and answers as the test set it.
class FakePanelWindowSystem : public PanelWindowSystem {
public:
    bool compositor = true;
    int preparations = 0;

    void prepareToShow(quintptr) override { ++preparations; }
    bool takeFocus(quintptr) override { return true; }
    bool hasCompositor() override { return compositor; }
};
