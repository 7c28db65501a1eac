#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class AppSettings;
class LauncherModel;
class QLineEdit;
class QListWidget;

// Stand-in for the launcher panel until the real panel and its views arrive: one field, one list,
// Return runs the highlighted row. Only what start-up, the tray menu and the hot key call on.
class LauncherPanelController : public QObject {
    Q_OBJECT

public:
    LauncherPanelController(LauncherModel& model, AppSettings& settings, QObject* parent = nullptr);
    ~LauncherPanelController() override;

    void show();
    void hide();
    // Hides a visible panel, shows a hidden one.
    void handleHotKey();
    bool isVisible() const;

    QWidget* panel() const { return m_panel; }

private:
    void render();

    LauncherModel& m_model;
    AppSettings& m_settings;
    QPointer<QWidget> m_panel;
    QLineEdit* m_field = nullptr;
    QListWidget* m_list = nullptr;
};
