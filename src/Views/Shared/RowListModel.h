#pragma once

#include <QAbstractListModel>
#include <QList>

// A flat list model over a list of row values: the row count, the guard that turns an index outside
// the list into no row, and replacing every row in one reset. A subclass says what each role of a
// row shows.
template <typename RowType> class RowListModel : public QAbstractListModel {
public:
    using Row = RowType;

    const QList<Row>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    explicit RowListModel(QObject* parent) : QAbstractListModel(parent) {}

    // The row an index names, or nullptr when it names none of this list's rows.
    const Row* rowAt(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    }
    // Replaces every row; `alongside` updates what a subclass keeps beside the rows, within the
    // same reset so that views never see the two disagree.
    template <typename Alongside> void resetRows(const QList<Row>& rows, Alongside&& alongside)
    {
        beginResetModel();
        m_rows = rows;
        alongside();
        endResetModel();
    }
    void resetRows(const QList<Row>& rows)
    {
        resetRows(rows, [] {});
    }

    QList<Row> m_rows;
};
