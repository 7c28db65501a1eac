/*
 * Moves whole drafts between a past and a future list, the caller's current draft going onto one
 * as a draft comes off the other.
 */
#include "Core/Builder/WorkflowBuilderHistory.h"

void WorkflowBuilderHistory::record(const WorkflowBuilderDraft& draft)
{
    if (!m_past.isEmpty() && m_past.last() == draft) {
        return;
    }
    m_past.append(draft);
    // At the default limit the 51st entry pushes out the oldest; a limit of zero or less keeps
    // nothing.
    while (m_past.size() > qMax(m_limit, 0)) {
        m_past.removeFirst();
    }
    m_future.clear();
}

std::optional<WorkflowBuilderDraft> WorkflowBuilderHistory::undo(const WorkflowBuilderDraft& current)
{
    if (m_past.isEmpty()) {
        return std::nullopt;
    }
    m_future.append(current);
    return m_past.takeLast();
}

std::optional<WorkflowBuilderDraft> WorkflowBuilderHistory::redo(const WorkflowBuilderDraft& current)
{
    if (m_future.isEmpty()) {
        return std::nullopt;
    }
    // No trimming is needed, as redo only puts back an entry that undo took out.
    m_past.append(current);
    return m_future.takeLast();
}

void WorkflowBuilderHistory::clear()
{
    m_past.clear();
    m_future.clear();
}
