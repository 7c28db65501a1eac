#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <functional>
#include <utility>

namespace BenchPaint {

// Whether a widget (`target()`, asked at each paint, since a page may be made by the request) or
// one inside it has been painted since the last reset.
class Watch : public QObject {
public:
    explicit Watch(std::function<QWidget*()> target) : m_target(std::move(target))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Watch() override { QCoreApplication::instance()->removeEventFilter(this); }

    void reset() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType()) {
            QWidget* target = m_target();
            auto* widget = static_cast<QWidget*>(watched);
            m_painted = target && (widget == target || target->isAncestorOf(widget));
        }
        return false;
    }

private:
    std::function<QWidget*()> m_target;
    bool m_painted = false;
};

// Events handled until nothing has happened for 60 ms (at most `longestMs`), so that a request's
// time holds only its own drawing.
inline void settle(qint64 longestMs)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 60 && clock.elapsed() < longestMs) {
        if (QCoreApplication::instance()->eventDispatcher()->processEvents(QEventLoop::AllEvents)) {
            quiet.restart();
        }
        QThread::msleep(2);
    }
}

} // namespace BenchPaint
