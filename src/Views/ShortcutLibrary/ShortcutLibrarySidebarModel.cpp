#include "Views/ShortcutLibrary/ShortcutLibrarySidebarModel.h"

ShortcutLibrarySidebarModel::ShortcutLibrarySidebarModel(IconMaker makeIcon, Describer describe,
                                                         QObject* parent)
    : QAbstractListModel(parent), m_makeIcon(std::move(makeIcon)), m_describe(std::move(describe))
{}

void ShortcutLibrarySidebarModel::setRows(QList<Row> rows, const QFont& headingFont, const QColor& faint)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_headingFont = headingFont;
    m_faint = faint;
    m_icons.clear();
    m_headings.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == Row::Kind::heading) {
            m_headings.append(int(i));
        }
    }
    endResetModel();
}

void ShortcutLibrarySidebarModel::setHeadingShape(int row, const QString& shown, QSize size)
{
    Row& heading = m_rows[row];
    if (heading.shown == shown && heading.size == size) {
        return;
    }
    heading.shown = shown;
    heading.size = size;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::SizeHintRole});
}

void ShortcutLibrarySidebarModel::forgetIcons()
{
    m_icons.clear();
    if (!m_rows.isEmpty()) {
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DecorationRole});
    }
}

int ShortcutLibrarySidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShortcutLibrarySidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows[index.row()];
    const bool entry = row.kind == Row::Kind::entry;
    switch (role) {
    case Qt::DisplayRole:
        return row.shown.isEmpty() ? row.text : row.shown;
    case Qt::DecorationRole: {
        if (!entry || !m_makeIcon) {
            return {};
        }
        auto found = m_icons.constFind(index.row());
        if (found == m_icons.constEnd()) {
            found = m_icons.insert(index.row(), m_makeIcon(row));
        }
        return *found;
    }
    case Qt::ToolTipRole:
        return entry ? QVariant(row.text) : QVariant();
    case Qt::AccessibleTextRole:
        return entry && m_describe ? m_describe(row.text) : row.text;
    case Qt::SizeHintRole:
        return row.size.isValid() ? QVariant(row.size) : QVariant();
    case Qt::FontRole:
        return row.kind == Row::Kind::heading ? QVariant(m_headingFont) : QVariant();
    case Qt::ForegroundRole:
        return entry ? QVariant() : QVariant(m_faint);
    case selectionRole:
        return entry ? QVariant(row.selection) : QVariant();
    case idRole:
        return entry ? QVariant(row.id) : QVariant();
    case headingRole:
        return row.kind == Row::Kind::heading ? QVariant(row.text) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ShortcutLibrarySidebarModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows[index.row()].kind != Row::Kind::entry) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
