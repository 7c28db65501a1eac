#pragma once

#include "Models/AppLanguage.h"
#include "Models/WorkflowStep.h"
#include "Views/Builder/ShortcutSuggestionBox.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class FlowLayout;
class InspectorHeader;
class KeyCombinationRecorder;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class WebsiteStore;
class WorkflowBuilderSession;

// The inspector for the selected action block: its kind, and the controls that suit the kind (an
// address with the website picker, an application with the application picker, keys with quick
// picks, a wait, a text template, a script name), with the library's suggestions under opening and
// key steps. Every edit writes the session's draft at once; `refresh` follows the draft without
// disturbing the control being used, and rebuilds the controls only when the step or its kind
// changes.
class ActionInspector : public QWidget {
    Q_OBJECT
public:
    struct Services {
        WebsiteStore* websites = nullptr;
        std::function<void(const QUuid& step)> pickApplication;
        std::function<void(const QUuid& step)> pickWebsite;
        ShortcutSuggestionBox::Actions suggestions;
    };

    // The kinds the kind menu offers, in its order: Notion and scripts need setting up elsewhere.
    static QList<WorkflowStep::Kind> offeredKinds();

    ActionInspector(WorkflowBuilderSession& session, Services services, AppLanguage language,
                    QWidget* parent = nullptr);

    void showStep(const QUuid& id);
    void refresh();
    QUuid stepID() const { return m_stepID; }

    InspectorHeader* header() const { return m_header; }
    QComboBox* kindPicker() const { return m_kinds; }
    QLineEdit* valueField() const { return m_line; }
    QPlainTextEdit* textEditor() const { return m_text; }
    QPushButton* useQueryButton() const { return m_useQuery; }
    QPushButton* pickerButton() const { return m_picker; }
    QSlider* waitSlider() const { return m_slider; }
    QLabel* waitLabel() const { return m_seconds; }
    KeyCombinationRecorder* keysRecorder() const { return m_recorder; }
    QList<QPushButton*> quickButtons() const { return m_quick; }
    ShortcutSuggestionBox* suggestionBox() const { return m_suggestions; }

private:
    void rebuild(const WorkflowBuilderStepDraft& step);
    void writeValue(const QString& value);
    void refreshQuickButtons();

    WorkflowBuilderSession& m_session;
    Services m_services;
    AppLanguage m_language;
    QUuid m_stepID;
    std::optional<WorkflowStep::Kind> m_builtKind;
    InspectorHeader* m_header = nullptr;
    QComboBox* m_kinds = nullptr;
    QWidget* m_specific = nullptr;
    QVBoxLayout* m_column = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_useQuery = nullptr;
    QPushButton* m_picker = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_seconds = nullptr;
    KeyCombinationRecorder* m_recorder = nullptr;
    QWidget* m_quickGrid = nullptr;
    FlowLayout* m_quickLayout = nullptr;
    QStringList m_quickTexts;
    QList<QPushButton*> m_quick;
    ShortcutSuggestionBox* m_suggestions = nullptr;
};
