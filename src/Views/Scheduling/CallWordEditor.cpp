/*
 * Edits the call words of one target inside a draft owned elsewhere and reached through the
 * callbacks in m_draft. Return and the add button lead to addWord(), a chip's × to removeWord() on
 * the draft, both by way of m_draft.edit. Neither calls refresh() itself, so the draft's owner has
 * to call it after a change for the chips to follow. While read() gives null there is no draft:
 * the editor shows no words and addWord() does nothing.
 */
#include "Views/Scheduling/CallWordEditor.h"

#include "Core/ScheduleEditRules.h"
#include "Services/SchedulingSettingsDraft.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingSettingsText.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CallWordEditor::CallWordEditor(CallWordTarget target, const QString& example, AppLanguage language,
                               Draft draft, QWidget* parent)
    : QWidget(parent), m_target(target), m_language(language), m_draft(std::move(draft))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(schedulingSettingsText(SchedulingSettingsText::callWords, language));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);

    m_chips = new QWidget;
    m_flow = new FlowLayout(6, m_chips);
    column->addWidget(m_chips);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(schedulingSettingsText(SchedulingSettingsText::addWordPlaceholder, language));
    m_field->setFixedWidth(160);
    m_add = new QuorlinSecondaryButton(schedulingSettingsText(SchedulingSettingsText::addWord, language));
    addRow->addWidget(m_field);
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    column->addLayout(addRow);

    // warningLine() also sets m_errorText to the label inside the line, which addWord() and
    // clearError() use later.
    m_error = EditorSheetParts::warningLine(QStringLiteral("exclamationmark.circle.fill"), m_errorText);
    column->addWidget(m_error);
    m_skipped = new QVBoxLayout;
    m_skipped->setSpacing(4);
    column->addLayout(m_skipped);
    column->addWidget(EditorSheetParts::caption(
        schedulingSettingsText(SchedulingSettingsText::example, language, {example})));

    // Typing takes away the last error, as it spoke of the earlier text. White space alone does
    // not count as a word: "  " leaves the button disabled, while " go " enables it.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        clearError();
        m_add->setEnabled(!ScheduleEditRules::trimmedWhiteSpace(m_field->text()).isEmpty());
    });
    // Return is not blocked by the empty field: it explains instead. It adds the word, never
    // saves the page.
    SettingsSaveBar::keepReturnKeyIn(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &CallWordEditor::addWord);
    connect(m_add, &QPushButton::clicked, this, &CallWordEditor::addWord);
    m_add->setEnabled(false);
    refresh();
}

void CallWordEditor::clearError()
{
    m_error->hide();
    m_errorText->clear();
}

void CallWordEditor::addWord()
{
    // Without a draft the typed text stays in the field. The test also matters below, where an
    // edit that never ran would leave the error empty and look like success.
    if (!m_draft.read()) {
        return;
    }
    std::optional<QString> error;
    const QString text = m_field->text();
    // The callback is optional; without it no word counts as reserved.
    const QList<ReservedCallWord> reserved =
        m_draft.reserved ? m_draft.reserved() : QList<ReservedCallWord>();
    // The function writes to the local error by reference, so edit() has to run it before
    // returning.
    m_draft.edit(
        [&](SchedulingSettingsDraft& draft) { error = draft.addWord(m_target, text, reserved, m_language); });
    // A refused word stays in the field, so the user can correct it.
    if (error) {
        m_errorText->setText(*error);
        m_error->show();
        return;
    }
    m_field->clear();
    // clear() does not emit textEdited, so the handler that normally updates the button and the
    // error does not run, and both are set here.
    m_add->setEnabled(false);
    clearError();
}

// Reads the draft rather than the chips, so after a change it can be ahead of what is shown until
// refresh() runs.
QStringList CallWordEditor::chipWords() const
{
    const SchedulingSettingsDraft* draft = m_draft.read();
    return draft ? draft->callWords.words(m_target) : QStringList();
}

// Builds the chips and the lines about skipped default words anew from the draft. The text in the
// field and a shown error are left alone.
void CallWordEditor::refresh()
{
    // A removed word's × hands the keyboard to the next chip's, the previous one's after the last
    // chip, or the field when no chip is left; never to the sidebar.
    FocusHandover handover(m_chips);
    handover.setFallback(m_field);
    handover.setTabOrderBefore(m_field);
    handover.retire(m_flow);
    const QStringList words = chipWords();
    // The caption goes into the same layout as the chips, so the next refresh retires it along
    // with them.
    if (words.isEmpty()) {
        auto* none =
            EditorSheetParts::caption(schedulingSettingsText(SchedulingSettingsText::noWords, m_language));
        m_flow->addWidget(none);
    }
    for (const QString& word : words) {
        auto* chip = new QWidget;
        chip->setObjectName(QStringLiteral("callWordChip"));
        // The # selector keeps the tint to the chip itself; a rule without it would also apply to
        // the label and button inside.
        chip->setStyleSheet(QStringLiteral("#callWordChip{background:%1;border-radius:12px;}")
                                .arg(EditorSheetParts::textTint(chip, 0.07)));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 5, 8, 5);
        row->setSpacing(5);
        auto* label = new QLabel(word);
        // A word is typed by the user, so characters such as < must appear as written.
        label->setTextFormat(Qt::PlainText);
        QFont mono = label->font();
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        mono.setWeight(QFont::DemiBold);
        label->setFont(mono);
        auto* remove = new QPushButton;
        remove->setObjectName(QStringLiteral("callWordRemove-") + word);
        remove->setFlat(true);
        remove->setFixedSize(16, 16);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setIcon(
            SymbolIcons::tinted(QStringLiteral("xmark"), palette().color(QPalette::PlaceholderText)));
        remove->setIconSize(QSize(9, 9));
        const QString tip = schedulingSettingsText(SchedulingSettingsText::removeWord, m_language, {word});
        remove->setToolTip(tip);
        // The button has an icon and no text, so a screen reader needs this name to tell which
        // word it removes.
        remove->setAccessibleName(tip);
        row->addWidget(label);
        row->addWidget(remove);
        m_flow->addWidget(chip);
        // The word is copied, because the list it comes from is local to this call and gone by the
        // time of a click.
        connect(remove, &QPushButton::clicked, this, [this, word] {
            m_draft.edit([&](SchedulingSettingsDraft& draft) { draft.removeWord(m_target, word); });
        });
    }
    // Completes the chips' handover before a second one starts for the skipped lines.
    handover.handOver();
    FocusHandover skipped(this);
    skipped.retire(m_skipped);
    if (const SchedulingSettingsDraft* draft = m_draft.read()) {
        // Each default word left out gets a line that names the word and the owner it conflicts
        // with.
        for (const SkippedCallWord& skipped : draft->skippedDefaults(m_target)) {
            QLabel* text = nullptr;
            QWidget* line = EditorSheetParts::symbolLine(QStringLiteral("info.circle"),
                                                         palette().color(QPalette::PlaceholderText), text);
            text->setText(schedulingSettingsText(SchedulingSettingsText::skippedDefault, m_language,
                                                 {skipped.word, skipped.conflictingOwner}));
            m_skipped->addWidget(line);
        }
    }
    // Another set of chips may wrap into more or fewer rows, so the column is told to ask for the
    // size again.
    m_chips->updateGeometry();
}
