#pragma once

#include "Core/Clock.h"
#include "Platform/DataFile.h"

#include <QObject>

// The launcher's unsent query, kept between presentations while draft retention is on. Text the
// sensitive-text test flags is never kept or restored. The only writer of "draft.json".
class DraftStore : public QObject {
    Q_OBJECT

public:
    explicit DraftStore(const QString& baseDirectory, Clock clock = systemClock(), QObject* parent = nullptr);

    const QString& text() const { return m_text; }

    // Called on every change of the query, with the retention setting.
    void save(const QString& text, bool enabled);
    // Forgets the draft and deletes "draft.json", also one left from a run that never restored it;
    // an unreadable one is kept aside instead of deleted.
    void clear();

    static constexpr qsizetype kMaximumCharacters = 50'000;

signals:
    void textChanged();

private:
    void persist();

    DataFile m_file;
    Clock m_clock;
    QString m_text;
    // False once the file is known to be gone; only this store writes it.
    bool m_fileMayExist = true;
    bool m_removalFailureLogged = false;
};
