#pragma once

#include "Models/AppLanguage.h"

#include <QDialog>
#include <QIcon>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

// The frame the website and application pickers share: a title and a line under it, a grid/list
// switch, "閉じる" (also Escape), a search field that filters at every keystroke, the items, and
// a line that says so when nothing matches. A click on an item chooses it and closes the sheet.
class ResourcePickerSheet : public QDialog {
    Q_OBJECT

public:
    enum class DisplayMode { grid, list };

    QString searchText() const;
    void setSearchText(const QString& text);
    DisplayMode displayMode() const { return m_mode; }
    void setDisplayMode(DisplayMode mode);
    // The rows shown now, top to bottom (their titles).
    QStringList shownTitles() const;
    // Chooses the shown row at `row`, as a click on it does.
    void choose(int row);

protected:
    ResourcePickerSheet(AppLanguage language, const QString& title, const QString& detail,
                        const QString& searchPlaceholder, QWidget* parent);

    struct Row {
        QString title;
        QString detail; // shown under the title in the list form
        QIcon icon;
    };
    // The rows for the current search; called on every change.
    virtual QList<Row> rows() const = 0;
    // The shown row at this index was chosen.
    virtual void chosen(int index) = 0;
    void refill();
    AppLanguage language() const { return m_language; }
    QLabel* statusLine() const { return m_status; }

private:
    void applyDisplayMode(DisplayMode mode);

    AppLanguage m_language;
    DisplayMode m_mode = DisplayMode::grid;
    QLineEdit* m_search = nullptr;
    QListWidget* m_items = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_grid = nullptr;
    QToolButton* m_list = nullptr;
};
