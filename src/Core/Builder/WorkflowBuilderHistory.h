#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"

#include <QList>

#include <optional>

// Undo and redo of the builder's block changes (insert, duplicate, move, remove) as whole drafts.
// Typed text is undone by the text fields themselves. Plain value, kept for one command at a time.
class WorkflowBuilderHistory {
public:
    explicit WorkflowBuilderHistory(int limit = 50) : m_limit(limit) {}

    // The draft as it is just before a change. A repeat of the last entry is not stored again and
    // keeps what can be redone.
    void record(const WorkflowBuilderDraft& draft);
    std::optional<WorkflowBuilderDraft> undo(const WorkflowBuilderDraft& current);
    std::optional<WorkflowBuilderDraft> redo(const WorkflowBuilderDraft& current);
    void clear();

    bool canUndo() const { return !m_past.isEmpty(); }
    bool canRedo() const { return !m_future.isEmpty(); }
    const QList<WorkflowBuilderDraft>& past() const { return m_past; }
    const QList<WorkflowBuilderDraft>& future() const { return m_future; }

private:
    QList<WorkflowBuilderDraft> m_past;
    QList<WorkflowBuilderDraft> m_future;
    int m_limit;
};
