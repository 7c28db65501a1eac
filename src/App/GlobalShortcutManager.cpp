#include "App/GlobalShortcutManager.h"

#include "Services/WorkflowInputEnvironment.h"

#include <QMetaObject>

GlobalShortcutManager::GlobalShortcutManager(GlobalHotKeys& hotKeys, QObject* parent)
    : QObject(parent), m_hotKeys(hotKeys)
{
    connect(&m_hotKeys, &GlobalHotKeys::pressed, this, [this](HotKeyId id) {
        if (id.signature != signature) {
            return;
        }
        // Queued, so the target runs after the key event is done with; a press for a number that
        // a newer registration no longer has does nothing.
        QMetaObject::invokeMethod(
            this, [this, number = id.number] { trigger(number); }, Qt::QueuedConnection);
    });
}

GlobalShortcutManager::~GlobalShortcutManager()
{
    m_hotKeys.unregisterAll(signature);
}

KeyChord GlobalShortcutManager::chord(const WorkflowShortcut& shortcut)
{
    // The same mapping as the keys a command sends.
    return WorkflowInputEnvironment::keyChord(shortcut);
}

QList<GlobalShortcutManager::Refusal>
GlobalShortcutManager::registerAssignments(const QList<GlobalShortcutAssignment>& assignments,
                                           std::function<void(const GlobalShortcutAssignment&)> onTrigger)
{
    m_hotKeys.unregisterAll(signature);
    m_assignments.clear();
    m_onTrigger = std::move(onTrigger);
    QList<Refusal> refused;
    for (qsizetype i = 0; i < assignments.size(); ++i) {
        const quint32 number = quint32(i + 1);
        const GlobalShortcutAssignment& assignment = assignments.at(i);
        if (const auto error = m_hotKeys.registerHotKey({signature, number}, chord(assignment.shortcut))) {
            refused.append({assignment, *error});
        } else {
            m_assignments.insert(number, assignment);
        }
    }
    return refused;
}

void GlobalShortcutManager::trigger(quint32 number)
{
    const auto found = m_assignments.constFind(number);
    if (found != m_assignments.constEnd() && m_onTrigger) {
        m_onTrigger(*found);
    }
}
