/*
 * Shows and edits one step of the session's draft. `showStep` picks the step and `refresh` copies
 * the draft into the controls, calling `rebuild` first when the step or its kind differs from what
 * was last built. Edits go the other way: the value controls end in `writeValue`, while the kind
 * menu calls the session directly. The control pointers tie the two directions together: `rebuild`
 * clears them and sets those the kind needs, and `refresh` skips the null ones. Controls are
 * compared or signal-blocked before being filled, so that showing a value does not count as an
 * edit.
 */
#include "Views/Builder/ActionInspector.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/InspectorSuggestions.h"
#include "Core/Builder/WaitSeconds.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Core/Workflow/WorkflowValidator.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Builder/InspectorField.h"
#include "Views/Builder/InspectorHeader.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/SymbolIcons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Kind = WorkflowStep::Kind;

struct TemplateTexts {
    InspectorText title;
    InspectorText help;
};

// Doubles as the test for a plain text template: an absent result sends `rebuild`'s default branch
// out without adding a field, so such a kind shows just the kind menu.
std::optional<TemplateTexts> templateTexts(Kind kind)
{
    switch (kind) {
    case Kind::copyText:
        return TemplateTexts{InspectorText::copyTitle, InspectorText::copyHelp};
    case Kind::pasteText:
        return TemplateTexts{InspectorText::pasteTitle, InspectorText::pasteHelp};
    case Kind::googleSearch:
        return TemplateTexts{InspectorText::searchTitle, InspectorText::searchHelp};
    case Kind::saveAppleNote:
        return TemplateTexts{InspectorText::noteTitle, InspectorText::noteHelp};
    case Kind::saveToNotion:
        return TemplateTexts{InspectorText::notionTitle, InspectorText::notionHelp};
    case Kind::createReminder:
        return TemplateTexts{InspectorText::reminderTitle, InspectorText::reminderHelp};
    case Kind::createCalendarEvent:
        return TemplateTexts{InspectorText::eventTitle, InspectorText::eventHelp};
    default:
        return std::nullopt;
    }
}

// The slider works in tenths of a second over 0–10 s; values beyond show at its ends.
constexpr int sliderMaximum = 100;

// Clamps while the number is still a double, because converting one too large for an int is
// undefined. A wait read as 2.54 s gives 25.4 and then position 25; one of 42 s gives 420 and
// stops at 100.
int sliderPosition(const QString& value)
{
    const double tenths = std::round(WaitSeconds::read(value) * 10.0);
    return int(std::clamp(tenths, 0.0, double(sliderMaximum)));
}

} // namespace

// `removeAll` keeps the remaining kinds in the order of `builderCases`, which becomes the menu's
// order.
QList<WorkflowStep::Kind> ActionInspector::offeredKinds()
{
    QList<Kind> kinds = WorkflowBuilderFormatting::builderCases();
    kinds.removeAll(Kind::saveToNotion);
    kinds.removeAll(Kind::runApprovedScript);
    return kinds;
}

// Builds the parts that stay for every step: header, kind menu and an empty container. The
// controls for a kind come with the first `showStep`, since `m_builtKind` starts absent and so
// differs from any kind. The session is held by reference and must outlive this widget.
ActionInspector::ActionInspector(WorkflowBuilderSession& session, Services services, AppLanguage language,
                                 QWidget* parent)
    : QWidget(parent), m_session(session), m_services(std::move(services)), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);
    m_header = new InspectorHeader(inspectorText(InspectorText::settingsTitle, language),
                                   QStringLiteral("slider.horizontal.3"));
    column->addWidget(m_header);
    auto* action = new InspectorField(inspectorText(InspectorText::fieldAction, language), QString());
    m_kinds = new QComboBox;
    // The longest title must not widen the narrow pane; the open menu shows titles in full.
    m_kinds->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kinds->setMinimumContentsLength(8);
    m_kinds->setAccessibleName(inspectorText(InspectorText::fieldAction, language));
    for (const Kind kind : offeredKinds()) {
        m_kinds->addItem(SymbolIcons::icon(WorkflowBuilderFormatting::symbol(kind)),
                         language.localized(WorkflowStep::title(kind)), int(kind));
    }
    // `activated` is emitted for a choice by the user and not for `setCurrentIndex`, so following
    // the draft cannot change the step's kind. The kind travels as an int in the item data, the
    // same form `refresh` searches for.
    connect(m_kinds, &QComboBox::activated, this, [this](int index) {
        m_session.changeStepKind(m_stepID, Kind(m_kinds->itemData(index).toInt()));
    });
    action->addContent(m_kinds);
    column->addWidget(action);
    // `rebuild` empties this inner column alone, which leaves the header and the kind menu,
    // possibly the sender of the change, in place.
    m_specific = new QWidget;
    m_column = new QVBoxLayout(m_specific);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(18);
    column->addWidget(m_specific);
    column->addStretch();
    // The store is optional. Both signals matter to the site button, whose visibility depends on
    // the sites being loaded and on there being at least one.
    if (m_services.websites) {
        connect(m_services.websites, &WebsiteStore::websitesChanged, this, &ActionInspector::refresh);
        connect(m_services.websites, &WebsiteStore::websitesLoaded, this, &ActionInspector::refresh);
    }
}

