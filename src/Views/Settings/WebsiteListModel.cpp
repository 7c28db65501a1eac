#include "Views/Settings/WebsiteListModel.h"

#include "Services/WebsiteStore.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QGuiApplication>
#include <QIcon>

WebsiteListModel::WebsiteListModel(WebsiteStore& store, QObject* parent)
    : RowListModel(parent), m_store(&store)
{
    // Pictures are drawn from the store: a changed icon or rule shows without a new list.
    const auto repaint = [this] {
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DecorationRole});
        }
    };
    connect(&store, &WebsiteStore::websitesChanged, this, repaint);
    connect(&store, &WebsiteStore::iconRulesChanged, this, repaint);
}

void WebsiteListModel::setRows(const QList<Row>& rows)
{
    resetRows(rows);
}

void WebsiteListModel::setTicked(int row, bool ticked)
{
    if (row >= 0 && row < m_rows.size() && m_rows[row].markers.ticked != ticked) {
        m_rows[row].markers.ticked = ticked;
        emit dataChanged(index(row), index(row), {tickedRole});
    }
}

int WebsiteListModel::rowOf(const QUuid& id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).website.id == id) {
            return i;
        }
    }
    return -1;
}

QVariant WebsiteListModel::data(const QModelIndex& index, int role) const
{
    const Row* found = rowAt(index);
    if (!found) {
        return {};
    }
    const Row& row = *found;
    if (QVariant marker = SettingsListDelegate::markerData(row.markers, role); marker.isValid()) {
        return marker;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.website.name;
    case captionRole:
    case Qt::ToolTipRole:
        return row.website.urlString;
    case idRole:
        return row.website.id;
    case Qt::DecorationRole:
        return QIcon(WebsiteIconView::picture(m_store, row.website, iconSide, qApp->devicePixelRatio()));
    default:
        return {};
    }
}
