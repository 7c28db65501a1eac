#pragma once

#include "Models/UsageItemInfo.h"

#include <QCache>
#include <QIcon>
#include <QString>

#include <functional>

// The pictures behind usage items, kept so that lists redrawing often (the launcher's dock bar,
// the dashboard's rows, the dock page, the share card) do not read files again on every paint.
// Only local files are ever read: a website's saved icon file, a desktop entry's theme icon, a
// file's type icon. Symbols are drawn by the view and never kept here.
class UsageItemIconCache {
public:
    // The "Icon" value of a desktop entry (a theme name or an absolute path); empty without one.
    using DesktopEntryIconName = std::function<QString(const QString& entryPath)>;
    // The picture the desktop shows for a path whose links are already resolved; null for none.
    using FileIcon = std::function<QIcon(const QString& resolvedPath)>;

    static constexpr int kCountLimit = 200;

    // The program's one cache, made on first use. The application hands it the desktop entries'
    // icon names once at start.
    static UsageItemIconCache& shared();

    explicit UsageItemIconCache(FileIcon fileIcon = {}, int countLimit = kCountLimit);

    // "file:" + the path as the item holds it, "image:" + the path of the address; empty for a
    // symbol.
    static QString key(const UsageItemIcon& icon);

    // The picture of a file or an image item; null for a symbol, and for an image that cannot be
    // read (not kept, so that the next paint tries again). A file's answer is kept even when null.
    QIcon image(const UsageItemIcon& icon);

    void setDesktopEntryIconName(DesktopEntryIconName name) { m_desktopEntryIconName = std::move(name); }

    // The default FileIcon: a desktop entry's theme icon, else the icon of the file's type.
    QIcon desktopFileIcon(const QString& resolvedPath) const;

private:
    FileIcon m_fileIcon;
    DesktopEntryIconName m_desktopEntryIconName;
    QCache<QString, QIcon> m_cache;
};
