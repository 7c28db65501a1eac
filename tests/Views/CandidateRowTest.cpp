#include "Views/Launcher/CandidateRow.h"
#include "Support/Eventually.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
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
    // The tags are what gets cut, never dropped for the title: their least room stays theirs.
    EXPECT_TRUE(full.tags.startsWith(QStringLiteral("#"))) << full.tags.toStdString();
    EXPECT_GT(full.height, plain.height);
    EXPECT_LT(full.height, 2 * plain.height) << "four lines at most, not three hundred characters' worth";

    // Lines breaks in a title count as lines.
    EXPECT_EQ(CandidateRow::layOut("一\n二\n三", {}, {}, false, width).titleLines,
              (QStringList{"一", "二 三"}));
}

// A title with tags is laid out in the width it needs, whole pixels of its fractional width: a
// glyph that reaches past its advance ("k", "f") must not push the title's end onto a second line.
TEST(CandidateRowTest, ATaggedTitleThatFitsStaysOnOneLineInEveryVariant)
{
    const QString tags = CandidateRow::tagsText({"DEV"});
    for (const bool compact : {true, false}) {
        const QFont font = LauncherLayout::systemFont(compact ? 14 : 15, QFont::Medium);
        for (const QString& title :
             {QStringLiteral("Slack"), QStringLiteral("Staff"), QStringLiteral("Work"),
              QStringLiteral("Dark Mode Toolkit"), QStringLiteral("メモ帳"), QStringLiteral("Wolf")}) {
            const CandidateRow::TextLayout layout = CandidateRow::layOut(title, tags, {}, compact, 600);
            EXPECT_EQ(layout.titleLines, QStringList{title}) << title.toStdString() << " compact " << compact;
            EXPECT_EQ(layout.tags, QStringLiteral("#DEV")) << title.toStdString();
            EXPECT_GE(layout.tagsLeft, QFontMetricsF(font).horizontalAdvance(title) + 6)
                << title.toStdString();
        }
    }
}

// A title on two lines keeps its tags beside its wider line, on its first baseline: whole when
// they fit there, cut when they do not, in both variants and for a title broken by the user.
TEST(CandidateRowTest, ATitleOnTwoLinesKeepsItsTags)
{
    const QString tags = CandidateRow::tagsText({"work", "docs"});
    const int width = 420;
    for (const bool compact : {true, false}) {
        const QFont font = LauncherLayout::systemFont(compact ? 14 : 15, QFont::Medium);
        for (const QString& title :
             {QStringLiteral("Quarterly planning notes for the design and research teams"),
              QStringLiteral("週次レポート\n営業"),
              QStringLiteral("四半期の計画メモ（設計チームと研究チームとの合同会議）")}) {
            const CandidateRow::TextLayout layout = CandidateRow::layOut(title, tags, {}, compact, width);
            ASSERT_EQ(layout.titleLines.size(), 2) << title.toStdString();
            EXPECT_FALSE(layout.tags.isEmpty()) << title.toStdString() << " compact " << compact;
            int widest = 0;
            for (const QString& line : layout.titleLines) {
                widest = std::max(widest, int(std::ceil(QFontMetricsF(font).horizontalAdvance(line))));
            }
            EXPECT_GE(layout.tagsLeft, widest + 6) << title.toStdString();
        }
        // Pictured as drawn, selected.
        if (!compact) {
            const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
            QDir().mkpath(folder);
            SearchCandidate candidate;
            candidate.title = QStringLiteral("Quarterly planning notes for the design and research teams");
            candidate.subtitle = QStringLiteral("~/Documents/Planning");
            candidate.kind = CandidateKind::file;
            candidate.tags = {"work", "docs"};
            for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
                const CandidateRow::Content content =
                    CandidateRow::content(candidate, QIcon(), true, false, language);
                const CandidateRow::TextLayout text =
                    CandidateRow::layOut(candidate.title, CandidateRow::tagsText(candidate.tags),
                                         candidate.subtitle, false, width);
                QImage image(width, text.height, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                CandidateRow::paint(painter, image.rect(), content, text, ColorScheme::light);
                painter.end();
                image.save(folder + (language == AppLanguage::english
                                         ? "/launcher-row-two-line-tags-en.png"
                                         : "/launcher-row-two-line-tags-ja.png"));
            }
        }
        // The short broken title leaves the tags all their room.
        EXPECT_EQ(CandidateRow::layOut(QStringLiteral("週次レポート\n営業"), tags, {}, compact, width).tags,
                  tags);
    }
}

