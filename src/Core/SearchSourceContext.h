#pragma once

#include "Core/Clock.h"
#include "Core/ScheduleDrafting.h"
#include "Models/AppSettings.h"

#include <QString>
#include <QTimeZone>

#include <functional>

// The learned usage bonus of a candidate for the typed query (the usage store's score now).
using LearningScore = std::function<double(const QString& candidateID, const QString& query)>;

// What the command, call-word, intent and quick-command sources read besides the query and the
// stores' contents: the settings (read afresh on every call), the clock, the learned score and
// the calendar's time zone.
struct SearchSourceContext {
    const AppSettings& settings;
    Clock clock;
    LearningScore learningScore; // empty: no bonus
    QTimeZone zone = QTimeZone::systemTimeZone();

    // The bonus, or 0 while learning is off in the settings.
    double learning(const QString& candidateID, const QString& query) const
    {
        if (!settings.learningEnabled() || !learningScore) {
            return 0.0;
        }
        return learningScore(candidateID, query);
    }
    ScheduleDefaults scheduleDefaults() const { return ScheduleDefaults::from(settings); }
};
