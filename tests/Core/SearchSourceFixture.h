#pragma once

#include "Core/SearchSourceContext.h"
#include "Models/AppSettings.h"

#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QHash>

// Settings at their defaults, now = Thursday 11 June 2026 10:20 in Tokyo, and a learned score the
// test sets per candidate identifier.
class SearchSourceTest : public ::testing::Test {
protected:
    FakeUserDefaults defaults;
    AppSettings settings{defaults};
    FixedClock clock;
    QHash<QString, double> learned;
    SearchSourceContext context{settings, clock.clock(),
                                [this](const QString& id, const QString&) { return learned.value(id); },
                                QTimeZone("Asia/Tokyo")};

    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Asia/Tokyo"));
    }
};

template <typename T> const T& actionAs(const CandidateAction& action)
{
    const T* value = std::get_if<T>(&action);
    if (!value) {
        ADD_FAILURE() << "unexpected action";
        static const T empty{};
        return empty;
    }
    return *value;
}
