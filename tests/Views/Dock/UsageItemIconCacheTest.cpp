#include "Views/Dock/UsageItemIconCache.h"

#include "Support/TemporaryHome.h"
#include "Views/Dock/UsageItemIconView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>

namespace {

class UsageItemIconCacheTest : public TemporaryHomeTest {
protected:
    // A picture for any path, counting the asks.
    UsageItemIconCache cacheCounting(int limit = UsageItemIconCache::kCountLimit)
    {
        return UsageItemIconCache(
            [this](const QString& resolved) {
                m_asked << resolved;
                QPixmap pixmap(8, 8);
                pixmap.fill(Qt::red);
                return QIcon(pixmap);
            },
            limit);
    }

    QString writeImage(const QString& name, QSize size, QColor color) const
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_home.home() + "/" + name;
        image.save(path, "PNG");
        return path;
    }

    QStringList m_asked;
};

TEST_F(UsageItemIconCacheTest, KeysAndWhatIsKept)
{
    EXPECT_EQ(UsageItemIconCache::key(UsageItemIcon::file("/opt/a.desktop")), "file:/opt/a.desktop");
    EXPECT_EQ(UsageItemIconCache::key(UsageItemIcon::image("file:///icons/a.png?v=2")), "image:/icons/a.png");
    EXPECT_EQ(UsageItemIconCache::key(UsageItemIcon::symbol("globe")), "");

    UsageItemIconCache cache = cacheCounting();
    EXPECT_TRUE(cache.image(UsageItemIcon::symbol("globe")).isNull());
    EXPECT_TRUE(m_asked.isEmpty());

    // A link draws its target's picture, kept under the link's own path: asked once.
    const QString target = m_home.writeFile("apps/real.desktop", "[Desktop Entry]\n");
    const QString link = m_home.home() + "/link.desktop";
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(cache.image(UsageItemIcon::file(link)).isNull());
    EXPECT_FALSE(cache.image(UsageItemIcon::file(link)).isNull());
    EXPECT_EQ(m_asked, QStringList{QFileInfo(target).canonicalFilePath()});

    // Beyond the count limit the oldest entry goes and is asked for again.
    UsageItemIconCache small = cacheCounting(2);
    m_asked.clear();
    for (const char* path : {"/x/1", "/x/2", "/x/3", "/x/1"}) {
        small.image(UsageItemIcon::file(path));
    }
    EXPECT_EQ(m_asked, (QStringList{"/x/1", "/x/2", "/x/3", "/x/1"}));
}

TEST_F(UsageItemIconCacheTest, ImagesAreReadOnlyFromLocalFilesAndAFailedReadIsTriedAgain)
{
    UsageItemIconCache cache = cacheCounting();
    const QString path = m_home.home() + "/site.png";
    const UsageItemIcon icon = UsageItemIcon::image(QUrl::fromLocalFile(path).toString());
    EXPECT_TRUE(cache.image(icon).isNull());
    writeImage("site.png", {16, 16}, Qt::blue);
    EXPECT_FALSE(cache.image(icon).isNull());
    // The same path under another address shares the entry, even once the file is gone.
    QFile::remove(path);
    EXPECT_FALSE(cache.image(UsageItemIcon::image(QUrl::fromLocalFile(path).toString() + "#again")).isNull());

    EXPECT_TRUE(cache.image(UsageItemIcon::image("https://example.com/favicon.png")).isNull());
    m_home.writeFile("broken.png", "not an image");
    EXPECT_TRUE(cache.image(UsageItemIcon::image(m_home.home() + "/broken.png")).isNull());
}

TEST_F(UsageItemIconCacheTest, DrawingFitsFillsOrPlatesByKind)
{
    UsageItemIconCache cache([&](const QString&) {
        return QIcon(QPixmap::fromImage(QImage(writeImage("tall.png", {10, 30}, Qt::green))));
    });
    const QString wide = writeImage("wide.png", {30, 10}, Qt::blue);
    const auto draw = [&](const UsageItemIcon& icon, ColorScheme scheme, QColor fill) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        UsageItemIconView::paint(painter, QRectF(0, 0, 100, 100), icon, {scheme, Qt::white, fill}, cache);
        painter.end();
        return image;
    };
    // An application's picture is fitted whole: a tall one leaves the sides empty.
    const QImage file = draw(UsageItemIcon::file("/apps/tall.desktop"), ColorScheme::light, {});
    EXPECT_EQ(qAlpha(file.pixel(20, 50)), 0);
    EXPECT_EQ(file.pixel(50, 50), QColor(Qt::green).rgb());
    // A website's picture fills a rounded square of 86 and is cut at its edges.
    const QImage site = draw(UsageItemIcon::image(wide), ColorScheme::light, {});
    EXPECT_EQ(site.pixel(10, 50), QColor(Qt::blue).rgb());
    EXPECT_EQ(qAlpha(site.pixel(5, 50)), 0);
    EXPECT_EQ(qAlpha(site.pixel(9, 9)), 0); // the rounded corner
    // A symbol sits on a plate of 86: the given fill, or the appearance's faint one.
    const QImage plate = draw(UsageItemIcon::symbol("globe"), ColorScheme::light, Qt::red);
    EXPECT_EQ(plate.pixel(50, 9), QColor(Qt::red).rgb());
    EXPECT_EQ(qAlpha(plate.pixel(50, 5)), 0);
    const QImage light = draw(UsageItemIcon::symbol("globe"), ColorScheme::light, {});
    const QImage dark = draw(UsageItemIcon::symbol("globe"), ColorScheme::dark, {});
    EXPECT_NEAR(qAlpha(light.pixel(50, 9)), 0.045 * 255, 1);
    EXPECT_NEAR(qAlpha(dark.pixel(50, 9)), 0.075 * 255, 1);
    // A picture that cannot be read falls back to the globe plate.
    const QImage missing =
        draw(UsageItemIcon::image(m_home.home() + "/none.png"), ColorScheme::light, Qt::red);
    EXPECT_EQ(missing.pixel(50, 9), QColor(Qt::red).rgb());
}

// An application whose icon no installed theme has (newer themes keep even the generic one only in
// a legacy package) gets the generic application glyph, not the empty square of the "app" symbol.
TEST_F(UsageItemIconCacheTest, AnApplicationWithoutAPictureDrawsTheGenericApplication)
{
    UsageItemIconCache noPictures([](const QString&) { return QIcon(); });
    const auto draw = [&](const UsageItemIcon& icon) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        UsageItemIconView::paint(painter, QRectF(0, 0, 48, 48), icon, {ColorScheme::light, Qt::black, {}},
                                 noPictures);
        painter.end();
        return image;
    };
    const QImage missing = draw(UsageItemIcon::file("/apps/no-icon.desktop"));
    EXPECT_EQ(missing, draw(UsageItemIcon::symbol("app.generic")));
    EXPECT_NE(missing, draw(UsageItemIcon::symbol("app")));
}

} // namespace
