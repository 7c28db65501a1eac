#pragma once

#include "App/FeatureModule.h"

// The settings pages "アプリ" and "Webサイト", and the website icon work that outlives them.
class SitesSettingsModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
