#pragma once

#include "App/FeatureModule.h"

// The dock's settings page. (The launcher's dock row is part of the launcher the composition
// builds; the dock store is one of the program's stores.)
class DockModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
