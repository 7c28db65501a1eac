#pragma once

#include "Models/AppLanguage.h"
#include "Models/CustomShortcutProfile.h"

#include <QWidget>

class QVBoxLayout;

// The editable hot-key rows of a service: a recorder, what the key does, and a delete button per
// row. The list always ends with one blank row; typing into it adds the next one, and a row that
// becomes blank elsewhere disappears.
class HotkeyRowsEditor : public QWidget {
    Q_OBJECT
public:
    explicit HotkeyRowsEditor(AppLanguage language, QWidget* parent = nullptr);

    // Shows the rows in editing form (a blank row added at the end when needed).
    void setRows(const QList<CustomShortcutEntry>& rows);
    const QList<CustomShortcutEntry>& rows() const { return m_rows; }

signals:
    // A row was edited, added or deleted by the user.
    void rowsEdited();

private:
    QWidget* makeRow(const CustomShortcutEntry& entry);
    void edited(const QString& id, const std::function<void(CustomShortcutEntry&)>& change);
    void deleteRow(const QString& id);
    void rebuild();
    qsizetype indexOf(const QString& id) const;

    AppLanguage m_language;
    QVBoxLayout* m_layout;
    QList<CustomShortcutEntry> m_rows;
    QList<QWidget*> m_rowWidgets;
};
