#pragma once

#include "Core/Clock.h"
#include "Core/LauncherTagPolicy.h"
#include "Models/RegisteredWebsite.h"
#include "Models/StoreErrors.h"
#include "Platform/DataFile.h"
#include "Services/WebsiteAddressIndex.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

// Where the icons of websites are, as of one moment: the icon folder and the rules, copied, so that a
// worker thread can resolve icons while the store changes.
class WebsiteIconLookup {
public:
    WebsiteIconLookup(QString iconsDirectory, const QList<WebsiteIconRule>& rules);

    // The file of a stored icon by its plain name, when it exists.
    std::optional<QUrl> storedIconURL(const std::optional<QString>& name) const;
    // The website's own icon, else the icon of the longest matching rule (when its file exists).
    std::optional<QUrl> resolvedIconURL(const RegisteredWebsite& website) const;

private:
    struct Rule {
        QString foldedText;
        qsizetype length = 0;
        QString iconFilename;
    };
    std::optional<QUrl> existingIcon(const QString& name) const;

    QString m_iconsDirectory;
    QList<Rule> m_rules;
};

// How the list of one revision came from the list before it: for those who keep something made
// from each site, so that a change to one site costs what that site costs.
struct WebsiteListChange {
    // The list's revision after the change (WebsiteStore::revision()).
    quint64 revision = 0;
    struct Sites {
        QList<RegisteredWebsite> removed; // as they were: replaced (same id) or taken out
        QList<RegisteredWebsite> added;   // in the place of the replaced ones, or new
    };
    // Unset when the list was replaced whole (read, restored, put back after a failed write): every
    // site is to be looked at again.
    std::optional<Sites> sites;
};

// The registered websites, the icon rules and the icon images of both. The only writer of
// "websites.json", "website-icon-rules.json" and the "WebsiteIcons" folder. The list on the main
// thread is the one truth about the sites: every change (an edit, a removal, a bulk import's batch)
// is validated and made to it, published, and the list is written whole as it is at that moment; a
// failed write puts back the list last written and reports the error.
// The list on disk is read on a thread of its own, so that tens of thousands of sites do not hold
// the start: whatever asks for the list (or changes it) before the read is taken in waits for it
// there, so nobody sees or writes over an empty list in its place. Those who can do without the
// sites for a moment ask isLoaded() first and hear websitesLoaded.
class WebsiteStore : public QObject {
    Q_OBJECT

public:
    // `rulesFilePath` and `iconsDirectory` default to "website-icon-rules.json" and "WebsiteIcons"
    // beside the website file.
    explicit WebsiteStore(const QString& filePath, const QString& rulesFilePath = {},
                          const QString& iconsDirectory = {}, Clock clock = systemClock(),
                          QObject* parent = nullptr);
    // A bulk import still under way is finished first: nothing it was given is lost at quit.
    ~WebsiteStore() override;

    const QList<RegisteredWebsite>& websites() const
    {
        awaitList();
        return m_websites;
    }
    // Whether the list read at start is in (a missing file gives the built-in sites at once).
    bool isLoaded() const { return !m_reading; }
    const QList<WebsiteIconRule>& iconRules() const { return m_iconRules; }
    QString iconsDirectory() const { return m_iconsDirectory; }
    QString filePath() const { return m_file.path(); }
    // Why the websites file could not be read, while the built-in sites stand in for it and it
    // waits to be kept aside at the next write; unset otherwise.
    FileProblem unreadableFile() const;
    // Whether the list began, in this run, as the built-in sites standing in for a websites file
    // that could not be read (it stays so after changes to it: the user's own list is the file kept
    // aside). What follows the list (the library's mirrors, the words the sites own) is then not cut
    // down or rewritten to it. Waits for the read like websites().
    bool listStandsIn() const
    {
        awaitList();
        return m_standsIn;
    }
    // Whether sites the list lacks may still be the user's: the list stands in for a websites file
    // that could not be read, or a list of the user's lies beside the file, to be put back by the
    // user: one found unreadable and kept aside ("websites.json.unreadable-…"), or one a restore of
    // the built-in sites replaced (replacedCopyPath), in this run or an earlier one. Whoever keeps
    // something for each site then keeps it for the sites the list lacks too, and lets go only of
    // what belongs to sites removed from the list. Waits for the read like websites().
    bool listMayLackSites() const
    {
        awaitList();
        return m_standsIn || m_listKeptBeside;
    }

