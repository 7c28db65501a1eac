#pragma once

#include "Services/WorkflowInputEnvironment.h"
#include "Services/WorkflowSleeper.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// A system for command runs that records what was asked of it. Every call is logged in order
// ("open https://...", "copy x", "paste-copy x", "post command+v"), so tests can check sequences.
class FakeWorkflowEnvironment {
public:
    bool trusted = true;
    bool openSucceeds = true;
    bool copySucceeds = true;
    QSet<QString> existingApplications; // local paths
    std::optional<WorkflowStepError> postFailure;
    // Pastes whose text the target has not fetched yet wait here while set; call it to fetch.
    bool pastesWaitForFetch = false;
    std::function<void()> fetchPaste;

    QStringList log;
    QString clipboard;
    bool clipboardConcealed = false;
    QList<WorkflowShortcut> posted;

    WorkflowInputEnvironment environment()
    {
        WorkflowInputEnvironment env;
        env.isAccessibilityTrusted = [this] { return trusted; };
        env.open = [this](const QUrl& url) {
            log.append("open " + (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)));
            return openSucceeds;
        };
        env.applicationExists = [this](const QUrl& url) {
            return existingApplications.contains(url.toLocalFile());
        };
        env.copy = [this](const QString& text) { return write("copy ", text, false); };
        env.copyForPaste = [this](const QString& text) { return write("paste-copy ", text, true); };
        env.post = [this](const WorkflowShortcut& shortcut) -> std::optional<WorkflowStepError> {
            log.append("post " + shortcut.canonicalValue());
            posted.append(shortcut);
            return postFailure;
        };
        env.afterPasteTaken = [this](std::function<void()> taken) {
            if (pastesWaitForFetch) {
                fetchPaste = std::move(taken);
            } else {
                taken();
            }
        };
        return env;
    }

private:
    bool write(const QString& what, const QString& text, bool concealed)
    {
        log.append(what + text);
        if (copySucceeds) {
            clipboard = text;
            clipboardConcealed = concealed;
        }
        return copySucceeds;
    }
};

// Waits that end only when the test says so. Shared state, so the test keeps a handle after the
// executor takes ownership of the sleeper itself.
class FakeWorkflowSleeper : public WorkflowSleeper {
public:
    struct State {
        QList<qint64> requested; // every wait asked for, in milliseconds
        std::function<void()> pending;
        int cancelled = 0;
    };

    explicit FakeWorkflowSleeper(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void start(qint64 milliseconds, std::function<void()> done) override
    {
        m_state->requested.append(milliseconds);
        m_state->pending = std::move(done);
    }
    void cancel() override
    {
        ++m_state->cancelled;
        m_state->pending = nullptr;
    }

    // Ends the current wait; false when nothing is waiting.
    static bool fire(State& state)
    {
        auto done = std::move(state.pending);
        state.pending = nullptr;
        if (!done) {
            return false;
        }
        done();
        return true;
    }

private:
    std::shared_ptr<State> m_state;
};
