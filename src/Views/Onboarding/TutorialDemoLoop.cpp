/*
 * Runs the beats on one single-shot timer: each timeout applies what is due, then scheduleNext
 * arms the timer for the next beat or, after the last, for the cycle's end, where counting starts
 * again from zero.
 */
#include "Views/Onboarding/TutorialDemoLoop.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

TutorialDemoLoop::TutorialDemoLoop(QList<double> times, double length, std::function<void(int)> apply,
                                   QObject* parent)
    : QObject(parent), m_times(std::move(times)), m_length(length), m_apply(std::move(apply)),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_next >= m_times.size()) {
            // The cycle is over: the next begins now, with its own first wait.
            m_next = 0;
            m_elapsed = 0;
            scheduleNext();
            return;
        }
        // Every beat due at this moment (several may share a time).
        const double now = m_times.at(m_next);
        while (m_next < m_times.size() && m_times.at(m_next) <= now) {
            m_apply(m_next);
            ++m_next;
        }
        m_elapsed = now;
        scheduleNext();
    });
}

void TutorialDemoLoop::start()
{
    m_timer->stop();
    m_next = 0;
    m_elapsed = 0;
    if (m_times.isEmpty() && m_length <= 0) {
        return;
    }
    scheduleNext();
}

void TutorialDemoLoop::stop()
{
    m_timer->stop();
}

bool TutorialDemoLoop::isRunning() const
{
    return m_timer->isActive();
}

void TutorialDemoLoop::scheduleNext()
{
    // Beats at 0.4 and 1.0 give waits of 400 and 600 ms. If the length is also 1.0, 50 ms still
    // follow, so a cycle no longer than its last beat cannot restart without a pause.
    const double due = m_next < m_times.size() ? m_times.at(m_next) : std::max(m_length, m_elapsed + 0.05);
    m_timer->start(int(std::lround(std::max(0.0, due - m_elapsed) * 1000)));
}
