/*
 * Holds the rows the command list shows and answers for them by role. setRows takes the whole new
 * list and either changes the rows in place or resets the model. Beside the rows it keeps a map
 * from command id to row, the organising state, the drop target, and a cache of pictures that
 * picture fills as rows are drawn.
 */
#include "Views/Builder/WorkflowListModel.h"

#include <algorithm>

WorkflowListModel::WorkflowListModel(PictureLookup pictures, QObject* parent)
    : RowListModel(parent), m_pictures(std::move(pictures))
{}

void WorkflowListModel::setRows(const QList<Row>& rows, const State& state)
{
    const bool sameRows =
        rows.size() == m_rows.size() &&
        std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), [](const Row& a, const Row& b) {
            // A command may change its name and still be the same row; for a header the name is
            // what tells it apart.
            return a.header == b.header && a.id == b.id && (!a.header || a.name == b.name);
        });
    if (!sameRows) {
        // The id map and the picture cache go by row number, so they are renewed together with the
        // rows; old entries would point at other commands.
        resetRows(rows, [this, &state] {
            m_state = state;
            m_rowOfID.clear();
            for (int i = 0; i < m_rows.size(); ++i) {
                if (!m_rows.at(i).header) {
                    m_rowOfID.insert(m_rows.at(i).id, i);
                }
            }
            m_drawnPictures.clear();
        });
        return;
    }
    // The same rows in the same places (another command shown, a name typed without moving it):
    // they are changed in place, so that a press on a row, the selection and the place in the list
    // stay as they are. Pictures are looked up again as rows are drawn, as after a refill.
    m_rows = rows;
    // m_rowOfID needs no refill here, since each id has kept its row.
    m_state = state;
    m_drawnPictures.clear();
    if (!m_rows.isEmpty()) {
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
}

void WorkflowListModel::setDropTarget(const QString& id)
{
    if (id == m_dropTarget) {
        return;
    }
    // Looked up before the target changes, as both the row losing the outline and the one gaining
    // it are redrawn. An empty or unknown id gives -1 and is passed over.
    const int before = rowOf(m_dropTarget);
    m_dropTarget = id;
    for (const int row : {before, rowOf(id)}) {
        if (row >= 0) {
            emit dataChanged(index(row), index(row), {dropTargetRole});
        }
    }
}

int WorkflowListModel::rowOf(const QString& id) const
{
    return m_rowOfID.value(id, -1);
}

const WorkflowDestinationIcon::Picture& WorkflowListModel::picture(int row) const
{
    // The returned reference holds only until the hash next changes: use it before asking for
    // another row.
    auto found = m_drawnPictures.find(row);
    if (found == m_drawnPictures.end()) {
        found = m_drawnPictures.insert(row, m_pictures ? m_pictures(m_rows.at(row).destination)
                                                       : WorkflowDestinationIcon::Picture());
    }
    return *found;
}

QVariant WorkflowListModel::data(const QModelIndex& index, int role) const
{
    const Row* found = rowAt(index);
    if (!found) {
        return {};
    }
    const Row& row = *found;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name;
    case idRole:
        return row.header ? QString() : row.id;
    case headerRole:
        return row.header;
    case symbolRole:
        return row.symbol;
    case countTextRole:
        return row.countText;
    case tickableRole:
        return !row.header && m_state.organizing;
    case tickedRole:
        return !row.header && m_state.ticked.contains(row.id);
    case handleEnabledRole:
        return m_state.reordering;
    case dropTargetRole:
        return !row.header && !m_dropTarget.isEmpty() && row.id == m_dropTarget;
    default:
        return {};
    }
}

Qt::ItemFlags WorkflowListModel::flags(const QModelIndex& index) const
{
    const Row* row = rowAt(index);
    if (!row || row->header) {
        // A header can be neither chosen nor dragged.
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}
