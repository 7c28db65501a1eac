#pragma once

#include "App/FeatureModule.h"

// The command builder, on the settings window's "コマンド" page: it edits the stored commands
// through the command store and picks applications from the launcher's application index.
class CommandBuilderModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
