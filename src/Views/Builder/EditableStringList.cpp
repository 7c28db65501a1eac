#include "Views/Builder/EditableStringList.h"
#include "Views/Shared/FocusHandover.h"

#include "Views/Builder/InspectorField.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EditableStringList::EditableStringList(const QString& placeholder, const QString& addLabel,
                                       AppLanguage language, QWidget* parent)
    : QWidget(parent), m_placeholder(placeholder), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_empty = InspectorField::caption(inspectorText(InspectorText::listEmpty, language));
    column->addWidget(m_empty);
    m_rows = new QWidget;
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    column->addWidget(m_rows);
    m_add = new QPushButton(SymbolIcons::icon(QStringLiteral("plus")), addLabel);
    m_add->setFlat(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 2px 0; }"));
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_values.append(QString());
        rebuild();
        m_fields.last()->setFocus();
        emit valuesChanged(m_values);
    });
    column->addWidget(m_add, 0, Qt::AlignLeft);
    rebuild();
}

void EditableStringList::setValues(const QStringList& values)
{
    if (values == m_values) {
        return;
    }
    const bool sameCount = values.size() == m_values.size();
    m_values = values;
    if (!sameCount) {
        rebuild();
        return;
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->text() != m_values[i]) {
            m_fields[i]->setText(m_values[i]);
        }
    }
}

void EditableStringList::rebuild()
{
    // Rows go later: a remove button may be the one whose click led here.
    FocusHandover handover(this);
    handover.setFallback(m_add);
    handover.setTabOrderBefore(m_add);
    handover.retire(m_rowLayout);
    m_fields.clear();
    for (int i = 0; i < m_values.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* field = new QLineEdit(m_values[i]);
        field->setObjectName(QStringLiteral("string-list-field"));
        field->setPlaceholderText(m_placeholder);
        field->setClearButtonEnabled(false);
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            const int index = int(m_fields.indexOf(field));
            if (index >= 0 && index < m_values.size()) {
                m_values[index] = text;
                emit valuesChanged(m_values);
            }
        });
        line->addWidget(field, 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("string-list-remove"));
        // Secondary, as the other rows' remove buttons: the theme's close symbol is a heavy black cross.
        remove->setIcon(
            SymbolIcons::tinted(QStringLiteral("xmark"), remove->palette().color(QPalette::PlaceholderText)));
        remove->setAutoRaise(true);
        remove->setToolTip(inspectorText(InspectorText::removeRow, m_language));
        remove->setAccessibleName(remove->toolTip());
        connect(remove, &QToolButton::clicked, this,
                [this, field] { removeAt(int(m_fields.indexOf(field))); });
        line->addWidget(remove);
        m_rowLayout->addWidget(row);
        m_fields.append(field);
    }
    m_empty->setVisible(m_values.isEmpty());
    m_rows->setVisible(!m_values.isEmpty());
}

void EditableStringList::removeAt(int index)
{
    if (index < 0 || index >= m_values.size()) {
        return;
    }
    m_values.removeAt(index);
    rebuild();
    emit valuesChanged(m_values);
}
