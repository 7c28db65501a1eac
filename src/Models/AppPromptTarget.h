#pragma once

#include <QString>

#include <optional>

// Where relayed text goes: an assistant application or a web destination, and how it is sent.
struct AppPromptTarget {
    enum class Preset { chatGPT, codex, codexNewTask, chatGPTWeb, notionAI, notionSearch, custom };
    enum class SubmissionPolicy { askEveryTime, pasteOnly, sendAutomatically };

    Preset preset = Preset::custom;
    QString applicationPath;
    std::optional<QString> destinationURL;
    std::optional<SubmissionPolicy> submissionPolicy;
    bool submitAfterPaste = false;

    // The application (for the web preset, the browser) to hand the text to; empty when none.
    QString resolvedApplicationPath() const;

    bool operator==(const AppPromptTarget&) const = default;
};