    std::optional<WebsiteStoreFailure> upsert(const RegisteredWebsite& website);
    // As upsert and remove, but the file is written on the store's writer thread, so that the caller
    // never waits for the disk however long the list: the change is published at once and only a
    // refusal is returned. Changes made in a quick run become one write. A write that fails puts
    // back the list last written and emits websitesWriteFailed.
    std::optional<WebsiteStoreError> upsertInBackground(const RegisteredWebsite& website);
    void removeInBackground(const QUuid& id);
    // Whether a copy of the list that no one shares is ready for the next edit or removal in the
    // background (made on a thread of its own after each change, it spares the main thread copying
    // tens of thousands of sites for one edit).
    bool hasSpareList() const
    {
        awaitList();
        return spareIsCurrent();
    }
    // Returns once every change made so far is on disk, or its write has failed. Runs at quit and
    // when the store goes.
    void finishWrites();
    // Every tag of the sites, in name order, as LauncherTagPolicy::Catalog gives it for the tag
    // lists `before`, then the sites', then `after`. The sites' tags are counted as the list
    // changes, so that this costs what the few distinct tags cost, not a pass over every site.
    QStringList tagCatalog(const QList<QStringList>& before = {}, const QList<QStringList>& after = {}) const;
    // A website as upsert stores it (name and address trimmed, aliases and tags tidied), or why it
    // cannot be stored.
    static std::variant<RegisteredWebsite, WebsiteStoreError> prepared(const RegisteredWebsite& website);

    // For the bulk import (WebsiteBulkImport): adds `batch` (sites checked as `prepared` checks
    // them) at the end of the list, published at once and written in the background as an edit is.
    // Gives the revision of the list that holds it: the batch is on disk once isOnDisk() says so
    // for that revision, unless a failed write or a restore replaces the list without it first.
    // `listWithBatch`, when given, is the list as it is now with `batch` at its end, made on a
    // worker: it is taken as it is, so that the main thread copies no site for the batch.
    quint64 appendImported(const QList<RegisteredWebsite>& batch,
                           const QList<RegisteredWebsite>& listWithBatch = {});
    // The change that made the list as it is now. A change that does not follow the revision one
    // has seen (revision() went back, or changes were missed) means the whole list is to be read.
    const WebsiteListChange& lastChange() const
    {
        awaitList();
        return m_lastChange;
    }
    // Counts the changes of the list, so that a background write can tell whether it still holds it.
    quint64 revision() const
    {
        awaitList();
        return m_revision;
    }
    // The revision of the newest list known to be on disk (a failed write puts back that list).
    quint64 writtenRevision() const
    {
        awaitList();
        return m_writtenRevision;
    }
    // Whether the list on disk holds the change that made the list of `revision`: a later list
    // holds it only when made from it, not when it replaced the whole list (a restore) since.
    bool isOnDisk(quint64 revision) const
    {
        awaitList();
        return revision <= m_writtenRevision && revision >= m_writtenSince;
    }

    // For tests, to force the order of writes: called on the writer thread before each background
    // write of the websites file, with the revision of the list it is about to write. It may wait;
    // a text it gives fails the write with that reason, as a full disk would. An empty one unsets it.
    using BackgroundWriteHook = std::function<std::optional<QString>(quint64 revision)>;
    void setBackgroundWriteHook(BackgroundWriteHook hook);
    std::optional<FileWriteError> remove(const QUuid& id);
    // Why restoreDefaults changed nothing: the list could not be kept (`keeping`), or the file
    // could not be written.
    // A copy made before a write that then failed is removed again; `copyLeft` names it when it
    // could not be.
    struct RestoreFailure {
        FileWriteError error;
        bool keeping = false;
        QString copyLeft;
    };
    // Replaces the whole list by the built-in sites. Given `keepAs`, the list it replaces is first
    // written there, a new file in the format of the websites file: the list as it is on view, so
    // that a change still waiting to be written (an edit, an import's batch) is in it. A bulk
    // import under way ends (websitesReplaced).
    std::optional<RestoreFailure> restoreDefaults(const QString& keepAs = {});
    // Whether a restore has a list to keep: not when the list is the built-in sites standing in,
    // unchanged, for a file that could not be read, which is kept aside under its unreadable name.
    bool restoreKeepsList() const;
    // Where a restore keeps the list it replaces: "NAME.replaced-YYYYMMDD-HHMMSS" beside the
    // websites file at `path`, with "-2", "-3", ... when that name is taken.
    static QString replacedCopyPath(const QString& path);

    // The file of a stored icon by its plain name, when it exists.
    std::optional<QUrl> storedIconURL(const std::optional<QString>& name) const;
    // The website's own icon, else the icon of the longest matching rule (when its file exists).
    std::optional<QUrl> resolvedIconURL(const RegisteredWebsite& website) const;
    // The icon folder and rules as they are now, for resolving icons elsewhere.
    const WebsiteIconLookup& iconLookup() const { return m_iconLookup; }
    // The registered website an address template belongs to: same host, path prefix, longest
    // address wins.
    std::optional<RegisteredWebsite> registeredWebsite(const QString& urlTemplate) const;

