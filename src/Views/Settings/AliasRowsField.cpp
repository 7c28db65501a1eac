/*
 * Shows a list of alias rows as line edits with remove buttons and turns what the user does in
 * them into signals that carry the row's id. It does not change the list itself: the owner handles
 * the signal, updates its rows and passes them back through setRows, which builds all row widgets
 * anew. Pointers from fields() are therefore good only until the next setRows, and focus has to be
 * set after it.
 */
#include "Views/Settings/AliasRowsField.h"
#include "Views/Shared/FocusHandover.h"

#include "Views/Settings/SiteSettingsText.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

AliasRowsField::AliasRowsField(AppLanguage language, QWidget* parent) : QWidget(parent), m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Rows get a layout of their own above the button, so setRows can replace them without
    // touching the button.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    m_add = new QPushButton(SymbolIcons::icon(QStringLiteral("plus")), siteText(SiteText::addAlias, language),
                            this);
    m_add->setObjectName(QStringLiteral("alias-add"));
    connect(m_add, &QPushButton::clicked, this, &AliasRowsField::addRequested);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    column->addLayout(addRow);
}

void AliasRowsField::setRows(const QList<AliasRow>& rows)
{
    // The rows are made after "別名を追加": they go before it in the Tab order, where they are seen.
    FocusHandover handover(this);
    handover.setFallback(m_add);
    handover.setTabOrderBefore(m_add);
    handover.retire(m_rows);
    // Both lists are refilled below with one entry per row, so the same index means the same row
    // in each; focusRow relies on that.
    m_fields.clear();
    m_ids.clear();
    for (const AliasRow& alias : rows) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        auto* field = new QLineEdit(alias.text, row);
        field->setObjectName(QStringLiteral("alias-field"));
        // Return in a field adds a row, ahead of the window's Return that saves.
        SettingsSaveBar::keepReturnKeyIn(field);
        field->setPlaceholderText(siteText(SiteText::aliasPlaceholder, m_language));
        layout->addWidget(field, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("alias-remove"));
        remove->setAutoRaise(true);
        remove->setIcon(SymbolIcons::tinted(QStringLiteral("minus.circle.fill"),
                                            QColor::fromRgbF(1, 0.23f, 0.19f, 0.82f)));
        remove->setMinimumSize(38, 38);
        remove->setToolTip(siteText(SiteText::removeAlias, m_language));
        remove->setAccessibleName(remove->toolTip());
        layout->addWidget(remove);
        // The handlers run long after this loop, so they capture a copy of the id, not the
        // reference to the list element.
        const QUuid id = alias.id;
        // QLineEdit sends textEdited for user edits only, so filling a field from the model does
        // not report back to it.
        connect(field, &QLineEdit::textEdited, this,
                [this, id](const QString& text) { emit textEdited(id, text); });
        connect(field, &QLineEdit::returnPressed, this, [this, id] { emit rowSubmitted(id); });
        connect(remove, &QToolButton::clicked, this, [this, id] { emit removeRequested(id); });
        m_rows->addWidget(row);
        m_fields.append(field);
        m_ids.append(id);
    }
}

void AliasRowsField::focusRow(const QUuid& id)
{
    // An id that is not shown gives -1, and the focus stays where it is.
    const qsizetype at = m_ids.indexOf(id);
    if (at >= 0) {
        m_fields.at(at)->setFocus();
    }
}

void AliasRowsField::showRowsAndFocusAfter(const QList<AliasRow>& rows, const QUuid& row)
{
    setRows(rows);
    // Stops one short of the end because the last row has no successor: for rows A, B, C and row
    // A, B gets the focus; for row C no row is focused.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (rows.at(i).id == row) {
            focusRow(rows.at(i + 1).id);
        }
    }
}
