#pragma once

#include "App/FeatureModule.h"

// The launcher rows of the user's commands, quick commands, call words and intents: their search
// sources join the search coordinator.
class CommandSourcesModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