    // Stores image data as a new PNG file in the icon folder and gives its file name.
    std::variant<QString, WebsiteStoreFailure> saveIcon(const QByteArray& pngData, const QString& identifier);

    std::optional<WebsiteIconRule>
    conflictingIconRule(const QString& urlContains,
                        const std::optional<QUuid>& excluding = std::nullopt) const;
    std::optional<WebsiteStoreFailure> upsertIconRule(const WebsiteIconRule& rule,
                                                      bool replacingConflictingRule);
    std::optional<FileWriteError> removeIconRule(const QUuid& id);

    // A name that may be looked up in the icon folder: not empty, not "." or "..", not hidden,
    // without "/" or NUL, so it always names a plain file inside that folder.
    static bool isPlainFileName(const QString& name);

    static constexpr qsizetype kMaximumIconBytes = 5'000'000;
    // From this size on (a few thousand sites) the websites file is read on a thread of its own.
    static constexpr qint64 kBackgroundReadBytes = 1'000'000;
    // For tests: the size from which the file is read on the reading thread, for stores made from
    // now on.
    static void setBackgroundReadBytes(qint64 bytes);
    // For the program's start: a list read on the reading thread by stores made from now on waits
    // until letBackgroundReadStart() (or anyone who needs the list) lets it begin.
    static void setBackgroundReadHeld(bool held);
    // Lets a held read begin; nothing otherwise.
    void letBackgroundReadStart() const;

signals:
    void websitesChanged();
    void iconRulesChanged();
    // A change made in the background could not be written: the list is back as it was last written.
    void websitesWriteFailed(const FileWriteError& error);
    // Every change made in the background so far is on disk.
    void websitesWritten();
    // A newer list is on disk (writtenRevision() tells which), written in the background or at once.
    void writtenRevisionChanged();
    // The whole list was replaced by the built-in sites; the list it replaced is kept as `keptAs`
    // (none when empty).
    void websitesReplaced(const QString& keptAs);
    // The list read at start is in (isLoaded()); not emitted when it was there from the start.
    void websitesLoaded();

private:
    // What the reading thread makes of the file: its sites (none when it could not be read), their
    // tags counted, and the index of their addresses (tens of milliseconds over tens of thousands of
    // sites, which the first look-up would otherwise spend on the main thread).
    struct ReadList {
        std::optional<QList<RegisteredWebsite>> websites;
        LauncherTagPolicy::Tally tags;
        WebsiteAddressIndex addressIndex;
    };
    // Reads the file on the reading thread, unless it is missing (the built-in sites, written).
    void load();
    // Whether the spare copy copies the list as it is (which the caller has waited for).
    bool spareIsCurrent() const { return m_spare && m_spareOf.isSharedWith(m_websites); }
    // Waits for the read, if it is not in yet, and takes it in. Every reader and every change of
    // the list calls it first, itself: nothing below it waits, so that a change never works on the
    // empty list that stands before the read.
    void awaitList() const
    {
        if (m_reading) {
            letBackgroundReadStart();
            const_cast<WebsiteStore*>(this)->takeReadList(false);
        }
    }
    // `told`: the event loop brought the read in, so websitesLoaded goes out at once (else from
    // the event loop, never in the middle of whoever asked).
    void takeReadList(bool told);
    // The file's sites and tags (on whichever thread reads it).
    ReadList readList();
    // Publishes a list read (or the built-in sites, when none) as the list on disk.
    void takeList(ReadList read);
    void loadRules();
    std::optional<FileWriteError> persist();
    // Writes `websites`, the list of `revision` (made from the list of `since` on), under the file
    // lock unless a later list is on disk already (a change made at once overtakes a background
    // write still waiting). A later list that replaced this one whole holds none of its changes:
    // nothing is written then either, and `replaced` says so.
    std::optional<FileWriteError> writeInOrder(const QList<RegisteredWebsite>& websites, quint64 revision,
                                               quint64 since, bool* replaced = nullptr);
    // The list of `revision` (made from the list of `since` on) is on disk.
    void listWritten(const QList<RegisteredWebsite>& websites, quint64 revision, quint64 since);
    // `change`: the sites the change replaced, removed and added; unset when the list was
    // replaced whole (its tags are counted afresh when next asked).
    void publishWebsites(QList<RegisteredWebsite> updated, std::optional<WebsiteListChange::Sites> change);
    // The list to change for an edit or removal of the current one: the spare copy when it is a
    // copy of it, else the list itself (which the change then copies).
    QList<RegisteredWebsite> listToChange();
    // Starts making a spare copy of the current list, unless one is under way.
    void prepareSpareList();
    // Hands the list as it is now to the writer thread.
    void writeInBackground();
    void writePending();
    // Tells the main thread how the background writes that ended went, in their order.
    void deliverEndedWrites();
    // `replaced`: not written, as a list that replaced it whole is on disk.
    void backgroundWriteEnded(const QList<RegisteredWebsite>& written, quint64 revision, quint64 since,
                              bool replaced, const std::optional<FileWriteError>& error);
    std::optional<FileWriteError> persistRules();
    // Publish the new list, write it, and put the previous one back when the write fails.
    // `replacing`: the new list is not made from the current one but takes its place whole.
    std::optional<FileWriteError> commitWebsites(QList<RegisteredWebsite> updated,
                                                 std::optional<WebsiteListChange::Sites> change,
                                                 bool replacing = false);
    // Whether m_tags counts the list as it is now.
    bool tagsCountList() const;
    // Counts the list's tags afresh unless m_tags counts it.
    void countTags() const;
    // The list changed by `change`; `counted`: m_tags counted the list before.
    void countTagChange(bool counted, const std::optional<WebsiteListChange::Sites>& change);
    // Records the change that made the list of the current revision.
    void noteChange(std::optional<WebsiteListChange::Sites> change);
    std::optional<FileWriteError> commitRules(QList<WebsiteIconRule> updated);
    // The file's bytes for `websites`, as QuorlinJson writes the document, each site's text taken
    // from the last write when the site is unchanged: encoding tens of thousands of sites afresh
    // for every edit would hold the window for half a second.
    QByteArray encodedWebsites(const QList<RegisteredWebsite>& websites);

