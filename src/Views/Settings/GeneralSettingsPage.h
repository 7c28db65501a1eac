#pragma once

#include "Views/Settings/SettingsContext.h"

#include <QList>
#include <QWidget>

class GeneralSettingsModel;
class QCheckBox;
class QComboBox;

// The "基本" category of the settings page: language, launcher, web search, permissions and the
// program itself, with the sections other parts hand in placed between its own blocks. Every
// control stores its setting the moment it is used.
class GeneralSettingsPage : public QWidget {
    Q_OBJECT

public:
    GeneralSettingsPage(SettingsContext& context, SettingsPageHost& host, QList<QWidget*> afterLauncher,
                        QList<QWidget*> beforePermissions, QWidget* parent = nullptr);

    GeneralSettingsModel* model() const { return m_model; }
    QComboBox* browserPicker() const { return m_browser; }
    QCheckBox* loginToggle() const { return m_login; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* languageGroup();
    QWidget* launcherGroup();
    QWidget* webSearchGroup();
    QWidget* permissionsGroup();
    QWidget* applicationGroup();
    void showBrowsers();
    void showLoginItem();

    SettingsContext& m_context;
    SettingsPageHost& m_host;
    GeneralSettingsModel* m_model;
    QComboBox* m_browser = nullptr;
    QCheckBox* m_login = nullptr;
    QWidget* m_loginCaption = nullptr;
    QWidget* m_approvalRow = nullptr;
};