// Where a symbol of the row's icon block shows: the pixels that differ clearly from the plate.
QList<bool> rowInk(const QImage& image, const QRect& area, const QColor& plate)
{
    QList<bool> ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ink.append(std::abs(pixel.lightness() - plate.lightness()) > 60);
        }
    }
    return ink;
}

// Where a symbol drawn alone in `side` pixels shows.
QList<bool> symbolInk(const QString& name, const QColor& colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolIcons::tinted(name, colour).paint(&painter, image.rect());
    painter.end();
    QList<bool> ink;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            ink.append(image.pixelColor(x, y).alpha() > 100);
        }
    }
    return ink;
}

int inkDifference(const QList<bool>& a, const QList<bool>& b)
{
    int different = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        different += a[i] != b[i] ? 1 : 0;
    }
    return different;
}

// A row without a picture shows its kind's symbol on a plate of white at 0.08, in either scheme.
TEST(CandidateRowTest, ARowWithoutAPictureShowsItsKindsSymbolOnAFaintWhitePlate)
{
    const int width = 420;
    // The applications' symbol is not the outlined window the settings show for a missing picture.
    const QList<bool> applicationInk =
        symbolInk(CandidateKinds::symbolName(CandidateKind::application), Qt::black, 18);
    EXPECT_GT(inkDifference(applicationInk, symbolInk(QStringLiteral("app.generic"), Qt::black, 18)),
              applicationInk.count(true) / 4)
        << "the two differ by more than a row's symbol may differ from its kind's";
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QColor background = LauncherStyle::backdrop(scheme);
        background.setAlpha(255);
        const QColor plate =
            QColor::fromRgbF(background.redF() * 0.92f + 0.08f, background.greenF() * 0.92f + 0.08f,
                             background.blueF() * 0.92f + 0.08f);
        for (const CandidateKind kind : {CandidateKind::application, CandidateKind::file,
                                         CandidateKind::workflow, CandidateKind::note}) {
            const std::string what = CandidateKinds::symbolName(kind).toStdString() +
                                     (scheme == ColorScheme::dark ? " dark" : " light");
            const CandidateRow::Content content = CandidateRow::content(candidate(kind, A::None{}), QIcon(),
                                                                        false, true, AppLanguage::japanese);
            const CandidateRow::TextLayout text = CandidateRow::layOut(content.title, {}, {}, true, width);
            ASSERT_EQ(text.height, 40);
            QImage image(width, text.height, QImage::Format_ARGB32_Premultiplied);
            image.fill(background);
            QPainter painter(&image);
            CandidateRow::paint(painter, image.rect(), content, text, scheme);
            painter.end();
            // The compact icon block: 30 pixels square, 10 in from the left and 5 from the top.
            const QColor shown = image.pixelColor(10 + 15, 5 + 2);
            EXPECT_LE(std::abs(shown.red() - plate.red()), 2) << what;
            EXPECT_LE(std::abs(shown.green() - plate.green()), 2) << what;
            EXPECT_LE(std::abs(shown.blue() - plate.blue()), 2) << what;
            const QList<bool> ink = rowInk(image, QRect(10 + 6, 5 + 6, 18, 18), plate);
            // The symbol alone on the plate, read the same way.
            QImage alone(18, 18, QImage::Format_ARGB32_Premultiplied);
            alone.fill(plate);
            QPainter symbolPainter(&alone);
            SymbolIcons::tinted(CandidateKinds::symbolName(kind), LauncherStyle::primaryText(scheme))
                .paint(&symbolPainter, alone.rect());
            symbolPainter.end();
            const QList<bool> expected = rowInk(alone, alone.rect(), plate);
            EXPECT_GT(ink.count(true), 20) << what;
            // Edges antialiased against a plate that is not quite one colour differ here and there.
            EXPECT_LE(inkDifference(ink, expected), expected.count(true) / 4) << what;
        }
    }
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

    // Letters each carrying a stack of marks are many units to a character: such a title is cut
    // before it is laid out though what is left of it fits its lines, and its tip still shows it.
    QString marked;
    while (marked.size() < 20'000) {
        marked += QStringLiteral("a") + QString(10, QChar(0x0301));
    }
    const CandidateRow::TextLayout markedLayout = CandidateRow::layOut(marked, {}, {}, false, width);
    EXPECT_TRUE(markedLayout.isTitleCut);
    EXPECT_TRUE(CandidateRow::toolTip(marked, {}, markedLayout).startsWith(marked.left(1000)));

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

