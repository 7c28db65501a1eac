#pragma once

#include "Core/SearchNameKeys.h"

#include <QHash>
#include <QString>

#include <mutex>

// Name keys for names nobody keeps keys for (website names): a keystroke then costs one lookup
// per name. Bounded without bookkeeping: past 2000 names it starts over. Safe from any thread;
// a name asked for by two threads at once is computed once. The program uses the one instance
// `SearchNameKeys::cache()`.
class SearchNameKeyCache {
public:
    static constexpr qsizetype capacity = 2000;

    SearchNameKeys value(const QString& name);
    qsizetype size() const;

private:
    mutable std::mutex m_lock;
    QHash<QString, SearchNameKeys> m_storage;
};
