#pragma once

#include <QProcess>
#include <QString>

// A private X server for one test: Xvfb picks a free display and tells it through -displayfd.
class XvfbSession {
public:
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; } // ":N"
    QString error() const { return m_error; }

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_error;
};
