#include "Views/Launcher/CandidateRow.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Shared/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

namespace A = CandidateActions;

SearchCandidate candidate(CandidateKind kind, CandidateAction action,
                          const QString& title = QStringLiteral("名前"))
{
    SearchCandidate c;
    c.id = QStringLiteral("x");
    c.title = title;
    c.kind = kind;
    c.action = std::move(action);
    return c;
}

TEST(CandidateRowTest, BadgesAndTintsFollowTheKindOrTheFilesExtension)
{
    struct Case {
        const char* name;
        SearchCandidate candidate;
        QString badge;
        std::optional<CandidateTint> tint;
    };
    const Case cases[] = {
        {"pdf", candidate(CandidateKind::file, A::OpenFile{QUrl::fromLocalFile("/d/Report.PDF")}), "PDF",
         CandidateTint::red},
        {"zip", candidate(CandidateKind::file, A::OpenFile{QUrl::fromLocalFile("/d/archive.zip")}), "ZIP",
         std::nullopt},
        {"noExtension", candidate(CandidateKind::file, A::OpenFile{QUrl::fromLocalFile("/d/README")}), "File",
         std::nullopt},
        {"longExtension", candidate(CandidateKind::file, A::OpenFile{QUrl::fromLocalFile("/d/a.toolong")}),
         "File", std::nullopt},
        {"folder", candidate(CandidateKind::folder, A::Reveal{QUrl::fromLocalFile("/d/写真")}), "Folder",
         CandidateTint::sky},
        {"aiSearch", candidate(CandidateKind::webSearch, A::AISearch{"q"}), "AI", std::nullopt},
        {"webSearch", candidate(CandidateKind::webSearch, A::OpenWeb{QUrl("https://example.com/?q=x")}),
         "Web", CandidateTint::blue},
        {"application", candidate(CandidateKind::application, A::None{}), "App", CandidateTint::orange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CandidateRow::badgeText(c.candidate, AppLanguage::japanese), c.badge) << c.name;
        EXPECT_EQ(CandidateRow::tintRole(c.candidate), c.tint) << c.name;
    }
    const SearchCandidate note = candidate(CandidateKind::note, A::None{});
    EXPECT_EQ(CandidateRow::badgeText(note, AppLanguage::japanese), QStringLiteral("Appleメモ"));
    EXPECT_EQ(CandidateRow::badgeText(note, AppLanguage::english), QStringLiteral("Apple Notes"));
}

