#pragma once

#include "Models/AppLanguage.h"

#include <QObject>

#include <memory>

class AppSettings;
class QMenu;

// Ctrl+Z, X, C, V and A on whichever text field has the focus, in any of the program's windows. The
// actions live in a menu of their own, offered to each top-level window, and are made again in the
// new words when the interface language changes. Main thread only.
class EditActionsController : public QObject {
    Q_OBJECT

public:
    explicit EditActionsController(AppSettings& settings, QObject* parent = nullptr);
    ~EditActionsController() override;

    // Builds the actions and offers them to every top-level window there is now.
    void install();
    QMenu* menu() const { return m_menu.get(); }

private:
    AppSettings& m_settings;
    std::unique_ptr<QMenu> m_menu;
};
