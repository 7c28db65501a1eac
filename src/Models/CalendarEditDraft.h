#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

// The editable copy of an event while its editor is open; `id` names that open editor.
struct CalendarEditDraft {
    QUuid id = QUuid::createUuid();
    QString title;
    QDateTime startDate;
    QDateTime endDate;
    QString calendarTitle;
    QString urlString; // as typed; empty for none
    bool isAllDay = false;
    QList<QUrl> attachmentURLs;
};
