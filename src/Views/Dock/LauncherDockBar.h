#pragma once

#include "Models/AppLanguage.h"
#include "Models/UsageItemInfo.h"
#include "Views/Shared/SidewaysScrollArea.h"

#include <QAbstractButton>
#include <QList>

#include <memory>

class LauncherDock;

// One square button of the dock bar: the item's icon and, for the first nine, the Ctrl+digit that
// opens it. Never takes the keyboard focus, which stays in the search field.
class LauncherDockButton : public QAbstractButton {
    Q_OBJECT

public:
    LauncherDockButton(const UsageItemInfo& item, int index, AppLanguage language, QWidget* parent = nullptr);

    const UsageItemInfo& item() const { return m_item; }
    // The title, followed by its shortcut for the first nine.
    static QString helpText(const QString& title, int index, AppLanguage language);
    QString shortcutText() const;
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override { return {46, 46}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    UsageItemInfo m_item;
    int m_index;
    QIcon m_picture;
    bool m_hovered = false;
};

// The launcher's dock row: the dock's items as buttons from left to right, scrolling sideways when
// the row is wider than the panel. A click opens the item through the launcher's dock.
class LauncherDockBar : public SidewaysScrollArea {
    Q_OBJECT

public:
    LauncherDockBar(LauncherDock& dock, AppLanguage language, QWidget* parent = nullptr);

    bool hasItems() const;
    QList<LauncherDockButton*> buttons() const { return m_buttons; }
    // Ctrl and a digit in the search field: true when an item was opened.
    bool openShortcut(int index);
    void setLanguage(AppLanguage language);

signals:
    void itemsChanged();

private:
    void rebuild();

    LauncherDock& m_dock;
    AppLanguage m_language;
    QWidget* m_row = nullptr;
    QList<LauncherDockButton*> m_buttons;
};
