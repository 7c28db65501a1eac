#pragma once

#include <QWidget>

#include <functional>

class AppSettings;
struct SettingsActions;

// "他のアプリへのキー操作": pasting and key presses into other programs on or off, and whether the
// desktop lets the program send them.
class CrossAppKeysSection : public QWidget {
    Q_OBJECT

public:
    CrossAppKeysSection(AppSettings& settings, const SettingsActions& actions, QWidget* parent = nullptr);
};
