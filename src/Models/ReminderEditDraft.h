#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

// The editable copy of a reminder while its editor is open; `id` names that open editor.
struct ReminderEditDraft {
    QUuid id = QUuid::createUuid();
    QString title;
    QDateTime dueDate; // always set while editing; `hasDueDate` says whether it is saved
    bool hasDueDate = false;
    bool isAllDay = false;
    QString listTitle;
    QString urlString; // as typed; empty for none
    QList<QUrl> attachmentURLs;
    bool addsAlert = false;
};
