#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>

class WebsiteStore;

// The target of one action block on the canvas, in a 38-point square: a registered website's icon
// for a step that opens its address, the application's icon for a step that opens an installed
// application, else the step kind's symbol on a square of its tint.
class WorkflowActionIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 38;

    using ApplicationIcon = std::function<QIcon(const QString& path)>;

    enum class Drawn { website, applicationIcon, symbol };

    WorkflowActionIcon(const WorkflowBuilderStepDraft& step, WebsiteStore* websites,
                       const ApplicationIcon& applicationIcon, QWidget* parent = nullptr);

    Drawn drawn() const { return m_drawn; }
    QString symbolName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkflowBuilderStepDraft m_step;
    Drawn m_drawn = Drawn::symbol;
    QIcon m_picture;
};
