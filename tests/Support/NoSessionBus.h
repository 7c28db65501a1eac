#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

// For as long as it lives, a session as one without a D-Bus session bus: no bus address, an empty
// runtime folder, a display set (where the D-Bus libraries would run dbus-launch to look for a
// bus), and a dbus-launch of the test's own first on the path that leaves a mark when it is run.
class NoSessionBus {
public:
    NoSessionBus()
    {
        QFile script(m_tools.filePath("dbus-launch"));
        if (script.open(QIODevice::WriteOnly)) {
            script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 1\n").arg(markPath()).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        for (const char* name : kNames) {
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        qputenv("DISPLAY", ":0");
        qputenv("PATH", m_tools.path().toUtf8() + ':' + m_saved.last().value_or(QByteArray()));
    }
    ~NoSessionBus()
    {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i]) {
                qputenv(kNames[i], *m_saved[i]);
            } else {
                qunsetenv(kNames[i]);
            }
        }
    }
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

    // Whether anything ran dbus-launch to look for a bus.
    bool busWasLookedFor() const { return QFile::exists(markPath()); }

private:
    static constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DISPLAY",
                                             "PATH"};

    QString markPath() const { return m_tools.filePath("dbus-launch-ran"); }

    QTemporaryDir m_tools;
    QTemporaryDir m_runtime;
    QList<std::optional<QByteArray>> m_saved;
};
