#include "Support/XvfbSession.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

XvfbSession::XvfbSession(const QStringList& extraArguments, const QString& screen)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe");
        return;
    }
    const int writeEnd = fds[1];
    m_xvfb.setChildProcessModifier([writeEnd] {
        // Keep the pipe's write end open across exec so Xvfb can report its display there.
        ::fcntl(writeEnd, F_SETFD, 0);
    });
    m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Tests type through XTest, a key's press and release sent one after the other by xdotool. On a
    // busy machine xdotool can be held up between the two for longer than the server's repeat delay
    // (660 ms), and the server would then type the key again: a Tab would move the keyboard two
    // stops. No test here holds a key down, so the server repeats none.
    // A server resets when its last client leaves and refuses connections meanwhile. A desktop always
    // has a client; a test's server goes without one between two short-lived clients (xclip killed,
    // a reader's connection closed), and the next would be turned away: -noreset.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 QStringList{QStringLiteral("-displayfd"), QString::number(writeEnd),
                             QStringLiteral("-screen"), QStringLiteral("0"), screen,
                             QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-ardelay"), QStringLiteral("30000"),
                             QStringLiteral("-arinterval"), QStringLiteral("30000")} +
                     extraArguments);
    ::close(writeEnd);
    if (!m_xvfb.waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_xvfb.errorString());
        ::close(fds[0]);
        return;
    }
    QByteArray number;
    char c = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(fds[0]);
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb reported no display");
        return;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
}

XvfbSession::~XvfbSession()
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(1000);
        }
    }
}

QString XvfbSession::displayWithNoServer()
{
    for (int number = 97; number < 200; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
    return {};
}
