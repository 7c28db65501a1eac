#pragma once

#include "Core/Workflow/WorkflowDestinationClassifier.h"
#include "Views/Builder/WorkflowDestinationIcon.h"
#include "Views/Shared/RowListModel.h"

#include <QHash>
#include <QSet>

#include <functional>

struct WorkflowListRow {
    bool header = false;
    QString id;
    QString name; // a command's name or a group's
    QString symbol;
    QString countText;
    WorkflowDestinationSummary destination;

    bool operator==(const WorkflowListRow&) const = default;
};

// The rows of the command list: the commands, each with where it goes, and in the order by
// destination a header before each group. Pictures are looked up only for the rows drawn, once
// per filling of the list.
class WorkflowListModel : public RowListModel<WorkflowListRow> {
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
        dropTargetRole,    // a dragged command is over this row
        firstRole = headerRole,
    };

    struct State {
        bool organizing = false;
        QSet<QString> ticked;
        bool reordering = false;

        bool operator==(const State&) const = default;
    };

    // Looks up a command row's picture when it is first drawn.
    using PictureLookup = std::function<WorkflowDestinationIcon::Picture(const WorkflowDestinationSummary&)>;

    explicit WorkflowListModel(PictureLookup pictures, QObject* parent = nullptr);

    // The same commands and headers in the same places are changed in place (the view keeps a
    // press, its selection and its place); any other change refills the list.
    void setRows(const QList<Row>& rows, const State& state);
    // The command row a drag is over (none: empty); kept across setRows until changed.
    void setDropTarget(const QString& id);
    const State& state() const { return m_state; }
    // The row of a command, or -1.
    int rowOf(const QString& id) const;
    // The destination picture of a command row.
    const WorkflowDestinationIcon::Picture& picture(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    PictureLookup m_pictures;
    QHash<QString, int> m_rowOfID;
    State m_state;
    QString m_dropTarget;
    mutable QHash<int, WorkflowDestinationIcon::Picture> m_drawnPictures;
};
