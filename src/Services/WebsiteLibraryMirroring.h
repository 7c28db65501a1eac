#pragma once

#include "Core/Clock.h"
#include "Core/OwnedThreadPool.h"
#include "Services/ShortcutLibraryMirror.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class ShortcutLibraryFile;
class WebsiteStore;

// Keeps the shortcut library's mirror of the registered websites (ShortcutLibraryMirror) up to date
// from a worker thread of its own: reading, mirroring and writing the library grows with the sites,
// and tens of thousands of them would hold the window for seconds (nor may it hold up Qt's shared
// pool, which painting waits for). The library is written through its one owner
// (ShortcutLibraryFile), in turn with its other writers. The main thread only takes the list as it
// is (shared, not copied) and the icon rules. One mirroring runs at a time; requests made meanwhile
// are answered by one more once it ends, with the list as it is then. A request still waiting when
// this goes is mirrored at once, so the library never misses the last change. The library's owner is
// held only while a mirroring runs: with tens of thousands of mirrors its contents take tens of
// megabytes, which go with the last page that shows them rather than staying for the program's life.
// Nothing is mirrored while the list is the built-in sites standing in for a websites file that
// could not be read (WebsiteStore::listStandsIn). A list made from such a stand-in, or the built-in
// sites restored over a list kept beside the file, may lack the user's own sites
// (WebsiteStore::listMayLackSites): their mirrors, and the shortcuts recorded there, stay until the
// user puts the kept file back; only the mirrors of sites removed from the list go.
class WebsiteLibraryMirroring : public QObject {
    Q_OBJECT

public:
    WebsiteLibraryMirroring(WebsiteStore& store, QString dataFolder, Clock clock = systemClock(),
                            QObject* parent = nullptr);
    ~WebsiteLibraryMirroring() override;

    void request();
    bool isIdle() const { return !m_running.isRunning() && !m_waiting; }

signals:
    // Every request so far is mirrored.
    void idle();

private:
    void start();
    void runFinished();
    // Notes the sites the last change of the list took out (and those it brought back).
    void noteRemovals();
    ShortcutLibraryMirror::RemovedSites removable() const;

    QPointer<WebsiteStore> m_store;
    QString m_dataFolder;
    Clock m_clock;
    OwnedThreadPool m_worker{1};
    QFutureWatcher<void> m_running;
    bool m_waiting = false;
    // The sites removed from the list in this run, one by one (an edit or a deletion, not a list
    // replaced whole).
    QSet<QUuid> m_removed;
};
