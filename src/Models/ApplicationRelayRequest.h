#pragma once

#include "Models/AppPromptTarget.h"

#include <QString>

// Text handed to an assistant application, and whether it is sent after pasting.
struct ApplicationRelayRequest {
    AppPromptTarget target;
    QString text;
    bool shouldSubmit = false;

    bool operator==(const ApplicationRelayRequest&) const = default;
};
