#pragma once

#include "Models/SearchCandidate.h"
#include "Views/Launcher/LauncherResultDelegate.h"
#include "Views/Launcher/LauncherResultListModel.h"

#include <QListView>

#include <memory>

class AppSettings;
class CandidateIconProvider;
class LauncherModel;
class QMenu;
class QScrollBar;

// The middle of the launcher card: the model's presented rows in order, with the section titles of
// the empty-query list, and beside every row a pin slot and an action slot (a menu of further
// actions or the button that removes a recommendation). Only the rows in view are drawn. Keeps no
// state of its own: it reads the list model and hands every click to the launcher model.
class LauncherResultList : public QListView {
    Q_OBJECT

public:
    using ActionSlot = LauncherResultListModel::ActionSlot;
    using Part = LauncherResultDelegate::Part;

    LauncherResultList(LauncherModel& model, AppSettings& settings,
                       std::shared_ptr<CandidateIconProvider> icons = nullptr, QWidget* parent = nullptr);

    LauncherResultListModel& listModel() const { return *m_listModel; }
    LauncherResultDelegate& delegate() const { return *m_delegate; }
    qsizetype entryCount() const { return m_listModel->rowCount(); }
    // Where a part of an entry lies in the viewport's coordinates; empty for an entry outside the list.
    QRect partRect(int row, Part part) const;
    // The overlay scroll bar; it takes no room from the rows.
    QScrollBar* overlayScrollBar() const { return m_scrollBar; }

    // The further actions of a row: application actions for applications, location actions for
    // every other kind. Built afresh each time (the state may have changed since the last time).
    QMenu* contextMenu(const SearchCandidate& candidate, QWidget* parent) const;
    ActionSlot actionSlot(const SearchCandidate& candidate) const
    {
        return m_listModel->actionSlot(candidate);
    }

    // The selected row's menu, from the keys for a context menu: its further actions with the pin
    // and the recommendation's removal, which the keys reach nowhere else, opened under the row.
    // False when the row has none (or no row is selected).
    bool openSelectedRowMenu();

    // Scrolls so that the selected row sits in the vertical centre, as far as the list allows.
    void updateSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::pair<QModelIndex, Part> partAt(const QPoint& point) const;
    void activate(int row, Part part);
    void setHovered(const QModelIndex& index, Part part);
    void placeScrollBar();
    void addLocationActions(QMenu& menu, const SearchCandidate& candidate) const;
    void addApplicationActions(QMenu& menu, const SearchCandidate& candidate) const;

    LauncherModel& m_model;
    AppSettings& m_settings;
    LauncherResultListModel* m_listModel;
    LauncherResultDelegate* m_delegate;
    QScrollBar* m_scrollBar;
    QPersistentModelIndex m_hoveredIndex;
    Part m_hoveredPart = Part::none;
    QPersistentModelIndex m_pressedIndex;
    Part m_pressedPart = Part::none;
};
