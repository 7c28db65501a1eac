#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

// Handles events until `condition` holds or `timeoutMs` have passed; true when it holds. Use it as
// ASSERT_TRUE(eventually(...)): QtTest's QTRY_ macros only leave the test function on a timeout,
// which GoogleTest counts as a pass.
template <typename Condition> bool eventually(Condition condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
