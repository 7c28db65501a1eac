#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

#include <functional>

class HotKeyClashCheck;
class QPushButton;

// The row under a hot-key clash: open the desktop's keyboard settings, take the free key (only while
// one is offered), check again.
class HotKeyClashButtons : public QWidget {
    Q_OBJECT

public:
    HotKeyClashButtons(HotKeyClashCheck& check, std::function<void()> openKeyboardSettings, int pixelSize,
                       QWidget* parent = nullptr);

    // Texts in the language, and the free key's button shown only when a key is offered.
    void refresh(AppLanguage language);

    QPushButton* openSettingsButton() const { return m_openSettings; }
    QPushButton* freeKeyButton() const { return m_freeKey; }
    QPushButton* recheckButton() const { return m_recheck; }

private:
    HotKeyClashCheck& m_check;
    QPushButton* m_openSettings;
    QPushButton* m_freeKey;
    QPushButton* m_recheck;
};
