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

namespace {

bool sameWebsiteListRow(const WebsiteListRow& a, const WebsiteListRow& b)
{
    return a.markers.pinned == b.markers.pinned && a.markers.inDock == b.markers.inDock &&
           a.markers.tickable == b.markers.tickable && a.markers.ticked == b.markers.ticked &&
           a.website == b.website;
}

} // namespace

bool WebsiteListModel::setRows(const QList<Row>& rows)
{
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = rows.size();
    qsizetype front = 0;
    while (front < oldCount && front < newCount && sameWebsiteListRow(m_rows.at(front), rows.at(front))) {
        ++front;
    }
    qsizetype back = 0;
    while (back < oldCount - front && back < newCount - front &&
           sameWebsiteListRow(m_rows.at(oldCount - 1 - back), rows.at(newCount - 1 - back))) {
        ++back;
    }
    const qsizetype oldMiddle = oldCount - front - back;
    const qsizetype newMiddle = newCount - front - back;
    if (oldMiddle == 0 && newMiddle == 0) {
        return false;
    }
    if (oldMiddle == newMiddle) {
        bool sameSites = true;
        for (qsizetype i = front; sameSites && i < front + newMiddle; ++i) {
            sameSites = m_rows.at(i).website.id == rows.at(i).website.id;
        }
        if (sameSites) {
            for (qsizetype i = front; i < front + newMiddle; ++i) {
                m_rows[i] = rows.at(i);
            }
            emit dataChanged(index(int(front)), index(int(front + newMiddle - 1)));
            return false;
        }
    }
    if (oldMiddle > 0 && newMiddle > 0) {
        resetRows(rows);
        return true;
    }
    if (oldMiddle > 0) {
        beginRemoveRows(QModelIndex(), int(front), int(front + oldMiddle - 1));
        m_rows.remove(front, oldMiddle);
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), int(front), int(front + newMiddle - 1));
        m_rows = m_rows.first(front) + rows.mid(front, newMiddle) + m_rows.sliced(front);
        endInsertRows();
    }
    return false;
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
