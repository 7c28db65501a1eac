#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What a search source proposes for a calendar event; the editor starts from it.
struct CalendarDraft {
    QString title;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QUrl> url;
    bool isAllDay = false;
    QList<QUrl> attachmentURLs;
};
