/*
 * Builds a column of fields over the session's current draft and keeps the two in step in both
 * directions. A user's change runs through a signal handler that alters a copy of the draft and
 * hands it to `editFields`, or, for the shortcut, passes the recorded text to `setGlobalShortcut`,
 * which may refuse it. In the other direction `refresh` reads the draft and fills the widgets. The
 * widgets hold no state of their own that is saved: the draft is what counts.
 */
#include "Views/Builder/TriggerInspector.h"

#include "Views/Builder/EditableStringList.h"
#include "Views/Builder/InspectorField.h"
#include "Views/Builder/InspectorHeader.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/KeyCombinationRecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

TriggerInspector::TriggerInspector(WorkflowBuilderSession& session, AppLanguage language, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    const auto text = [language](InspectorText key) { return inspectorText(key, language); };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);
    column->addWidget(
        new InspectorHeader(text(InspectorText::settingsTitle), QStringLiteral("slider.horizontal.3")));

    auto* shown = new InspectorField(text(InspectorText::fieldShowInResults), QString());
    m_anyInput = new QCheckBox;
    connect(m_anyInput, &QCheckBox::toggled, this, [this](bool on) {
        // `auto` takes a copy, so the held draft stays as it was until `editFields` compares the
        // two and records a difference.
        if (auto draft = m_session.draft()) {
            draft->acceptsAnyInput = on;
            m_session.editFields(*draft);
        }
    });
    shown->addContent(InspectorField::wrappingCheckRow(m_anyInput, text(InspectorText::anyInput)));
    shown->addContent(InspectorField::caption(text(InspectorText::anyInputCaption)));
    column->addWidget(shown);

    auto* shortcut =
        new InspectorField(text(InspectorText::fieldShortcut), text(InspectorText::shortcutHelp));
    m_shortcut = new KeyCombinationRecorder(KeyRecording::Mode::globalShortcut, language);
    m_shortcut->setObjectName(QStringLiteral("builder-shortcut-recorder"));
    // A refused combination leaves the draft as it was; the alert says why and the field shows the
    // stored shortcut again.
    connect(m_shortcut, &KeyCombinationRecorder::valueChanged, this, [this](const QString& value) {
        m_session.setGlobalShortcut(value);
        // Needed after success too: the session stores the canonical form, which may differ from
        // the text recorded. An empty value clears the shortcut.
        refresh();
    });
    shortcut->addContent(m_shortcut);
    m_copiedText = InspectorField::caption(text(InspectorText::shortcutUsesCopiedText));
    shortcut->addContent(m_copiedText);
    column->addWidget(shortcut);

    // The member pointer picks the draft's list that an editor writes, so one handler serves all
    // three. The outer lambda may capture by reference because it runs only inside this
    // constructor; the connected one outlives it and therefore copies `member`.
    const auto list = [&](InspectorText title, InspectorText placeholder, InspectorText add,
                          QStringList WorkflowBuilderDraft::*member) {
        auto* field = new InspectorField(text(title), QString());
        auto* editor = new EditableStringList(text(placeholder), text(add), language);
        connect(editor, &EditableStringList::valuesChanged, this, [this, member](const QStringList& values) {
            if (auto draft = m_session.draft()) {
                (*draft).*member = values;
                m_session.editFields(*draft);
            }
        });
        field->addContent(editor);
        column->addWidget(field);
        return editor;
    };
    m_keywords = list(InspectorText::fieldKeywords, InspectorText::keywordPlaceholder,
                      InspectorText::addKeyword, &WorkflowBuilderDraft::keywords);
    m_phrases = list(InspectorText::fieldWords, InspectorText::wordPlaceholder, InspectorText::addWord,
                     &WorkflowBuilderDraft::triggerPhrases);
    m_removable = list(InspectorText::fieldRemovable, InspectorText::removablePlaceholder,
                       InspectorText::addRemovable, &WorkflowBuilderDraft::removablePhrases);
    column->addStretch();
    // Must come last, since `refresh` uses every widget made above without a null check.
    refresh();
}

void TriggerInspector::refresh()
{
    const std::optional<WorkflowBuilderDraft>& draft = m_session.draft();
    if (!draft) {
        return;
    }
    {
        // Without the blocker, a changed check mark would emit `toggled` and reach `editFields`,
        // which clears the session's messages even when the draft is equal.
        const QSignalBlocker blocker(m_anyInput);
        m_anyInput->setChecked(draft->acceptsAnyInput);
    }
    if (!m_shortcut->isRecording()) {
        m_shortcut->setValue(draft->globalShortcut.value_or(QString()));
    }
    m_copiedText->setVisible(draft->requiresInputText());
    m_keywords->setValues(draft->keywords);
    m_phrases->setValues(draft->triggerPhrases);
    m_removable->setValues(draft->removablePhrases);
}
