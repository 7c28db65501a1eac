#pragma once

#include "App/FeatureModule.h"

// The usage dashboard page and the activity history section of the settings page.
class DashboardModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
