#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

class QToolButton;

// The trailing end of the launcher's footer: the button that opens the settings window.
class LauncherFooterControls : public QWidget {
    Q_OBJECT

public:
    explicit LauncherFooterControls(AppLanguage language, QWidget* parent = nullptr);

    void setLanguage(AppLanguage language);
    QToolButton* settingsButton() const { return m_settings; }

signals:
    void settingsRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncIcon();

    QToolButton* m_settings;
};
