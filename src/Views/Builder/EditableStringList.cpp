/*
 * Shows a list of strings as a column of line edits and reports the changes the user makes.
 * m_values holds the entries and m_fields their line edits, and after rebuild the same index means
 * the same row in both. Typing writes straight into m_values, while adding or removing a row
 * changes m_values first and then recreates the rows from it. Values from outside enter through
 * setValues, which keeps the existing fields when the count is unchanged and emits nothing.
 */
#include "Views/Builder/EditableStringList.h"
#include "Views/Shared/FocusHandover.h"

#include "Views/Builder/BuilderPalette.h"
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
    column->setSpacing(7);
    const QColor accent = BuilderPalette::accent();
    QColor hintFill = accent;
    hintFill.setAlphaF(0.06f);
    m_empty = InspectorField::caption(inspectorText(InspectorText::listEmpty, language));
    m_empty->setObjectName(QStringLiteral("string-list-hint"));
    m_empty->setStyleSheet(
        QStringLiteral("QLabel#string-list-hint { background: %1; border-radius: 8px; padding: 9px; }")
            .arg(BuilderPalette::css(hintFill)));
    column->addWidget(m_empty);
    m_rows = new QWidget;
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(7);
    column->addWidget(m_rows);
    m_add = new QPushButton(SymbolIcons::tinted(QStringLiteral("plus"), accent), addLabel);
    m_add->setObjectName(QStringLiteral("string-list-add"));
    m_add->setCursor(Qt::PointingHandCursor);
    QColor addBorder = accent;
    addBorder.setAlphaF(0.35f);
    QColor addPressed = accent;
    addPressed.setAlphaF(0.12f);
    m_add->setStyleSheet(
        QStringLiteral("QPushButton#string-list-add { text-align: left; padding: 4px 0 4px 6px; color: %1; "
                       "border: 1px solid %2; border-radius: 6px; background: transparent; }"
                       "QPushButton#string-list-add:pressed { background: %3; }")
            .arg(BuilderPalette::css(accent), BuilderPalette::css(addBorder),
                 BuilderPalette::css(addPressed)));
    // The new entry is blank and reported at once, so listeners get a list with an empty string
    // before anything is typed.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_values.append(QString());
        rebuild();
        // Only after rebuild is the last field the one for the new entry; earlier, the focus would
        // go to a row about to be retired.
        m_fields.last()->setFocus();
        emit valuesChanged(m_values);
    });
    column->addWidget(m_add);
    // Comes last because rebuild needs the hint, the row layout and the add button.
    rebuild();
}

void EditableStringList::setValues(const QStringList& values)
{
    // A listener that hands the list from valuesChanged straight back ends here, with fields and
    // cursor untouched.
    if (values == m_values) {
        return;
    }
    const bool sameCount = values.size() == m_values.size();
    m_values = values;
    if (!sameCount) {
        rebuild();
        return;
    }
    // Going from a, b to a, c touches the second field only. setText moves the cursor to the end,
    // hence the comparison, and it does not emit textEdited, so valuesChanged stays silent.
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
    // Retired fields leave the list at once, so a late signal from one of them finds index -1 and
    // changes nothing.
    m_fields.clear();
    const QColor red = BuilderPalette::tint(QStringLiteral("red"));
    QColor redFill = red;
    redFill.setAlphaF(0.10f);
    QColor redPressed = red;
    redPressed.setAlphaF(0.22f);
    const QString removeStyle =
        QStringLiteral("QToolButton#string-list-remove { margin: 3px; border: none; border-radius: 7px; "
                       "background: %1; }"
                       "QToolButton#string-list-remove:pressed { background: %2; }")
            .arg(BuilderPalette::css(redFill), BuilderPalette::css(redPressed));
    for (int i = 0; i < m_values.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(7);
        auto* field = new QLineEdit(m_values[i]);
        field->setObjectName(QStringLiteral("string-list-field"));
        field->setPlaceholderText(m_placeholder);
        field->setClearButtonEnabled(false);
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            // The row is found by its field rather than its text, so two entries with equal text
            // stay distinct.
            const int index = int(m_fields.indexOf(field));
            if (index >= 0 && index < m_values.size()) {
                m_values[index] = text;
                emit valuesChanged(m_values);
            }
        });
        line->addWidget(field, 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("string-list-remove"));
        // A small red cross on a faint red square; the whole 32-point square takes the click.
        remove->setIcon(SymbolIcons::tinted(QStringLiteral("xmark"), red));
        remove->setIconSize(QSize(10, 10));
        // The style's margin of 3 on each side leaves a 26 by 26 square painted inside these 32.
        remove->setFixedSize(32, 32);
        remove->setStyleSheet(removeStyle);
        remove->setToolTip(inspectorText(InspectorText::removeRow, m_language));
        remove->setAccessibleName(remove->toolTip());
        connect(remove, &QToolButton::clicked, this,
                [this, field] { removeAt(int(m_fields.indexOf(field))); });
        line->addWidget(remove);
        m_rowLayout->addWidget(row);
        m_fields.append(field);
    }
    // Exactly one of the two shows: the hint for an empty list, the rows otherwise.
    m_empty->setVisible(m_values.isEmpty());
    m_rows->setVisible(!m_values.isEmpty());
}

// Removing index 1 from a, b, c leaves a, c.
void EditableStringList::removeAt(int index)
{
    if (index < 0 || index >= m_values.size()) {
        return;
    }
    m_values.removeAt(index);
    rebuild();
    // Emitted after rebuild, so a listener that reads fields() already sees the new rows.
    emit valuesChanged(m_values);
}
