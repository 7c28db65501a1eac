#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <mutex>

// The program's log lines while it lives, from any thread, still passed on to the log: a test can
// wait for a line (with eventually()) instead of reading the log after a fixed time.
class LogLines {
public:
    LogLines()
    {
        const std::lock_guard lock(s_mutex);
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::record);
        s_previous = m_previous;
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        const std::lock_guard lock(s_mutex);
        s_previous = nullptr;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines() const
    {
        const std::lock_guard lock(s_mutex);
        return s_lines;
    }
    // How many lines hold `part`.
    qsizetype count(const QString& part) const
    {
        const std::lock_guard lock(s_mutex);
        return std::count_if(s_lines.cbegin(), s_lines.cend(),
                             [&part](const QString& line) { return line.contains(part); });
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& line)
    {
        QtMessageHandler previous;
        {
            const std::lock_guard lock(s_mutex);
            s_lines.append(line);
            previous = s_previous;
        }
        if (previous) {
            previous(type, context, line);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, line)));
        }
    }

    QtMessageHandler m_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
