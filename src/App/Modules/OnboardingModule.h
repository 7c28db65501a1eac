#pragma once

#include "App/FeatureModule.h"

// Help for new users: the first-run tutorial the settings window shows over itself, and the guide
// page with its questions and the hot-key clash check.
class OnboardingModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
