/*
 * Builds the link field with a warning and a caption under it, and keeps the two in step with what
 * the field holds. Typing and setText() both end in refresh(), which validates the field's text
 * and shows one of the two lines. The field itself holds the text, so there is no second copy to
 * keep equal.
 */
#include "Views/Scheduling/LinkedURLCard.h"

#include "Core/LinkedURLPolicy.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LinkedURLCard::LinkedURLCard(AppLanguage language, QWidget* parent) : QWidget(parent), m_language(language)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* content = nullptr;
    outer->addWidget(EditorSheetParts::card(schedulingText(SchedulingText::linkCard, language),
                                            QStringLiteral("link"), 8, content));
    m_field = new QLineEdit;
    m_field->setPlaceholderText(schedulingText(SchedulingText::linkPlaceholder, language));
    EditorSheetParts::applyPlainFieldLook(m_field);
    content->addWidget(m_field);
    m_warningText = nullptr;
    m_warning = EditorSheetParts::warningLine(QStringLiteral("exclamationmark.circle"), m_warningText);
    content->addWidget(m_warning);
    m_caption = EditorSheetParts::caption(schedulingText(SchedulingText::linkCaption, language));
    content->addWidget(m_caption);
    // textEdited fires for typing but not for QLineEdit::setText, so text pushed in by the owner
    // is not echoed back. The refresh comes first, so listeners already see the matching warning.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        refresh();
        emit textEdited(text);
    });
    refresh();
}

void LinkedURLCard::setText(const QString& text)
{
    // Setting equal text would still move the cursor to the end of the field.
    if (m_field->text() != text) {
        m_field->setText(text);
    }
    refresh();
}

bool LinkedURLCard::showsWarning() const
{
    // isHidden() reads the line's own flag; isVisible() would also be false while the window
    // around it is not shown.
    return !m_warning->isHidden();
}

QString LinkedURLCard::warningText() const
{
    return m_warningText->text();
}

void LinkedURLCard::refresh()
{
    const LinkedURLValidation link = LinkedURLPolicy::validate(m_field->text());
    const bool invalid = link.isInvalid();
    // A user or password is the reason itself; "http or https" would send the user looking elsewhere.
    m_warningText->setText(link.kind == LinkedURLValidation::Kind::credentials
                               ? LinkedURLPolicy::credentialsRefusal(m_language)
                               : schedulingText(SchedulingText::linkInvalidHint, m_language));
    m_warning->setVisible(invalid);
    m_caption->setVisible(!invalid);
}
