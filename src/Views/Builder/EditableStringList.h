#pragma once

#include "Models/AppLanguage.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A list of one-line texts edited in place: a rounded field per entry with its remove button, and
// an add button below. Entries stay exactly as typed (blank ones too); whoever stores them trims.
// `valuesChanged` fires for the user's edits only, never for `setValues`.
class EditableStringList : public QWidget {
    Q_OBJECT
public:
    EditableStringList(const QString& placeholder, const QString& addLabel, AppLanguage language,
                       QWidget* parent = nullptr);

    QStringList values() const { return m_values; }
    // Shows the values; fields whose text already matches are left alone, so typing keeps its place.
    void setValues(const QStringList& values);
    QList<QLineEdit*> fields() const { return m_fields; }
    QPushButton* addButton() const { return m_add; }
    QLabel* emptyLabel() const { return m_empty; }

signals:
    void valuesChanged(const QStringList& values);

private:
    void rebuild();
    void removeAt(int index);

    QString m_placeholder;
    AppLanguage m_language;
    QStringList m_values;
    QList<QLineEdit*> m_fields;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_add = nullptr;
};
