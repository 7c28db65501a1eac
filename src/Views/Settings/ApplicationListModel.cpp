/*
 * Answers a view's role requests from the rows kept by the base class, fetching the icon through a
 * shared provider when it is asked for. data finds the row, tries the marker roles and then its
 * own; an index without a row gives an invalid value.
 */
#include "Views/Settings/ApplicationListModel.h"

#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Shared/SymbolIcons.h"

#include <QIcon>

ApplicationListModel::ApplicationListModel(std::shared_ptr<CandidateIconProvider> icons, QObject* parent)
    : RowListModel(parent), m_icons(std::move(icons))
{}

void ApplicationListModel::setRows(const QList<Row>& rows)
{
    resetRows(rows);
}

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const
{
    const Row* found = rowAt(index);
    if (!found) {
        return {};
    }
    const Row& row = *found;
    // An invalid answer here means the helper has nothing for this role, which then falls to the
    // switch.
    if (QVariant marker = SettingsListDelegate::markerData(row.markers, role); marker.isValid()) {
        return marker;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.application.name;
    case captionRole:
    case Qt::ToolTipRole:
        return row.caption;
    case pathRole:
        return row.application.url.path();
    case Qt::DecorationRole: {
        ++m_lookups;
        // With no provider, or a null icon from it, a grey generic symbol fills the place.
        QIcon icon = m_icons ? m_icons->icon(row.application.url) : QIcon();
        return icon.isNull() ? SymbolIcons::tinted(QStringLiteral("app.generic"), QColor(0x8E, 0x8E, 0x93))
                             : icon;
    }
    default:
        return {};
    }
}
