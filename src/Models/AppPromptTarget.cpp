/*
 * Turns a prompt target into an application path: a path set on the target wins, otherwise its
 * preset supplies a fixed one or an empty string.
 */
#include "Models/AppPromptTarget.h"

QString AppPromptTarget::resolvedApplicationPath() const
{
    if (!applicationPath.isEmpty()) {
        return applicationPath;
    }
    switch (preset) {
    case Preset::chatGPT:
    case Preset::codex:
    case Preset::codexNewTask:
        return QStringLiteral("/Applications/ChatGPT.app");
    case Preset::notionAI:
    case Preset::notionSearch:
        return QStringLiteral("/Applications/Notion.app");
    case Preset::chatGPTWeb:
    case Preset::custom:
        return {};
    }
    return {};
}
