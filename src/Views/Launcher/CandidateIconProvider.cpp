#include "Views/Launcher/CandidateIconProvider.h"

#include "Platform/ApplicationLocation.h"
#include "Platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

const QStringList& imageExtensions()
{
    static const QStringList extensions{
        QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic"),
        QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("webp")};
    return extensions;
}

const QString pixmapsFolder = QStringLiteral("/usr/share/pixmaps");

// An icon that draws nothing at the sizes rows use (a theme entry whose files cannot be read,
// an SVG without the SVG reader) would leave an empty or black square: it counts as none.
bool drawsSomething(const QIcon& icon)
{
    if (icon.isNull()) {
        return false;
    }
    const QPixmap pixmap = icon.pixmap(QSize(32, 32));
    return !pixmap.isNull() && pixmap.width() > 0;
}

// Pictures shown in rows are small; anything larger than this is not read at all, and only a
// plain file is opened, so a FIFO named like a picture never holds up the panel.
constexpr qint64 kMaximumCandidateImageBytes = 16 * 1024 * 1024;

// Rows draw pictures at most 34 pixels square, at up to three device pixels a pixel: a photo kept
// at full size would be scaled down again on every paint and hold megabytes.
constexpr int kRowPictureSide = 128;

QIcon readImage(const QString& path)
{
    const QImage image = CandidateIconProvider::readPicture(path, kRowPictureSide);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

QImage CandidateIconProvider::readPicture(const QString& path, int maximumSide)
{
    RegularFile::Result file = RegularFile::read(path, kMaximumCandidateImageBytes);
    if (!file.ok()) {
        return {};
    }
    QBuffer buffer(&file.bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(64);
    if (maximumSide > 0) {
        // Formats that can (JPEG) decode straight at the smaller size, far faster than whole.
        const QSize stored = reader.size();
        if (stored.isValid() && (stored.width() > maximumSide || stored.height() > maximumSide)) {
            reader.setScaledSize(
                stored.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
        }
    }
    return reader.read();
}

CandidateIconProvider::CandidateIconProvider(DesktopEntryIconName desktopEntryIconName)
    : m_desktopEntryIconName(std::move(desktopEntryIconName))
{}

void CandidateIconProvider::installThemeFallbacks()
{
    // Without a desktop environment Qt may look for themes nowhere but in its resources and name
    // no theme at all, so that every named icon is missing: the XDG icon folders are added.
    QStringList searchPaths = QIcon::themeSearchPaths();
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + QStringLiteral("/icons");
    }
    folders << QStringLiteral("/usr/share/icons");
    for (const QString& folder : folders) {
        if (!searchPaths.contains(folder) && QFileInfo(folder).isDir()) {
            searchPaths << folder;
        }
    }
    QIcon::setThemeSearchPaths(searchPaths);
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    // hicolor inherits nothing; the fallback theme is searched after it.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    }
    QStringList paths = QIcon::fallbackSearchPaths();
    if (!paths.contains(pixmapsFolder)) {
        paths << pixmapsFolder;
        QIcon::setFallbackSearchPaths(paths);
    }
}

QIcon CandidateIconProvider::themedIcon(const QString& name)
{
    if (name.isEmpty()) {
        return {};
    }
    // The user's theme; through the fallbacks installed at start hicolor and Adwaita follow.
    if (QIcon::hasThemeIcon(name)) {
        if (QIcon icon = QIcon::fromTheme(name); drawsSomething(icon)) {
            return icon;
        }
    }
    for (const QString& extension :
         {QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")}) {
        const QString path = pixmapsFolder + QLatin1Char('/') + name + extension;
        if (QFileInfo(path).isFile()) {
            const QIcon icon(path);
            if (drawsSomething(icon)) {
                return icon;
            }
        }
    }
    return {};
}

QIcon CandidateIconProvider::icon(const SearchCandidate& candidate)
{
    return candidate.iconURL ? icon(*candidate.iconURL) : QIcon();
}

QIcon CandidateIconProvider::icon(const QUrl& location)
{
    const QString key = location.toString();
    // One stat per row drawn, a few microseconds: decoding a photo again takes milliseconds.
    const FileStamp stamp = stampOf(location);
    if (const auto it = m_cache.constFind(key); it != m_cache.constEnd() && it->stamp == stamp) {
        return it->icon;
    }
    ++m_lookUps;
    Kept found{stamp, lookUp(location)};
    m_cache.insert(key, found);
    return found.icon;
}

CandidateIconProvider::FileStamp CandidateIconProvider::stampOf(const QUrl& location)
{
    const QString path = location.isLocalFile() ? location.toLocalFile() : location.path();
    FileStamp stamp;
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changed = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

QIcon CandidateIconProvider::lookUp(const QUrl& location) const
{
    const QString path = location.isLocalFile() ? location.toLocalFile() : location.path();
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    if (imageExtensions().contains(info.suffix().toLower()) && info.isFile()) {
        if (QIcon image = readImage(path); !image.isNull()) {
            return image;
        }
    }
    if (ApplicationLocation::hasApplicationExtension(path)) {
        const QString name = m_desktopEntryIconName ? m_desktopEntryIconName(path) : QString();
        QIcon icon;
        if (QFileInfo(name).isAbsolute()) {
            if (QFileInfo(name).isFile()) {
                icon = QIcon(name);
            }
        } else {
            icon = themedIcon(name);
        }
        // Then the themes' generic application picture; without one the row draws its symbol.
        return drawsSomething(icon) ? icon : themedIcon(QStringLiteral("application-x-executable"));
    }
    if (!info.exists()) {
        return {};
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (QIcon icon = themedIcon(name); !icon.isNull()) {
            return icon;
        }
    }
    return {};
}
