#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsPage.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

// One page of the sidebar: its symbol and title on a row that shows when it is selected.
class SettingsSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    SettingsSidebarRow(SettingsPage page, QWidget* parent = nullptr);

    SettingsPage page() const { return m_page; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Whether Tab stops at the row; only the sidebar's current row is a stop.
    void setTabStop(bool stop);
    void setLanguage(AppLanguage language);
    // The colour of the selected row's fill and text; absent for pages without a kind colour.
    std::optional<QColor> selectionTint() const;

    QSize sizeHint() const override;

signals:
    // ↑/↓ (-1, +1) or Home/End (the first, the last: -100, +100) on the focused row.
    void stepRequested(int step);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SettingsPage m_page;
    AppLanguage m_language;
    bool m_selected = false;
    bool m_hovered = false;
};

// Every page of the settings window, top to bottom, with a divider above the dashboard that
// separates the editing pages from the others. A click reports the page; the window decides.
class SettingsSidebar : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSidebar(AppLanguage language, QWidget* parent = nullptr);

    void setSelectedPage(std::optional<SettingsPage> page);
    void setLanguage(AppLanguage language);
    SettingsSidebarRow* row(SettingsPage page) const;
    // Gives the keyboard to the selected page's row (the first row when none is selected).
    void focusSelectedRow();

signals:
    void pageClicked(SettingsPage page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Chooses the page `step` rows away from `from` (clamped to the list); the focus follows the
    // page the window then shows, which stays the same when the window keeps the current one.
    void step(SettingsSidebarRow* from, int step);

    QList<SettingsSidebarRow*> m_rows;
};
