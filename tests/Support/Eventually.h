#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// How often a wait looks at its condition when no event comes: a condition that another thread
// changes without posting an event is still seen within this time.
inline constexpr int kEventuallyWakeMs = 5;

// Handles events until `condition` holds or `timeoutMs` have passed; true when it holds. Use it as
// ASSERT_TRUE(eventually(...)): QtTest's QTRY_ macros only leave the test function on a timeout,
// which GoogleTest counts as a pass. Between looks the thread sleeps in the event dispatcher until
// an event comes or the short wake timer fires, so a waiting test leaves the cores to the threads
// it waits for.
template <typename Condition> bool eventually(Condition condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(kEventuallyWakeMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Proves an absence: handles events until a timer of `milliseconds` started now has fired, so that
// every timer due before it (a pause before an alert, a retry) has fired and what it started has
// been handled. Give more than the awaited timer's interval: a coarse timer may fire 5% late.
inline bool afterTimersDueWithin(int milliseconds)
{
    QObject context;
    bool fired = false;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    return eventually([&fired] { return fired; }, milliseconds + 5000);
}
