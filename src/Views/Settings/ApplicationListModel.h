#pragma once

#include "Core/IndexedApplication.h"
#include "Views/Settings/SettingsListDelegate.h"
#include "Views/Shared/RowListModel.h"

#include <memory>

class CandidateIconProvider;

struct ApplicationListRow {
    IndexedApplication application;
    QString caption;
    SettingsListMarkers markers;
};

// The rows of the applications list. Pictures are asked for only when a row is drawn, so only the
// rows in view read their desktop entries; each is then kept.
class ApplicationListModel : public RowListModel<ApplicationListRow> {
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

    explicit ApplicationListModel(std::shared_ptr<CandidateIconProvider> icons, QObject* parent = nullptr);

    void setRows(const QList<Row>& rows);
    QVariant data(const QModelIndex& index, int role) const override;
    // How many pictures have been looked up so far.
    int iconLookups() const { return m_lookups; }

private:
    std::shared_ptr<CandidateIconProvider> m_icons;
    mutable int m_lookups = 0;
};
