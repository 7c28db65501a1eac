#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What a search source proposes for a reminder; the editor starts from it.
struct ReminderDraft {
    QString title;
    std::optional<QDateTime> dueDate; // absent when the text named no date
    bool isAllDay = false;
    std::optional<QUrl> url;
    QList<QUrl> attachmentURLs;
};
