#pragma once

#include "App/FeatureModule.h"

// The shortcut library: its settings page, and the keyboard hold the key recorder uses wherever
// it appears.
class ShortcutLibraryModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
