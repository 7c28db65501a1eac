#pragma once

#include "App/FeatureModule.h"

// The scheduling page of the settings window: destinations and defaults of events, reminders and
// notes, and the call words.
class SchedulingModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
