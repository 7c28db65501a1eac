#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

#include <functional>

class AliasRowsField;
class ApplicationSettingsModel;
class CandidateIconProvider;
class ElidedLabel;
class KeyCombinationRecorder;
class QLabel;
class QStackedLayout;
class QToolButton;
class SettingsSaveBar;
class TagEditorField;
struct ShortcutTakeover;

// The right half of the applications page: an empty state while nothing is selected, else the
// selected application's shortcut, aliases and tags with the save bar. Alerts go through the
// replaceable `ask` and `tell`, dialogs unless a test replaced them.
class ApplicationEditorPane : public QWidget {
    Q_OBJECT

public:
    ApplicationEditorPane(ApplicationSettingsModel& model, std::shared_ptr<CandidateIconProvider> icons,
                          AppLanguage language, QWidget* parent = nullptr);

    // `destructive`: the action removes something, and its button says so. `confirmed` runs once the
    // user chose the action, at once or later.
    std::function<void(const QString& title, const QString& message, const QString& action, bool destructive,
                       std::function<void()> confirmed)>
        ask;
    std::function<void(const QString& title, const QString& message)> tell;

    AliasRowsField* aliases() const { return m_aliases; }
    TagEditorField* tags() const { return m_tags; }
    KeyCombinationRecorder* shortcutField() const { return m_shortcut; }
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QToolButton* removeShortcutButton() const { return m_removeShortcut; }
    bool showsEmptyState() const;

    void handleRecorded(const QString& text);

private:
    void reload();
    void refreshFrame();

    ApplicationSettingsModel& m_model;
    std::shared_ptr<CandidateIconProvider> m_icons;
    AppLanguage m_language;
    QStackedLayout* m_stack;
    QWidget* m_empty;
    QWidget* m_editor;
    QLabel* m_icon;
    ElidedLabel* m_title;
    KeyCombinationRecorder* m_shortcut;
    QToolButton* m_removeShortcut;
    AliasRowsField* m_aliases;
    TagEditorField* m_tags;
    SettingsSaveBar* m_saveBar;
};
