#include "Views/Scheduling/LinkedURLCard.h"

#include "Core/LinkedURLPolicy.h"
#include "Views/Scheduling/EditorSheetParts.h"
#include "Views/Scheduling/SchedulingText.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LinkedURLCard::LinkedURLCard(AppLanguage language, QWidget* parent) : QWidget(parent)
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
    QLabel* warningText = nullptr;
    m_warning = EditorSheetParts::warningLine(QStringLiteral("exclamationmark.circle"), warningText);
    warningText->setText(schedulingText(SchedulingText::linkInvalidHint, language));
    content->addWidget(m_warning);
    m_caption = EditorSheetParts::caption(schedulingText(SchedulingText::linkCaption, language));
    content->addWidget(m_caption);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        refresh();
        emit textEdited(text);
    });
    refresh();
}

void LinkedURLCard::setText(const QString& text)
{
    if (m_field->text() != text) {
        m_field->setText(text);
    }
    refresh();
}

bool LinkedURLCard::showsWarning() const
{
    return !m_warning->isHidden();
}

void LinkedURLCard::refresh()
{
    const bool invalid = LinkedURLPolicy::validate(m_field->text()).isInvalid();
    m_warning->setVisible(invalid);
    m_caption->setVisible(!invalid);
}
