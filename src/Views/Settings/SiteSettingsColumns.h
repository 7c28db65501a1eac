#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class SettingsColumnBackground;

// The two columns of the applications and websites pages: the list column at its width (narrower, down
// to what its rows need, on a small page, so the editor fits) on the
// left (its title row on top), a divider, and the editor column taking the rest. The page fills the
// list column through `column()` and places its editor with `editorHolder()` as the parent.
class SiteSettingsColumns {
public:
    SiteSettingsColumns(QWidget* page, const QString& title, int listWidth);

    SettingsColumnBackground* list() const { return m_list; }
    QVBoxLayout* column() const { return m_column; }
    // The title row: the title, a stretch, then whatever buttons the page adds.
    QHBoxLayout* header() const { return m_header; }
    QWidget* editorHolder() const { return m_editorHolder; }

    // The search field below the title row, cleared with its own button.
    QLineEdit* addSearchField(const QString& objectName, const QString& placeholder);
    void setEditor(QWidget* editor);

private:
    SettingsColumnBackground* m_list;
    QVBoxLayout* m_column;
    QHBoxLayout* m_header;
    QWidget* m_editorHolder;
};
