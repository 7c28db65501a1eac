#pragma once

#include "App/FeatureModule.h"

// The settings window's own pages: the "基本" category of the "設定" page (with the display,
// candidate-order, plain-text-candidate and cross-application sections) and "ファイルとフォルダ".
class SettingsPagesModule : public FeatureModule {
public:
    void install(FeatureInstallation& installation) override;
};
