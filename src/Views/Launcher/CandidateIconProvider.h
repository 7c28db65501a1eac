#pragma once

#include "Models/SearchCandidate.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

// The pictures of the launcher's rows: a picture file is read as an image, a desktop entry through
// its icon name, any other file through its type's icon, a photo at the size rows draw it. A row
// shows its file as it is now: what was found for a location is kept only while the file there
// is the same file with the same size and times (a photo decoded again on every paint would stall
// typing), so a file changed in place shows its new picture the next time its row is drawn. The
// desktop-entry lookup is handed in by the application, which owns the readers of entries.
class CandidateIconProvider {
public:
    // The "Icon" value of a desktop entry (a theme name or an absolute path); empty without one.
    using DesktopEntryIconName = std::function<QString(const QString& entryPath)>;

    explicit CandidateIconProvider(DesktopEntryIconName desktopEntryIconName = {});

    // The picture for the candidate's icon location; null without a location or when nothing
    // there can be shown (the row then draws the kind's symbol, never an empty square).
    QIcon icon(const SearchCandidate& candidate);
    QIcon icon(const QUrl& location);
    void clear() { m_cache.clear(); }
    // How many times a location was looked up rather than taken from what was kept.
    qsizetype lookUps() const { return m_lookUps; }

    // A picture file read as an image: only a plain file of a size rows can use; null otherwise.
    // With `maximumSide`, a larger picture is decoded at a size that fits that square.
    static QImage readPicture(const QString& path, int maximumSide = 0);
    // Looks a theme name up in the user's theme, then in hicolor and Adwaita, then as a file in
    // /usr/share/pixmaps; null when none has it.
    static QIcon themedIcon(const QString& name);
    // Where the icon themes are searched when the desktop names none of its own; set once at start.
    static void installThemeFallbacks();

private:
    QIcon lookUp(const QUrl& location) const;

    // What a location's file looks like: a file written in place, replaced or removed changes it.
    struct FileStamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds since the epoch
        qint64 changed = 0;  // the last change of the file's metadata, likewise
        bool operator==(const FileStamp&) const = default;
    };
    struct Kept {
        FileStamp stamp;
        QIcon icon;
    };
    static FileStamp stampOf(const QUrl& location);

    DesktopEntryIconName m_desktopEntryIconName;
    QHash<QString, Kept> m_cache;
    qsizetype m_lookUps = 0;
};