void ActionInspector::showStep(const QUuid& id)
{
    m_stepID = id;
    refresh();
}

// Safe to repeat at any time: with an unchanged draft nothing is rebuilt and text under the cursor
// is not replaced. When the step no longer exists it returns early and the controls keep their
// last content.
void ActionInspector::refresh()
{
    const std::optional<WorkflowBuilderStepDraft> step = m_session.step(m_stepID);
    if (!step) {
        return;
    }
    // The step id is compared as well as the kind because the picker buttons capture the id they
    // were built for. Going from one address step to another therefore rebuilds, or the button
    // would pick a site for the former step.
    if (m_builtKind != step->kind || m_specific->property("step").toUuid() != step->id) {
        rebuild(*step);
    }
    m_header->setSymbol(WorkflowBuilderFormatting::symbol(step->kind));
    {
        // A kind the menu does not offer (Notion, scripts) shows no entry; its value stays editable.
        const QSignalBlocker blocker(m_kinds);
        // `findData` gives -1 for a kind that is not in the menu, and index -1 leaves the box
        // without a current entry.
        m_kinds->setCurrentIndex(m_kinds->findData(int(step->kind)));
    }
    // While the user types, `writeValue` has already put the same text into the draft, so the
    // comparison holds and the cursor and undo history survive. `setText` does not emit
    // `textEdited`, so no blocker is needed here.
    if (m_line && m_line->text() != step->value) {
        m_line->setText(step->value);
        if (!m_line->hasFocus()) {
            // The start of a long path or address says more than its end.
            m_line->setCursorPosition(0);
        }
    }
    // `setPlainText` resets the cursor and the undo history, hence the comparison first. The
    // blocker keeps the editor's own signals from writing the value back.
    if (m_text && m_text->toPlainText() != step->value) {
        const QSignalBlocker blocker(m_text);
        m_text->setPlainText(step->value);
    }
    if (m_slider) {
        // Without the blocker, merely showing a step could alter it: a wait of 42 s puts the
        // slider at 100, and `valueChanged` would then write 10 s into the draft.
        const QSignalBlocker blocker(m_slider);
        // A handle being dragged is left where the user holds it; the label below still follows
        // the draft.
        if (!m_slider->isSliderDown()) {
            m_slider->setValue(sliderPosition(step->value));
        }
        m_seconds->setText(builderText(BuilderText::secondsSuffix, m_language,
                                       {WorkflowBuilderFormatting::seconds(step->value)}));
    }
    // A recording in progress is not overwritten; the draft's value is taken up by a later
    // refresh, once recording has ended.
    if (m_recorder && !m_recorder->isRecording()) {
        m_recorder->setValue(step->value);
    }
    // `m_picker` also serves application steps, whose button does not depend on the website store,
    // so the kind is checked too.
    if (m_picker && step->kind == Kind::openURL) {
        // Not waited for while the sites are still read at start: offered once they are in.
        m_picker->setVisible(m_services.websites && m_services.websites->isLoaded() &&
                             !m_services.websites->websites().isEmpty());
    }
    if (m_quickGrid) {
        refreshQuickButtons();
    }
    if (m_suggestions) {
        m_suggestions->refresh(step->id);
    }
}

// Fetches the step afresh and replaces only its value, so other fields changed in the session
// meanwhile are kept. An edit arriving after the step was removed is dropped.
void ActionInspector::writeValue(const QString& value)
{
    if (std::optional<WorkflowBuilderStepDraft> step = m_session.step(m_stepID)) {
        step->value = value;
        m_session.setStep(*step);
    }
}

