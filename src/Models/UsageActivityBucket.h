#pragma once

#include <QDateTime>
#include <QString>

// The uses of one launcher item within one clock hour.
struct UsageActivityBucket {
    QString id;     // candidate identifier
    QDateTime hour; // start of the hour
    qint64 count = 0;

    bool operator==(const UsageActivityBucket&) const = default;
};
