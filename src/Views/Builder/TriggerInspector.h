#pragma once

#include "Models/AppLanguage.h"

#include <QWidget>

class EditableStringList;
class KeyCombinationRecorder;
class QCheckBox;
class QLabel;
class WorkflowBuilderSession;

// The inspector for how the open command is found and started: shown for any input, its global
// shortcut, its keywords, trigger words and words taken out of the input. Each edit goes to the
// session's draft at once (see WorkflowBuilderSession::editFields); `refresh` shows the draft again
// without disturbing the field being typed in.
class TriggerInspector : public QWidget {
    Q_OBJECT
public:
    TriggerInspector(WorkflowBuilderSession& session, AppLanguage language, QWidget* parent = nullptr);

    void refresh();

    QCheckBox* anyInputSwitch() const { return m_anyInput; }
    KeyCombinationRecorder* shortcutRecorder() const { return m_shortcut; }
    QLabel* copiedTextCaption() const { return m_copiedText; }
    EditableStringList* keywords() const { return m_keywords; }
    EditableStringList* triggerPhrases() const { return m_phrases; }
    EditableStringList* removablePhrases() const { return m_removable; }

private:
    WorkflowBuilderSession& m_session;
    QCheckBox* m_anyInput = nullptr;
    KeyCombinationRecorder* m_shortcut = nullptr;
    QLabel* m_copiedText = nullptr;
    EditableStringList* m_keywords = nullptr;
    EditableStringList* m_phrases = nullptr;
    EditableStringList* m_removable = nullptr;
};
