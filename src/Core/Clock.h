#pragma once

#include <QDateTime>

#include <functional>

// Everything that reads "now" takes one of these, so tests can fix the time.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}
