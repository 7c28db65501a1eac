#pragma once

#include "Core/IndexedApplication.h"
#include "Views/Settings/SettingsListDelegate.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>

class CandidateIconProvider;

// The rows of the applications list. Pictures are asked for only when a row is drawn, so only the
// rows in view read their desktop entries; each is then kept.
class ApplicationListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        captionRole = SettingsListDelegate::captionRole,
        pinnedRole = SettingsListDelegate::pinnedRole,
        inDockRole = SettingsListDelegate::inDockRole,
        tickableRole = SettingsListDelegate::tickableRole,
        tickedRole = SettingsListDelegate::tickedRole,
        pathRole = SettingsListDelegate::firstFreeRole,
    };

    struct Row {
        IndexedApplication application;
        QString caption;
        bool pinned = false;
        bool inDock = false;
        // Whether the row has a tick box (the bulk actions are offered), and its state.
        bool tickable = false;
        bool ticked = false;
    };

    explicit ApplicationListModel(std::shared_ptr<CandidateIconProvider> icons, QObject* parent = nullptr);

    void setRows(const QList<Row>& rows);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // How many pictures have been looked up so far.
    int iconLookups() const { return m_lookups; }

private:
    std::shared_ptr<CandidateIconProvider> m_icons;
    QList<Row> m_rows;
    mutable int m_lookups = 0;
};