TEST(CandidateIconProviderTest, PicturesDesktopIconsAndFallbacksAreFound)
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
    // A photo is kept at the size rows draw it, not scaled down from full size on every paint.
    const QString large = folder.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(QImage(1600, 1200, QImage::Format_RGB32).save(large, "JPEG"));
    EXPECT_EQ(icons.icon(QUrl::fromLocalFile(large)).availableSizes(), QList<QSize>{QSize(128, 96)});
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
    EXPECT_EQ(lookups, afterFirstRound) << "an entry is not read again while its file stays as it was";
}

QColor centreColour(const QIcon& icon)
{
    return icon.pixmap(QSize(8, 8)).toImage().pixelColor(4, 4);
}

// A picture changed in place shows as it is now the next time its row is drawn; while the file
// stays as it was, it is not read and decoded again for every row drawn.
TEST(CandidateIconProviderTest, AChangedPictureShowsAsItIsNowAndAnUnchangedOneIsNotReadAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reportphoto.png"));
    const auto write = [&](const QColor& colour, const QDateTime& modified) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "PNG"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60);
    write(Qt::red, start);
    CandidateIconProvider icons;
    const QUrl location = QUrl::fromLocalFile(path);
    EXPECT_EQ(centreColour(icons.icon(location)), QColor(Qt::red));
    const qsizetype read = icons.lookUps();
    EXPECT_EQ(centreColour(icons.icon(location)), QColor(Qt::red));
    EXPECT_EQ(icons.lookUps(), read) << "an unchanged file is not decoded again";

    // Overwritten in place with a picture of the same size in bytes.
    write(Qt::blue, start.addSecs(1));
    EXPECT_EQ(centreColour(icons.icon(location)), QColor(Qt::blue));
    EXPECT_EQ(icons.lookUps(), read + 1);

    // Removed, then back.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(icons.icon(location).isNull());
    // The next two writes fall within one second of the clock, so that the file's change time
    // differs between them by a fraction of a second only, as its modification time does.
    ASSERT_TRUE(eventually([] { return QDateTime::currentMSecsSinceEpoch() % 1000 < 500; }, 1500));
    const QDateTime wholeSecond = QDateTime::fromSecsSinceEpoch(start.toSecsSinceEpoch() + 2, Qt::UTC);
    write(Qt::green, wholeSecond);
    EXPECT_EQ(centreColour(icons.icon(location)), QColor(Qt::green));
    const qint64 size = QFileInfo(path).size();

    // Rewritten within the same second, same size.
    write(Qt::yellow, wholeSecond.addMSecs(500));
    ASSERT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(centreColour(icons.icon(location)), QColor(Qt::yellow));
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
