#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/WebsiteSettingsModel.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The alias fields of an editor: one field per row with a remove button, and "別名を追加" below.
// The page owns the rows; the field reports each edit and shows the rows it is given.
class AliasRowsField : public QWidget {
    Q_OBJECT

public:
    explicit AliasRowsField(AppLanguage language, QWidget* parent = nullptr);

    void setRows(const QList<AliasRow>& rows);
    void focusRow(const QUuid& id);
    QList<QLineEdit*> fields() const { return m_fields; }

signals:
    void textEdited(const QUuid& row, const QString& text);
    // Return in a row: a new row is wanted right after it.
    void rowSubmitted(const QUuid& row);
    void removeRequested(const QUuid& row);
    void addRequested();

public:
    // Forwards every edit to a page model that keeps alias rows (setAliasText, addAliasRow,
    // appendAliasRow, removeAliasRow, aliasRows) and shows the rows it then holds.
    template <typename Model> void editRowsOf(Model& model)
    {
        connect(this, &AliasRowsField::textEdited, this,
                [&model](const QUuid& row, const QString& text) { model.setAliasText(row, text); });
        connect(this, &AliasRowsField::rowSubmitted, this, [this, &model](const QUuid& row) {
            model.addAliasRow(row);
            showRowsAndFocusAfter(model.aliasRows(), row);
        });
        connect(this, &AliasRowsField::removeRequested, this, [this, &model](const QUuid& row) {
            model.removeAliasRow(row);
            setRows(model.aliasRows());
        });
        connect(this, &AliasRowsField::addRequested, this, [this, &model] {
            model.appendAliasRow();
            setRows(model.aliasRows());
            focusRow(model.aliasRows().last().id);
        });
    }

private:
    void showRowsAndFocusAfter(const QList<AliasRow>& rows, const QUuid& row);

    AppLanguage m_language;
    QVBoxLayout* m_rows;
    QPushButton* m_add;
    QList<QLineEdit*> m_fields;
    QList<QUuid> m_ids;
};