// Replaces the controls for the kind but fills in no values; `refresh`, its caller, does that
// straight afterwards and relies on the pointers set here.
void ActionInspector::rebuild(const WorkflowBuilderStepDraft& step)
{
    // The old controls go later: one of them may be the sender whose signal led here.
    FocusHandover handover(this);
    handover.retire(m_column);
    // Cleared before the new controls are made, as each kind sets only some of them. A pointer
    // left over would have `refresh` and the accessors use a retired control.
    m_line = nullptr;
    m_text = nullptr;
    m_useQuery = nullptr;
    m_picker = nullptr;
    m_slider = nullptr;
    m_seconds = nullptr;
    m_recorder = nullptr;
    m_quickGrid = nullptr;
    m_quickLayout = nullptr;
    // The remembered texts must go with the buttons: if the next key step had the same list,
    // `refreshQuickButtons` would take it for unchanged and leave the new grid empty.
    m_quickTexts.clear();
    m_quick.clear();
    m_suggestions = nullptr;
    // Kind and step id together record what the controls were built for, and `refresh` compares
    // both.
    m_builtKind = step.kind;
    m_specific->setProperty("step", step.id);

    const auto text = [this](InspectorText key) { return inspectorText(key, m_language); };
    // Sets `m_line` as well as returning it, so a kind can have one such field. `textEdited`
    // reports the user's typing only, not text set by `refresh`.
    const auto lineField = [this](const QString& placeholder) {
        m_line = new QLineEdit;
        m_line->setPlaceholderText(placeholder);
        connect(m_line, &QLineEdit::textEdited, this, &ActionInspector::writeValue);
        return m_line;
    };
    // Appends to the column, so it is called after the kind's field has been added in order to
    // appear beneath it.
    const auto suggestionBox = [this] {
        m_suggestions = new ShortcutSuggestionBox(m_session, m_services.suggestions, m_language);
        m_column->addWidget(m_suggestions);
    };
    // Copied because the click handlers run long after the `step` reference has ended.
    const QUuid id = step.id;

    switch (step.kind) {
    case Kind::openURL: {
        auto* field = new InspectorField(text(InspectorText::urlTitle), text(InspectorText::urlHelp));
        QLineEdit* line = lineField(text(InspectorText::urlPlaceholder));
        line->setToolTip(text(InspectorText::urlTooltip));
        field->addContent(line);
        m_picker = new QPushButton(SymbolIcons::icon(QStringLiteral("square.grid.2x2")),
                                   text(InspectorText::pickSite));
        m_picker->setObjectName(QStringLiteral("builder-pick-site"));
        // The callback may be unset, and calling an empty `std::function` throws. The choice is
        // not returned here; the callback receives the step id.
        connect(m_picker, &QPushButton::clicked, this, [this, id] {
            if (m_services.pickWebsite) {
                m_services.pickWebsite(id);
            }
        });
        field->addContent(m_picker);
        m_column->addWidget(field);
        suggestionBox();
        break;
    }
    case Kind::openApplication: {
        auto* field =
            new InspectorField(text(InspectorText::applicationTitle), text(InspectorText::applicationHelp));
        // An application is a desktop entry here; the placeholder shows where they live.
        field->addContent(lineField(QStringLiteral("/usr/share/applications/firefox.desktop")));
        m_picker = new QPushButton(SymbolIcons::icon(QStringLiteral("square.grid.2x2")),
                                   text(InspectorText::pickApplication));
        connect(m_picker, &QPushButton::clicked, this, [this, id] {
            if (m_services.pickApplication) {
                m_services.pickApplication(id);
            }
        });
        field->addContent(m_picker);
        m_column->addWidget(field);
        suggestionBox();
        break;
    }
    case Kind::keyboardShortcut: {
        auto* field = new InspectorField(text(InspectorText::keysTitle), text(InspectorText::keysHelp));
        m_recorder = new KeyCombinationRecorder(KeyRecording::Mode::keysForPrograms, m_language);
        m_recorder->setObjectName(QStringLiteral("builder-key-recorder"));
        connect(m_recorder, &KeyCombinationRecorder::valueChanged, this, &ActionInspector::writeValue);
        field->addContent(m_recorder);
        QLabel* used = InspectorField::caption(text(InspectorText::usedShortcuts));
        QFont font = used->font();
        font.setWeight(QFont::Medium);
        used->setFont(font);
        field->addContent(used);
        // Left empty here: `refreshQuickButtons` fills it later in the same `refresh`, which sees
        // that the grid now exists.
        m_quickGrid = new QWidget;
        m_quickLayout = new FlowLayout(6, m_quickGrid);
        m_quickLayout->setContentsMargins(0, 0, 0, 0);
        field->addContent(m_quickGrid);
        m_column->addWidget(field);
        suggestionBox();
        break;
    }
    case Kind::wait: {
        auto* field = new InspectorField(text(InspectorText::waitTitle), text(InspectorText::waitHelp));
        auto* row = new QHBoxLayout;
        m_slider = new QSlider(Qt::Horizontal);
        m_slider->setRange(0, sliderMaximum);
        // One unit is a tenth of a second, so an arrow key moves by 0.1 s and a page step by 1 s.
        m_slider->setSingleStep(1);
        m_slider->setPageStep(10);
        m_slider->setAccessibleName(text(InspectorText::waitTitle));
        // Turns the position back into seconds: 25 becomes 2.5 before it is written as text.
        connect(m_slider, &QSlider::valueChanged, this,
                [this](int tenths) { writeValue(WaitSeconds::write(tenths / 10.0)); });
        row->addWidget(m_slider, 1);
        m_seconds = new QLabel;
        m_seconds->setTextFormat(Qt::PlainText);
        m_seconds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_seconds->setMinimumWidth(52);
        row->addWidget(m_seconds);
        field->addContent(row);
        m_column->addWidget(field);
        break;
    }
    // Reached only by steps that already have this kind, as the menu does not offer it.
    case Kind::runApprovedScript: {
        auto* field = new InspectorField(text(InspectorText::scriptTitle), text(InspectorText::scriptHelp));
        field->addContent(lineField(QStringLiteral("relative-script-name")));
        m_column->addWidget(field);
        break;
    }
    default: {
        const std::optional<TemplateTexts> texts = templateTexts(step.kind);
        if (!texts) {
            break;
        }
        auto* field = new InspectorField(text(texts->title), text(texts->help));
        auto* editor = new SafePasteTextEdit;
        // A paste fills it to the most a step may hold, never to megabytes.
        editor->setMaximumLength(WorkflowValidator::maximumTemplateLength, true);
        m_text = editor;
        // The style sheet below selects the editor by this name, so the two must change together.
        m_text->setObjectName(QStringLiteral("templateEditor"));
        m_text->setMinimumHeight(90);
        m_text->setMaximumHeight(140);
        // Tab moves the keyboard on to the next control instead of typing a tab character into the
        // template.
        m_text->setTabChangesFocus(true);
        m_text->setStyleSheet(
            QStringLiteral("QPlainTextEdit#templateEditor { border-radius: 8px; padding: 4px; "
                           "background: rgba(128,128,128,0.08); "
                           "border: 1px solid rgba(128,128,128,0.28); }"));
        connect(editor, &SafePasteTextEdit::textAltered, this, [this] { writeValue(m_text->toPlainText()); });
        field->addContent(m_text);
        m_useQuery = new QPushButton(text(InspectorText::useQuery));
        // Replaces the whole template rather than inserting at the cursor. It writes the draft,
        // and the editor takes the text over when `refresh` finds the two differing.
        connect(m_useQuery, &QPushButton::clicked, this, [this] { writeValue(QStringLiteral("{query}")); });
        field->addContent(m_useQuery);
        m_column->addWidget(field);
        break;
    }
    }
}

