#pragma once

#include "Models/WorkflowDefinition.h"

#include <QList>
#include <QString>

// A key or paste step that follows an opened page or application, or another key press, without
// enough waiting in between.
struct WorkflowTimingWarning {
    int stepIndex = 0;        // 1-based
    double requiredDelay = 0; // seconds advised
    double actualDelay = 0;   // seconds of waits that are there
    QString reason; // "Webページの読み込み", "アプリの起動" or "直前の画面切替"

    // "4-0.8-アプリの起動": unique within one command's list.
    QString identity() const;
    bool operator==(const WorkflowTimingWarning&) const = default;
};

// Advice only: nothing is refused or inserted.
namespace WorkflowTimingAdvisor {
QList<WorkflowTimingWarning> warnings(const WorkflowDefinition& definition);
} // namespace WorkflowTimingAdvisor
