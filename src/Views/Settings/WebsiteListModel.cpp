#include "Views/Settings/WebsiteListModel.h"

#include "Services/WebsiteStore.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QGuiApplication>
#include <QIcon>

WebsiteListModel::WebsiteListModel(WebsiteStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(&store)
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
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void WebsiteListModel::setTicked(int row, bool ticked)
{
    if (row >= 0 && row < m_rows.size() && m_rows[row].ticked != ticked) {
        m_rows[row].ticked = ticked;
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

int WebsiteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WebsiteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.website.name;
    case captionRole:
    case Qt::ToolTipRole:
        return row.website.urlString;
    case pinnedRole:
        return row.pinned;
    case inDockRole:
        return row.inDock;
    case tickableRole:
        return row.tickable;
    case tickedRole:
        return row.ticked;
    case idRole:
        return row.website.id;
    case Qt::DecorationRole:
        return QIcon(WebsiteIconView::picture(m_store, row.website, iconSide, qApp->devicePixelRatio()));
    default:
        return {};
    }
}
