#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A private X server for one test: Xvfb picks a free display and tells it through -displayfd.
class XvfbSession {
public:
    // `extraArguments` go to Xvfb as they are (say, "-extension", "XTEST" to run without XTEST);
    // `screen` is the screen's width x height x depth.
    explicit XvfbSession(const QStringList& extraArguments = {},
                         const QString& screen = QStringLiteral("1440x900x24"));
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; } // ":N"
    QString error() const { return m_error; }

    // A display number no X server here answers (":N"): neither its socket nor its lock file is
    // there. Empty when every one tried is taken.
    static QString displayWithNoServer();

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_error;
};
