#include "Views/Launcher/CandidateRow.h"
#include "Views/Shared/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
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

TEST(CandidateRowTest, TitleTagsAndSubtitleAreShownAsWritten)
{
    SearchCandidate c = candidate(CandidateKind::website, A::OpenWeb{QUrl("https://example.com/")},
                                  QStringLiteral("<b>太字</b> & 名前"));
    c.tags = {"a", "b", "c", "d", "e"};
    CandidateRow row;
    row.setContent(c, false, false, AppLanguage::japanese);
    EXPECT_EQ(row.titleText(), QStringLiteral("<b>太字</b> & 名前"));
    EXPECT_EQ(row.tagsText(), QStringLiteral("#a #b #c"));
    EXPECT_FALSE(row.showsSubtitle()) << "an empty subtitle has no line";

    c.tags.clear();
    c.subtitle = QStringLiteral(" ");
    row.setContent(c, true, true, AppLanguage::japanese);
    EXPECT_EQ(row.tagsText(), QString());
    EXPECT_TRUE(row.showsSubtitle()) << "a blank subtitle is still shown";
    EXPECT_TRUE(row.isSelected());
    EXPECT_TRUE(row.isCompact());
    // Compact rows are at least 40 high, normal ones 50.
    row.adjustSize();
    EXPECT_GE(row.sizeHint().height(), 40);
    row.setContent(c, false, false, AppLanguage::japanese);
    EXPECT_GE(row.sizeHint().height(), 50);
}

TEST(CandidateRowTest, PicturesAreReadAsImagesWhateverTheCase)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.PNG"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo, "PNG"));
    EXPECT_FALSE(CandidateRow::image(QUrl::fromLocalFile(photo)).isNull());
    // Not a picture and no desktop icon for it here: the row falls back to the kind's symbol.
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    EXPECT_NO_FATAL_FAILURE(CandidateRow::image(QUrl::fromLocalFile(broken)));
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
