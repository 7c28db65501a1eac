#pragma once

#include "Core/Clock.h"
#include "Platform/NotesBackend.h"

// Notes as Markdown files of our own: "<root>/<account>/<folder>/<time> <title>.md", one new file per
// note, never written over another. Account and folder names are single path components and every
// folder stays inside the root, also through links.
class MarkdownNotesBackend : public NotesBackend {
public:
    MarkdownNotesBackend(QString root, Clock clock = systemClock());

    std::optional<FailureReason> createNote(const QString& accountName, const QString& folderName,
                                            const QString& title, const QString& body) override;
    std::variant<QStringList, QString> accountNames() override;
    // Files of our own need no permission.
    SchedulingPermissionState permissionState() override { return SchedulingPermissionState::granted; }

    // The file name part made from a title: letters and digits kept, runs of anything else one "-".
    static QString slug(const QString& title);

private:
    QString m_root;
    Clock m_clock;
};
