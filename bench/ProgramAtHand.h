#pragma once

// The real program's composition as a user has it: a home of its own (HOME and the XDG folders
// pointed into it, so nothing of the machine's user is read or written), a data folder filled
// before the program starts, a dock holding some of the sites, and the first-run tutorial done.
// Its windows are shown on the X server of $DISPLAY.

#include "GeneratedStores.h"
#include "MainThreadPauses.h"

#include "App/AppComposition.h"
#include "App/AppStores.h"
#include "App/LinuxAppEnvironment.h"
#include "Core/CandidateIdentifier.h"
#include "Models/AppSettings.h"
#include "Platform/BackgroundPriority.h"
#include "Platform/UserDefaults.h"
#include "Services/Dock/DockStore.h"
#include "Services/WebsiteStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace BenchProgram {

struct ProgramAtHand {
    QTemporaryDir home;
    AppEnvironment environment;
    std::unique_ptr<AppComposition> composition;

    // `fill` writes the data folder's files before the program reads them; the first
    // `dockedSites` websites the program then lists are put into its dock.
    explicit ProgramAtHand(const std::function<void(const QString& dataFolder)>& fill, int dockedSites = 0)
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        environment = LinuxAppEnvironment::make();
        fill(environment.dataFolder);
        // A set-up program: no first-run tutorial over its windows.
        environment.defaults->setObject(AppSettings::initialSetupCompletedKey, true);
        composition = std::make_unique<AppComposition>(environment);
        QStringList docked;
        for (const RegisteredWebsite& website : websites().websites()) {
            if (docked.size() == dockedSites) {
                break;
            }
            docked.append(CandidateIdentifier::website(website.id));
        }
        if (!docked.isEmpty() && composition->stores().dock) {
            composition->stores().dock->add(docked);
        }
    }
    ~ProgramAtHand()
    {
        composition.reset();
        QCoreApplication::processEvents();
    }

    WebsiteStore& websites() const { return *composition->stores().websites; }
    QString dataFile(const QString& name) const { return QDir(environment.dataFolder).filePath(name); }
};

// Whether a file holds a text, read on a thread of its own so that the main thread, whose pauses
// are measured, does no reading: a write the program leaves to its workers is waited for where it
// lands.
class FileWatch {
public:
    // Made before the step it waits for: the file as it is then is taken as not yet holding the answer,
    // and is not read.
    FileWatch(QString path, QByteArray text, bool present = true)
        : m_path(std::move(path)), m_text(std::move(text)), m_present(present), m_before(stateOf(m_path)),
          m_reader([this] { read(); })
    {}
    ~FileWatch()
    {
        m_stop = true;
        m_reader.join();
    }
    bool holds() const { return m_holds; }
    // Runs the event loop until the file holds the text (or lacks it, as asked); false after a minute.
    bool wait()
    {
        return eventLoopWaitFor([this] { return holds(); });
    }

private:
    static std::pair<QDateTime, qint64> stateOf(const QString& path)
    {
        const QFileInfo info(path);
        return {info.lastModified(), info.size()};
    }

    void read()
    {
        // The watch stands for the user's eyes on the file, not for work of the program: it reads
        // (a whole list of megabytes) only when the program has left the cores free.
        BackgroundPriority::lowerCurrentThread();
        std::pair<QDateTime, qint64> seen = m_before;
        while (!m_stop && !m_holds) {
            const std::pair<QDateTime, qint64> state = stateOf(m_path);
            if (state.first.isValid() && state != seen) {
                seen = state;
                m_holds = fileHolds() == m_present;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Whether the file holds the text, read a megabyte at a time: one read of a whole list of tens
    // of megabytes is a long call into the kernel, which keeps the core from the program's main
    // thread until it returns however low this thread's priority.
    bool fileHolds() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        constexpr qint64 piece = 1 << 20;
        QByteArray window;
        while (!m_stop) {
            const QByteArray next = file.read(piece);
            if (next.isEmpty()) {
                return false;
            }
            // What ended the last piece, so that a text across two pieces is found too.
            window = window.right(m_text.size() - 1) + next;
            if (window.contains(m_text)) {
                return true;
            }
        }
        return false;
    }

    const QString m_path;
    const QByteArray m_text;
    const bool m_present;
    const std::pair<QDateTime, qint64> m_before;
    std::atomic<bool> m_holds = false;
    std::atomic<bool> m_stop = false;
    std::thread m_reader;
};

} // namespace BenchProgram