    DataFile m_file;
    DataFile m_rulesFile;
    QString m_iconsDirectory;
    Clock m_clock;
    QList<RegisteredWebsite> m_websites;
    bool m_standsIn = false;
    // A list of the user's lies beside the file: one found unreadable in an earlier run and kept
    // aside, or one a restore replaced.
    bool m_listKeptBeside = false;
    // The read of the file under way; unset once taken in.
    std::optional<QFuture<ReadList>> m_reading;
    // Set while a read made at start waits to begin.
    struct ReadGate;
    std::shared_ptr<ReadGate> m_readGate;
    QThreadPool m_reader;
    QList<WebsiteIconRule> m_iconRules;
    // The rules folded once for every look-up, made again when they change.
    WebsiteIconLookup m_iconLookup{QString(), {}};
    quint64 m_revision = 0;
    WebsiteListChange m_lastChange;
    // The revision that last replaced the list whole (a restore, a failed write's put-back): only
    // the changes of this revision on count as held by the list.
    quint64 m_since = 0;
    // The list last known to be on disk, and its revisions: what a failed background write puts back.
    QList<RegisteredWebsite> m_written;
    quint64 m_writtenRevision = 0;
    quint64 m_writtenSince = 0;
    // One writer of the websites file at a time: the main thread (a change made at once) or the
    // writer thread. Guards m_fileOrder and m_fileSince, the revisions of the list on disk.
    std::mutex m_fileLock;
    quint64 m_fileOrder = 0;
    quint64 m_fileSince = 0;
    std::mutex m_writeHookLock;
    BackgroundWriteHook m_writeHook;
    struct PendingWrite {
        QList<RegisteredWebsite> websites;
        quint64 revision = 0;
        quint64 since = 0;
    };
    // The newest list waiting for the writer thread; older ones waiting are replaced by it.
    std::mutex m_pendingLock;
    std::optional<PendingWrite> m_pending;
    // Background writes that ended, waiting to be told on the main thread.
    struct EndedWrite {
        QList<RegisteredWebsite> websites;
        quint64 revision = 0;
        quint64 since = 0;
        std::optional<FileWriteError> error;
        // Not written: a list that replaced it whole is on disk.
        bool replaced = false;
    };
    std::mutex m_endedLock;
    QList<EndedWrite> m_ended;
    // One thread: background writes run one at a time, in the order they were asked for.
    QThreadPool m_writer;
    // The spare copy and the list it copies; only on the main thread.
    std::optional<QList<RegisteredWebsite>> m_spare;
    QList<RegisteredWebsite> m_spareOf;
    bool m_makingSpare = false;
    QThreadPool m_spareMaker;
    struct EncodedWebsite {
        RegisteredWebsite website;
        QByteArray text;
    };
    // Guards m_encoded, which the main thread and the writer thread use.
    std::mutex m_encodedLock;
    QHash<QUuid, EncodedWebsite> m_encoded;
    // The sites' tags, and the list they were counted for: its revision, elements and length.
    mutable LauncherTagPolicy::Tally m_tags;
    mutable quint64 m_tagsRevision = 0;
    mutable const RegisteredWebsite* m_tagsElements = nullptr;
    mutable qsizetype m_tagsLength = -1;
    // The sites by their addresses' hosts, for registeredWebsite: built when first asked, then
    // kept with every change of the list (noteChange), built again after the list was replaced
    // whole.
    mutable WebsiteAddressIndex m_addressIndex;
};
