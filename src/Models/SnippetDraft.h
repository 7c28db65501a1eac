#pragma once

#include <QString>

// A snippet proposed from the launcher: its keyword and body.
struct SnippetDraft {
    QString keyword;
    QString body;
};
