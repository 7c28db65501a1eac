#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryFile>

#include <signal.h>

// Another program owning the clipboard of a private X server, run from tests/StandIn as the kind of
// owner a test needs ("silent", "whole", "incremental", "no-utf8-hang", "latin1-only"; see the
// program). It owns the clipboard (or `selection`: "PRIMARY", what a middle click pastes) once
// `owns()`, and is killed (SIGKILL) when the test ends or asks. Given `dropOn` (a window's id, and
// the place on the screen), it drags its text there from the selection "XdndSelection" and drops it.
class StandInClipboardOwner {
public:
    StandInClipboardOwner(const QString& display, const QString& kind, const QByteArray& text,
                          int pieceBytes = 65536, int pieceIntervalMs = 0,
                          const QString& selection = QStringLiteral("CLIPBOARD"),
                          const QStringList& dropOn = {})
    {
        if (!m_text.open() || m_text.write(text) != text.size() || !m_text.flush()) {
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_owner.setProcessEnvironment(environment);
        m_owner.start(QStringLiteral(CLIPBOARD_OWNER_STAND_IN),
                      QStringList{kind, m_text.fileName(), QString::number(pieceBytes),
                                  QString::number(pieceIntervalMs), selection} +
                          dropOn);
    }
    ~StandInClipboardOwner() { kill(); }

    // Once it owns the clipboard (within a few seconds), or false.
    bool owns() { return waitForLine("owned"); }
    // Whether the window it dropped on has said the drop is done, without waiting.
    bool hasBeenToldDropFinished() { return said("finished"); }
    // Once it has put the `count`th increment out.
    bool sentPieces(int count) { return waitForLine(pieceLine(count)); }
    // Whether it has by now, without waiting (for a test that keeps its event loop turning).
    bool hasSentPieces(int count) { return said(pieceLine(count)); }
    // Stops it where it is: it lives on, holding the clipboard, and answers nothing more.
    void goSilent()
    {
        if (m_owner.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_owner.processId()), SIGSTOP);
        }
    }
    void kill()
    {
        if (m_owner.state() != QProcess::NotRunning) {
            m_owner.kill();
            m_owner.waitForFinished(5000);
        }
    }

private:
    static QByteArray pieceLine(int count) { return "piece " + QByteArray::number(count); }

    bool said(const QByteArray& line)
    {
        while (m_owner.canReadLine()) {
            m_said.append(m_owner.readLine().trimmed());
        }
        return m_said.contains(line);
    }

    bool waitForLine(const QByteArray& line)
    {
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); m_owner.waitForReadyRead(100)) {
            if (said(line)) {
                return true;
            }
            if (m_owner.state() == QProcess::NotRunning) {
                return false;
            }
        }
        return false;
    }

    QTemporaryFile m_text;
    QProcess m_owner;
    QByteArrayList m_said;
};
