#pragma once

#include "Platform/PanelWindowSystem.h"

#include <QList>

#include <memory>

// Records the windows the panel asked about; focus is taken as soon as asked unless told otherwise.
class FakePanelWindowSystem : public PanelWindowSystem {
public:
    struct Log {
        QList<quintptr> prepared;
        QList<quintptr> focusRequests;
        bool focusTaken = true;
        bool compositor = true;
    };

    // The log outlives the fake, which the panel controller owns.
    explicit FakePanelWindowSystem(std::shared_ptr<Log> log = std::make_shared<Log>()) : m_log(std::move(log))
    {}

    void prepareToShow(quintptr window) override { m_log->prepared.append(window); }
    bool takeFocus(quintptr window) override
    {
        m_log->focusRequests.append(window);
        return m_log->focusTaken;
    }
    bool hasCompositor() override { return m_log->compositor; }

private:
    std::shared_ptr<Log> m_log;
};