// Derives the quick picks from both the draft and the stored commands, so an edit to the step may
// change the list or its order.
void ActionInspector::refreshQuickButtons()
{
    const QStringList texts =
        InspectorSuggestions::quickShortcuts(m_session.draft(), m_session.store().workflows());
    // Order counts in this comparison; an equal list keeps the present buttons, and with them the
    // keyboard focus.
    if (texts == m_quickTexts) {
        return;
    }
    m_quickTexts = texts;
    // The button just pressed (its key now first, being the draft's) is made again: the keyboard
    // stays on it. A button hidden with the keyboard on it would send it along the window's Tab
    // chain to the canvas's start card, which then takes the selection from the step being edited.
    FocusHandover handover(m_quickGrid);
    handover.retire(m_quickLayout);
    m_quick.clear();
    for (const QString& shortcut : texts) {
        auto* button = new QPushButton(WorkflowShortcutRecorder::displayText(shortcut));
        button->setObjectName(QStringLiteral("builder-quick-key-") + shortcut);
        button->setMinimumWidth(54);
        button->setToolTip(shortcut);
        // Captures the shortcut by value, as the loop's reference ends before a click. The stored
        // form is written, not the display text on the button.
        connect(button, &QPushButton::clicked, this, [this, shortcut] { writeValue(shortcut); });
        m_quickLayout->addWidget(button);
        m_quick.append(button);
    }
}