TEST(CandidateRowTest, TextsKeepToTheirLineCountsAndTheRowGrowsWithThem)
{
    const int width = 600;
    const QString shortTitle = QStringLiteral("<b>太字</b> & 名前");
    const CandidateRow::TextLayout plain = CandidateRow::layOut(
        shortTitle, CandidateRow::tagsText({"a", "b", "c", "d", "e"}), QString(), false, width);
    EXPECT_EQ(plain.titleLines, QStringList{shortTitle}) << "shown as written, never as rich text";
    EXPECT_EQ(plain.tags, QStringLiteral("#a #b #c"));
    EXPECT_GT(plain.tagsLeft, 0);
    EXPECT_TRUE(plain.subtitleLines.isEmpty()) << "an empty subtitle has no line";
    EXPECT_EQ(plain.height, 50) << "a normal row is the icon and its insets high";
    EXPECT_EQ(CandidateRow::layOut(shortTitle, {}, {}, true, width).height, 40) << "compact";
    EXPECT_EQ(CandidateRow::layOut(shortTitle, {}, QStringLiteral(" "), true, width).subtitleLines.size(), 1)
        << "a blank subtitle is still shown";

    // A pasted paragraph: two lines each, the second cut with an ellipsis, and a taller row.
    const QString longText = QString(300, QChar(u'長')) + QStringLiteral(" words and more words");
    const CandidateRow::TextLayout full =
        CandidateRow::layOut(longText, QStringLiteral("#tag"), longText, false, width);
    EXPECT_EQ(full.titleLines.size(), CandidateRow::maximumTitleLines);
    EXPECT_EQ(full.subtitleLines.size(), CandidateRow::maximumSubtitleLines);
    EXPECT_TRUE(full.titleLines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(full.subtitleLines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(full.tags.isEmpty()) << "the tags give way to a title that fills the line";
    EXPECT_GT(full.height, plain.height);
    EXPECT_LT(full.height, 2 * plain.height) << "four lines at most, not three hundred characters' worth";

    // Lines breaks in a title count as lines.
    EXPECT_EQ(CandidateRow::layOut("一\n二\n三", {}, {}, false, width).titleLines,
              (QStringList{"一", "二 三"}));
}

// A query of megabytes (a paste into the launcher) in a web search row: the lines are laid out from
// what can show, each fits the row, and nothing of the text is drawn over the badge.
TEST(CandidateRowTest, AHugeTitleIsCutToItsLinesAndNeverDrawnOverTheBadge)
{
    const int width = 600;
    QString huge;
    while (huge.size() < 5'000'000) {
        huge += QStringLiteral("pasted words 貼り付け ");
    }
    const CandidateRow::TextLayout layout = CandidateRow::layOut(huge, {}, huge, false, width);
    ASSERT_EQ(layout.titleLines.size(), CandidateRow::maximumTitleLines);
    EXPECT_TRUE(layout.titleLines.last().endsWith(QStringLiteral("…")));
    const QFontMetrics metrics(LauncherLayout::systemFont(15, QFont::Medium));
    for (const QString& line : layout.titleLines) {
        EXPECT_LT(metrics.horizontalAdvance(line), width - CandidateRow::badgeWidth);
    }

    SearchCandidate candidate;
    candidate.kind = CandidateKind::webSearch;
    // The badge's column of a row as tall as the huge one's, drawn with either title.
    const auto badgeArea = [&](const QString& title) {
        CandidateRow::Content content =
            CandidateRow::content(candidate, QIcon(), false, false, AppLanguage::japanese);
        content.title = title;
        const CandidateRow::TextLayout text = CandidateRow::layOut(title, {}, {}, false, width);
        QImage image(width, layout.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        CandidateRow::paint(painter, image.rect(), content, text, ColorScheme::light);
        painter.end();
        return image.copy(width - CandidateRow::badgeWidth - 12, 0, CandidateRow::badgeWidth + 12,
                          layout.height);
    };
    EXPECT_EQ(badgeArea(huge), badgeArea(QStringLiteral("short")));

    // Pictures of the row, in both languages of its badge.
    const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        CandidateRow::Content content = CandidateRow::content(candidate, QIcon(), true, false, language);
        content.title = huge;
        content.subtitle = huge;
        const CandidateRow::TextLayout text = CandidateRow::layOut(huge, {}, huge, false, width);
        QImage image(width, text.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        CandidateRow::paint(painter, image.rect(), content, text, ColorScheme::light);
        painter.end();
        image.save(folder + (language == AppLanguage::english ? "/launcher-row-huge-query-en.png"
                                                              : "/launcher-row-huge-query-ja.png"));
    }
}

TEST(CandidateIconProviderTest, PicturesDesktopIconsAndFallbacksAreReadOncePerLocation)
{
    CandidateIconProvider::installThemeFallbacks();
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.PNG"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo, "PNG"));
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    QHash<QString, QString> iconNames{
        {"/apps/absolute.desktop", photo},
        {"/apps/python.desktop", "python3"}, // only in /usr/share/pixmaps here
        {"/apps/nowhere.desktop", "no-such-icon-anywhere"},
        {"/apps/none.desktop", ""},
    };
    int lookups = 0;
    CandidateIconProvider icons([&](const QString& path) {
        ++lookups;
        return iconNames.value(path);
    });
    EXPECT_FALSE(icons.icon(QUrl::fromLocalFile(photo)).isNull()) << "the extension test ignores case";
    EXPECT_EQ(icons.icon(QUrl::fromLocalFile(broken)).isNull(),
              CandidateIconProvider::themedIcon("image-jpeg").isNull() &&
                  CandidateIconProvider::themedIcon("image-x-generic").isNull())
        << "a picture that cannot be read shows its type's picture";
    EXPECT_FALSE(icons.icon(QUrl::fromLocalFile("/apps/absolute.desktop")).isNull());
    if (QFileInfo::exists("/usr/share/pixmaps/python3.xpm")) {
        EXPECT_FALSE(icons.icon(QUrl::fromLocalFile("/apps/python.desktop")).isNull());
    }
    // An entry whose icon is nowhere shows the themes' generic application picture (Adwaita's here,
    // with no theme of the desktop's set), never an empty square.
    const QIcon generic = CandidateIconProvider::themedIcon("application-x-executable");
    if (QFileInfo::exists("/usr/share/icons/Adwaita/48x48/mimetypes/application-x-executable.png")) {
        EXPECT_FALSE(generic.isNull());
    }
    EXPECT_EQ(icons.icon(QUrl::fromLocalFile("/apps/nowhere.desktop")).isNull(), generic.isNull());
    EXPECT_EQ(icons.icon(QUrl::fromLocalFile("/apps/none.desktop")).isNull(), generic.isNull());
    const int afterFirstRound = lookups;
    icons.icon(QUrl::fromLocalFile("/apps/nowhere.desktop"));
    icons.icon(QUrl::fromLocalFile("/apps/python.desktop"));
    EXPECT_EQ(lookups, afterFirstRound) << "entries are read once per location, not per paint";
}

} // namespace

namespace {

TEST(SymbolIconsTest, TintedSymbolsAreDrawnInTheCallersColour)
{
    // Theme icons keep their own colours; a light symbol on the dark card must not turn dark.
    const QImage image =
        SymbolIcons::tinted(QStringLiteral("magnifyingglass"), Qt::red).pixmap(24, 24).toImage();
    bool sawRed = false;
    bool sawOther = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200) {
                (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60 ? sawRed : sawOther) = true;
            }
        }
    }
    EXPECT_TRUE(sawRed);
    EXPECT_FALSE(sawOther);
}

} // namespace
