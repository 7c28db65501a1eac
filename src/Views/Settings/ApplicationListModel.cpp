#include "Views/Settings/ApplicationListModel.h"

#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Shared/SymbolIcons.h"

ApplicationListModel::ApplicationListModel(std::shared_ptr<CandidateIconProvider> icons, QObject* parent)
    : QAbstractListModel(parent), m_icons(std::move(icons))
{}

void ApplicationListModel::setRows(const QList<Row>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int ApplicationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.application.name;
    case captionRole:
    case Qt::ToolTipRole:
        return row.caption;
    case pathRole:
        return row.application.url.path();
    case pinnedRole:
        return row.pinned;
    case inDockRole:
        return row.inDock;
    case tickableRole:
        return row.tickable;
    case tickedRole:
        return row.ticked;
    case Qt::DecorationRole: {
        ++m_lookups;
        QIcon icon = m_icons ? m_icons->icon(row.application.url) : QIcon();
        return icon.isNull() ? SymbolIcons::tinted(QStringLiteral("app.generic"), QColor(0x8E, 0x8E, 0x93))
                             : icon;
    }
    default:
        return {};
    }
}
