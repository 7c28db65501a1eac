#pragma once

#include "Core/GlobalShortcutAssignment.h"
#include "Platform/GlobalHotKeys.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

// The user's global shortcuts, grabbed system-wide under the signature "QRLG" with the numbers 1, 2,
// … in list order. Presses of other registrations (the launcher hot key) are not ours and are left
// to their own client. Main thread only.
class GlobalShortcutManager : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 signature = fourCharCode("QRLG");

    struct Refusal {
        GlobalShortcutAssignment assignment;
        HotKeyRegistrationError error;
    };

    explicit GlobalShortcutManager(GlobalHotKeys& hotKeys, QObject* parent = nullptr);
    ~GlobalShortcutManager() override;

    static KeyChord chord(const WorkflowShortcut& shortcut);

    // Replaces every earlier registration with these; `onTrigger` gets each later press. The
    // assignments that could not be grabbed come back in input order; the others hold regardless.
    QList<Refusal> registerAssignments(const QList<GlobalShortcutAssignment>& assignments,
                                       std::function<void(const GlobalShortcutAssignment&)> onTrigger);

private:
    void trigger(quint32 number);

    GlobalHotKeys& m_hotKeys;
    QHash<quint32, GlobalShortcutAssignment> m_assignments;
    std::function<void(const GlobalShortcutAssignment&)> m_onTrigger;
};
