#pragma once

class AppSettings;
class SettingsWindowController;

// What the end-to-end tests read of the settings window: one line per page shown, with where its
// main controls are on screen, and, when QUORLIN_SETTINGS_PICTURES names a folder, a picture of
// every page in both languages. Installed only with the launcher trace.
namespace SettingsWindowTrace {
void install(SettingsWindowController& window, AppSettings& settings);
}
