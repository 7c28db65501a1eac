#pragma once

#include "Views/Onboarding/OnboardingServices.h"

#include <QWidget>

class AppSettings;
class HotKeyClashButtons;
class HotKeyClashCheck;
class QLabel;

// The warning under the tutorial's hot-key choices when the chosen key is also one of the desktop's
// own shortcuts: what clashes, where to turn it off, and buttons to open the keyboard settings,
// take a free key or check again. Without a clash it takes no room at all.
class TutorialHotKeyConflictNote : public QWidget {
    Q_OBJECT

public:
    TutorialHotKeyConflictNote(AppSettings& settings, const OnboardingServices& services,
                               QWidget* parent = nullptr);

    HotKeyClashCheck& check() const { return *m_check; }
    bool showsConflict() const;
    QString headline() const;
    QString explanation() const;
    HotKeyClashButtons* buttons() const { return m_buttons; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    AppSettings& m_settings;
    HotKeyClashCheck* m_check;
    QWidget* m_body;
    QLabel* m_icon;
    QLabel* m_headline;
    QLabel* m_explanation;
    HotKeyClashButtons* m_buttons;
};
