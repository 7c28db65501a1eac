#pragma once

#include <QWidget>

#include <functional>

class AppSettings;
class SettingsPageHost;
struct SettingsActions;

// "他のアプリへのキー操作": pasting and key presses into other programs on or off, and whether the
// desktop lets the program send them.
class CrossAppKeysSection : public QWidget {
    Q_OBJECT

public:
    CrossAppKeysSection(AppSettings& settings, const SettingsActions& actions, SettingsPageHost& host,
                        QWidget* parent = nullptr);
};
