#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/WebsiteSettingsModel.h"

#include <QList>
#include <QWidget>

class QLineEdit;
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

protected:
    // Return in a field adds a row, ahead of the window's Return that saves.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void textEdited(const QUuid& row, const QString& text);
    // Return in a row: a new row is wanted right after it.
    void rowSubmitted(const QUuid& row);
    void removeRequested(const QUuid& row);
    void addRequested();

private:
    AppLanguage m_language;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    QList<QLineEdit*> m_fields;
    QList<QUuid> m_ids;
};
