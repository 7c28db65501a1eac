#pragma once

#include "Services/ShortcutLibraryFile.h"
#include "Support/HeldWork.h"

#include <memory>

// Holds the shortcut library's writer thread with a change of its own that waits for the test, so
// that the changes handed over meanwhile wait for their turn. Lets the thread go when it goes.
class HeldLibraryWriter {
public:
    explicit HeldLibraryWriter(const QString& dataFolder) : m_work(std::make_shared<HeldWork>())
    {
        // The work is shared with the change: the thread may still be leaving it as the test ends.
        ShortcutLibraryFile::open(dataFolder)
            ->changeInBackground(
                [work = m_work](const ShortcutLibraryFile::Snapshot&) {
                    work->hold();
                    return std::optional<QJsonArray>();
                },
                {});
    }
    HeldLibraryWriter(const HeldLibraryWriter&) = delete;
    HeldLibraryWriter& operator=(const HeldLibraryWriter&) = delete;
    ~HeldLibraryWriter() { letGo(); }

    void letGo() { m_work->letGo(); }

private:
    std::shared_ptr<HeldWork> m_work;
};
