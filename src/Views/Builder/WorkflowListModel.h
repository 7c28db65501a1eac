#pragma once

#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Views/Builder/WorkflowDestinationIcon.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

#include <functional>

// The rows of the command list: the commands, each with where it goes, and in the order by
// destination a header before each group. Pictures are looked up only for the rows drawn, once
// per filling of the list.
class WorkflowListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole, // the command's id; empty on a group header
        headerRole,
        symbolRole,    // a group header's symbol
        countTextRole, // a group's number of commands, or a command's use count in the usage order
        tickableRole,  // the list is being organised: rows have tick boxes
        tickedRole,
        handleEnabledRole, // the order may be changed by dragging
        firstRole = headerRole,
    };

    struct Row {
        bool header = false;
        QString id;
        QString name; // a command's name or a group's
        QString symbol;
        QString countText;
        WorkflowDestinationSummary destination;
    };
    struct State {
        bool organizing = false;
        QSet<QString> ticked;
        bool reordering = false;
    };

    // Looks up a command row's picture when it is first drawn.
    using PictureLookup = std::function<WorkflowDestinationIcon::Picture(const WorkflowDestinationSummary&)>;

    explicit WorkflowListModel(PictureLookup pictures, QObject* parent = nullptr);

    void setRows(const QList<Row>& rows, const State& state);
    const QList<Row>& rows() const { return m_rows; }
    const State& state() const { return m_state; }
    // The row of a command, or -1.
    int rowOf(const QString& id) const;
    // The destination picture of a command row.
    const WorkflowDestinationIcon::Picture& picture(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    PictureLookup m_pictures;
    QList<Row> m_rows;
    QHash<QString, int> m_rowOfID;
    State m_state;
    mutable QHash<int, WorkflowDestinationIcon::Picture> m_drawnPictures;
};
