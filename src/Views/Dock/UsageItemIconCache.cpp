#include "Views/Dock/UsageItemIconCache.h"

#include "Platform/ApplicationLocation.h"
#include "Platform/RegularFile.h"
#include "Views/Launcher/CandidateIconProvider.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// Icons are small; a larger file is not read at all.
constexpr qint64 kMaximumImageBytes = 16 * 1024 * 1024;
constexpr int kSvgSide = 256;

QIcon readImageFile(const QString& path)
{
    RegularFile::Result file = RegularFile::read(path, kMaximumImageBytes);
    if (!file.ok()) {
        return {};
    }
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file.bytes);
        if (!renderer.isValid()) {
            return {};
        }
        QImage image(kSvgSide, kSvgSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return QIcon(QPixmap::fromImage(image));
    }
    QBuffer buffer(&file.bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(64);
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The local path of an image item's address; empty for anything that is not a local file, which
// is never fetched.
QString localImagePath(const QString& address)
{
    if (address.startsWith(QLatin1Char('/'))) {
        return address;
    }
    const QUrl url(address);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

UsageItemIconCache& UsageItemIconCache::shared()
{
    // Made once, thread-safely, on first use; lives as long as the program.
    static UsageItemIconCache cache;
    return cache;
}

UsageItemIconCache::UsageItemIconCache(FileIcon fileIcon, int countLimit) : m_fileIcon(std::move(fileIcon))
{
    m_cache.setMaxCost(countLimit);
}

QString UsageItemIconCache::key(const UsageItemIcon& icon)
{
    switch (icon.kind) {
    case UsageItemIcon::Kind::file:
        return QStringLiteral("file:") + icon.value;
    case UsageItemIcon::Kind::image: {
        const QUrl url(icon.value);
        return QStringLiteral("image:") + (icon.value.startsWith(QLatin1Char('/')) ? icon.value : url.path());
    }
    case UsageItemIcon::Kind::symbol:
        break;
    }
    return {};
}

QIcon UsageItemIconCache::image(const UsageItemIcon& icon)
{
    if (icon.kind == UsageItemIcon::Kind::symbol) {
        return {};
    }
    const QString cacheKey = key(icon);
    if (const QIcon* kept = m_cache.object(cacheKey)) {
        return *kept;
    }
    if (icon.kind == UsageItemIcon::Kind::file) {
        // The target of a link, kept under the link's own path.
        const QString resolved = QFileInfo(icon.value).canonicalFilePath();
        const QString path = resolved.isEmpty() ? icon.value : resolved;
        const QIcon found = m_fileIcon ? m_fileIcon(path) : desktopFileIcon(path);
        m_cache.insert(cacheKey, new QIcon(found), 1);
        return found;
    }
    const QString path = localImagePath(icon.value);
    const QIcon found = path.isEmpty() ? QIcon() : readImageFile(path);
    if (!found.isNull()) {
        m_cache.insert(cacheKey, new QIcon(found), 1);
    }
    return found;
}

QIcon UsageItemIconCache::desktopFileIcon(const QString& resolvedPath) const
{
    const QFileInfo info(resolvedPath);
    if (ApplicationLocation::hasApplicationExtension(resolvedPath)) {
        const QString name = m_desktopEntryIconName ? m_desktopEntryIconName(resolvedPath) : QString();
        QIcon icon =
            QFileInfo(name).isAbsolute() ? readImageFile(name) : CandidateIconProvider::themedIcon(name);
        return icon.isNull() ? CandidateIconProvider::themedIcon(QStringLiteral("application-x-executable"))
                             : icon;
    }
    // The type's icon, by content when the file is there and by name when it is not.
    const QMimeDatabase types;
    // Only a plain file or a folder is looked into; a FIFO or a device is named by its path alone.
    const QMimeType type = info.isFile() || info.isDir()
                               ? types.mimeTypeForFile(info)
                               : types.mimeTypeForFile(resolvedPath, QMimeDatabase::MatchExtension);
    for (const QString& name : {type.iconName(), type.genericIconName(), QStringLiteral("text-x-generic")}) {
        if (QIcon icon = CandidateIconProvider::themedIcon(name); !icon.isNull()) {
            return icon;
        }
    }
    return {};
}
