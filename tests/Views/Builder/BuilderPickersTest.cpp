#include "App/InterfaceFont.h"
#include "Models/InterfaceText.h"
#include "Support/BuilderStoresTest.h"
#include "Support/Eventually.h"
#include "Support/SymbolPictures.h"
#include "Support/TestImages.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/ApplicationPickerSheet.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Builder/EditableStringList.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Shared/WebsiteSortedSearch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// Longer than two lines of the widest tile in the pictures.
const QString kPickerLongSiteName = QStringLiteral("翻訳サービスのとても長い名前のWebサイト") +
                                    QStringLiteral("、リストでも二行に収まらない").repeated(6);
const QString kPickerLongAppName = QStringLiteral("An application whose name goes on and on, ") +
                                   QStringLiteral("well past two lines, ").repeated(6);

const QColor kPickerRuleColor(0xFF, 0x80, 0x00);

class BuilderPickersTest : public BuilderStoresTest {
protected:
    void SetUp() override
    {
        QList<IndexedApplication> applications;
        for (const QString& name :
             {kPickerLongAppName, QStringLiteral("Terminal"), QStringLiteral("テキストエディター"),
              QStringLiteral("Notes"), QStringLiteral("Calculator"), QStringLiteral("Files"),
              QStringLiteral("Web Browser"), QStringLiteral("Image Viewer"), QStringLiteral("Settings")}) {
            const QString file = name.left(12).toLower().replace(' ', '-') + ".desktop";
            applications.append(IndexedApplication(
                name, file,
                QUrl::fromLocalFile("/usr/share/applications/very/deep/folder/of/entries/" + file)));
        }
        makeStores(applications);
        addSite("Docs", "https://a.example/");
        addSite("Docs", "https://b.example/");
        addSite(kPickerLongSiteName, "https://translate.example/");
        addSite("News", "https://news.example/today/" + QString("with/a/rather/long/address/").repeated(8));
        // The long-named site has no picture of its own: an icon rule gives it one.
        const auto icon = m_websites->saveIcon(filledPng(64, 64, kPickerRuleColor), "rule");
        ASSERT_TRUE(std::holds_alternative<QString>(icon));
        ASSERT_EQ(m_websites->upsertIconRule(
                      {QUuid::createUuid(), "translate.example", std::get<QString>(icon)}, false),
                  std::nullopt);
    }

    void addSite(const QString& name, const QString& url)
    {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = name;
        site.urlString = url;
        ASSERT_EQ(m_websites->upsert(site), std::nullopt);
    }

    RegisteredWebsite firstSiteNamed(const QString& name) const
    {
        const QList<RegisteredWebsite>& sites = m_websites->websites();
        const auto first = std::find_if(sites.cbegin(), sites.cend(),
                                        [&name](const RegisteredWebsite& site) { return site.name == name; });
        return first == sites.cend() ? RegisteredWebsite() : *first;
    }

    std::unique_ptr<ResourcePickerSheet> picker(bool websites, AppLanguage language = AppLanguage::japanese)
    {
        std::unique_ptr<ResourcePickerSheet> sheet;
        if (websites) {
            sheet =
                std::make_unique<WebsitePickerSheet>(*m_websites, language, [](const RegisteredWebsite&) {});
        } else {
            sheet = std::make_unique<ApplicationPickerSheet>(*m_search, QSet<QString>(),
                                                             ApplicationPickerSheet::IconLookup(), language,
                                                             [](const QString&) {});
        }
        sheet->resize(700, 520);
        sheet->show();
        EXPECT_TRUE(laidOut(sheet.get()));
        return sheet;
    }
};

// The grid's columns share the list's width: each at least its narrowest, ten apart, as many as
// fit, the row filled to its end; a wider sheet takes more of them, and every tile is as tall.
TEST_F(BuilderPickersTest, GridColumnsAdaptToTheWidth)
{
    struct Case {
        bool websites;
        int narrowest;
    };
    for (const Case& c : {Case{true, 190}, Case{false, 170}}) {
        SCOPED_TRACE(c.websites ? "websites" : "applications");
        auto sheet = picker(c.websites);
        auto* list = sheet->findChild<QListView*>();
        ASSERT_TRUE(list);
        std::map<int, int> columnsAt;
        for (const int width : {700, 1000, 1100}) {
            sheet->resize(width, 520);
            ASSERT_TRUE(laidOut(sheet.get()));
            // The list keeps a scroll bar's room free beside the grid, shown or not.
            const int room =
                list->maximumViewportSize().width() -
                list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
            const QRect first = list->visualRect(list->model()->index(0, 0));
            int columns = 0;
            int right = 0;
            for (int i = 0; i < list->model()->rowCount(); ++i) {
                const QRect tile = list->visualRect(list->model()->index(i, 0));
                EXPECT_EQ(tile.height(), first.height());
                EXPECT_GE(tile.width(), c.narrowest);
                if (tile.top() == first.top()) {
                    if (columns == 0) {
                        EXPECT_EQ(list->viewport()->mapTo(sheet.get(), tile.topLeft()).x(), 16);
                    } else {
                        EXPECT_EQ(tile.left(), right + 1 + 10) << "ten apart, at " << width;
                    }
                    right = tile.right();
                    ++columns;
                }
            }
            EXPECT_GE(right + 1 + 10 + columns, room) << "the row fills the width, at " << width;
            EXPECT_GT(5 + (columns + 1) * (c.narrowest + 10), room) << "no further column fits, at " << width;
            columnsAt[width] = columns;
        }
        EXPECT_GT(columnsAt[1100], columnsAt[700]);
    }
}

// What a tile writes: the name on at most two lines, ending in "…" when cut; the website's
// address under it in both forms, the application's path in the list only, on one line.
TEST_F(BuilderPickersTest, TilesShowTheNameOnTwoLinesAndTheDetailOnOne)
{
    auto websites = picker(true);
    websites->setSearchText("example");
    ASSERT_EQ(websites->shownTitles(), QStringList({"Docs", "Docs", "News", kPickerLongSiteName}));
    for (const auto mode : {ResourcePickerSheet::DisplayMode::grid, ResourcePickerSheet::DisplayMode::list}) {
        websites->setDisplayMode(mode);
        ASSERT_TRUE(laidOut(websites.get()));
        // Two sites of one name are told apart by their addresses.
        EXPECT_EQ(websites->tileLines(0), QStringList({"Docs", "https://a.example/"}));
        EXPECT_EQ(websites->tileLines(1), QStringList({"Docs", "https://b.example/"}));
        const QStringList news = websites->tileLines(2);
        ASSERT_EQ(news.size(), 2);
        EXPECT_TRUE(news[1].startsWith("https://news.example/") && news[1].endsWith(QChar(0x2026)))
            << news[1].toStdString();
        const QStringList long_ = websites->tileLines(3);
        ASSERT_EQ(long_.size(), 3);
        EXPECT_TRUE(long_[1].endsWith(QChar(0x2026))) << long_.join(QChar(0x7C)).toStdString();
    }

    auto applications = picker(false);
    const int longRow = int(applications->shownTitles().indexOf(kPickerLongAppName));
    const int terminalRow = int(applications->shownTitles().indexOf("Terminal"));
    const QStringList grid = applications->tileLines(longRow);
    ASSERT_EQ(grid.size(), 2) << grid.join(QChar(0x7C)).toStdString();
    EXPECT_TRUE(kPickerLongAppName.startsWith(grid[0]));
    EXPECT_TRUE(grid[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(applications->tileLines(terminalRow), QStringList({"Terminal"}));
    applications->setDisplayMode(ResourcePickerSheet::DisplayMode::list);
    ASSERT_TRUE(laidOut(applications.get()));
    const QStringList list = applications->tileLines(longRow);
    ASSERT_EQ(list.size(), 3) << list.join(QChar(0x7C)).toStdString();
    EXPECT_TRUE(list[2].startsWith("/usr/share/applications/"));
    EXPECT_EQ(
        applications->tileLines(terminalRow),
        QStringList({"Terminal", "/usr/share/applications/very/deep/folder/of/entries/terminal.desktop"}));
}

// Each line of a tile is drawn in a box as tall as it is drawn, inside its tile: Japanese names
// fall back to the Japanese family, which a box measured on the Latin font cut through, and Latin
// descenders lost their tails.
TEST_F(BuilderPickersTest, TileLinesAreDrawnInBoxesThatHoldThem)
{
    const QFont before = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    InterfaceFont::apply();
    addSite(QStringLiteral("gjpqy 日本語の文章"), "https://typing.example/query");
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (const bool websites : {true, false}) {
            auto sheet = picker(websites, language);
            auto* list = sheet->findChild<QListView*>();
            ASSERT_TRUE(list);
            for (const auto mode :
                 {ResourcePickerSheet::DisplayMode::grid, ResourcePickerSheet::DisplayMode::list}) {
                sheet->setDisplayMode(mode);
                ASSERT_TRUE(laidOut(sheet.get()));
                for (int row = 0; row < list->model()->rowCount(); ++row) {
                    const QRect cell = list->visualRect(list->model()->index(row, 0));
                    const QList<CappedLines::DrawnLine> lines = sheet->tileText(row);
                    ASSERT_FALSE(lines.isEmpty());
                    for (qsizetype i = 0; i < lines.size(); ++i) {
                        const CappedLines::DrawnLine& line = lines[i];
                        const int needed =
                            QFontMetrics(line.font)
                                .boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft, line.text)
                                .height();
                        EXPECT_LE(needed, line.box.height()) << line.text.toStdString();
                        EXPECT_TRUE(cell.contains(line.box)) << line.text.toStdString();
                        if (i > 0) {
                            EXPECT_LT(lines[i - 1].box.bottom(), line.box.top()) << line.text.toStdString();
                        }
                    }
                }
            }
        }
    }
}

// "選択中を書き出す" is offered only once a command is open; reading a file always is. Both show the
// program's own arrows in the menu's text colour, light and dark, whatever the desktop's icon
// theme offers. With pictures of the menu in both languages.
TEST_F(BuilderPickersTest, ExportIsOfferedOnlyWithADraft)
{
    const ColourfulIconTheme theme;
    const QPalette saved = QGuiApplication::palette();
    const auto restore = qScopeGuard([saved] { QGuiApplication::setPalette(saved); });
    const auto showsArrow = [](QMenu* menu, const QString& symbol) {
        const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
        return showsSymbol(menu->grab().toImage(), symbol, QGuiApplication::palette().color(QPalette::Text),
                           side);
    };
    for (const bool dark : {false, true}) {
        QGuiApplication::setPalette(dark ? darkTestPalette() : saved);
        for (const AppLanguage language : AppLanguage::allCases()) {
            WorkflowBuilderSession::Options options;
            options.language = language;
            WorkflowBuilderSession session(*m_store, options);
            std::unique_ptr<QToolButton> share(
                CommandFileTransfer::shareButton(session, [] { return CommandFileTransfer::Dialogs(); }));
            QMenu* menu = share->menu();
            auto* exportAction = menu->findChild<QAction*>("exportSelected");
            auto* importAction = menu->findChild<QAction*>("importFromFile");
            ASSERT_TRUE(exportAction && importAction);
            ASSERT_FALSE(session.draft());
            EXPECT_FALSE(exportAction->isEnabled());
            EXPECT_TRUE(importAction->isEnabled());
            menu->popup(QPoint(0, 0));
            ASSERT_TRUE(laidOut(menu));
            const QString shade = dark ? QStringLiteral("-dark") : QString();
            saveScreenshot(*menu, QStringLiteral("share-menu-without-draft-") + language.rawValue() + shade);
            EXPECT_TRUE(showsArrow(menu, "square.and.arrow.down")) << dark;
            menu->close();
            session.loadInitialWorkflow();
            ASSERT_TRUE(session.draft());
            EXPECT_TRUE(exportAction->isEnabled());
            menu->popup(QPoint(0, 0));
            ASSERT_TRUE(laidOut(menu));
            saveScreenshot(*menu, QStringLiteral("share-menu-with-draft-") + language.rawValue() + shade);
            EXPECT_TRUE(showsArrow(menu, "square.and.arrow.up")) << dark;
            EXPECT_TRUE(showsArrow(menu, "square.and.arrow.down")) << dark;
            menu->close();
        }
    }
}

// Pictures of both pickers, grid and list, narrow and wide, in both languages, for a person to look at.
TEST_F(BuilderPickersTest, Pictures)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        for (const bool websites : {true, false}) {
            auto sheet = picker(websites, language);
            for (const auto mode :
                 {ResourcePickerSheet::DisplayMode::grid, ResourcePickerSheet::DisplayMode::list}) {
                sheet->setDisplayMode(mode);
                for (const int width : {700, 1000}) {
                    sheet->resize(width, 520);
                    ASSERT_TRUE(laidOut(sheet.get()));
                    saveScreenshot(*sheet,
                                   QStringLiteral("picker-%1-%2-%3-%4")
                                       .arg(websites ? "websites" : "applications",
                                            mode == ResourcePickerSheet::DisplayMode::grid ? "grid" : "list")
                                       .arg(width)
                                       .arg(language.rawValue()));
                }
            }
            // In the dark appearance, too.
            sheet->setPalette(darkTestPalette());
            sheet->setDisplayMode(ResourcePickerSheet::DisplayMode::grid);
            ASSERT_TRUE(laidOut(sheet.get()));
            saveScreenshot(*sheet, QStringLiteral("picker-%1-grid-dark-%2")
                                       .arg(websites ? "websites" : "applications", language.rawValue()));
        }
    }
}

// A website's tile draws the website icon view of the websites list: the picture an icon rule gives
// the site (not the globe), on the light square, with the globe badge in the lower right corner, in
// both forms at their sizes.
TEST_F(BuilderPickersTest, WebsiteTilesDrawTheWebsiteIconView)
{
    auto sheet = picker(true);
    auto* list = sheet->findChild<QListView*>();
    ASSERT_TRUE(list);
    sheet->setSearchText("translate.example");
    const int row = int(sheet->shownTitles().indexOf(kPickerLongSiteName));
    ASSERT_GE(row, 0);
    for (const auto& [mode, side] : {std::pair(ResourcePickerSheet::DisplayMode::grid, 42),
                                     std::pair(ResourcePickerSheet::DisplayMode::list, 31)}) {
        SCOPED_TRACE(side);
        sheet->setDisplayMode(mode);
        ASSERT_TRUE(laidOut(sheet.get()));
        QRect tile = list->visualRect(list->model()->index(row, 0));
        if (mode == ResourcePickerSheet::DisplayMode::list) {
            tile.setHeight(tile.height() - 7); // the gap below a list row
        }
        const QImage drawn = list->viewport()->grab().toImage();
        // The icon's square: 11 points in from the tile's left, centred in its height.
        const QPointF square(tile.left() + 11, tile.top() + (tile.height() - side) / 2);
        const auto at = [&](qreal x, qreal y) {
            return drawn.pixelColor((square + QPointF(x, y)).toPoint());
        };
        EXPECT_EQ(at(side * 0.3, side * 0.5), kPickerRuleColor) << "the rule's picture";
        // The badge: a blue circle of max(0.2 × side, 7) + 5 points, 3 points out from the corner.
        const qreal diameter = std::max(0.2 * side, 7.0) + 5;
        const QColor ring = at(side + 3 - diameter / 2, side + 3 - diameter + 1.2);
        EXPECT_GT(ring.blue(), 200) << ring.name().toStdString();
        EXPECT_LT(ring.red(), 80) << ring.name().toStdString();
    }
}

// The order the sheet keeps for the store is the sites' as they are: a site renamed or removed while
// one sheet is open, or before the next opens, takes its place or is gone in both, a search included;
// a change that leaves the names alone keeps the order.
TEST_F(BuilderPickersTest, WebsiteSheetsFollowTheSitesAsTheyChange)
{
    auto open = picker(true);
    open->setSearchText("example");
    const QStringList before = open->shownTitles();
    ASSERT_EQ(before, QStringList({"Docs", "Docs", "News", kPickerLongSiteName}));
    // Another address for the first "Docs": same names, same order, the address searched anew.
    RegisteredWebsite docs = firstSiteNamed("Docs");
    docs.urlString = "https://c.example/";
    ASSERT_EQ(m_websites->upsert(docs), std::nullopt);
    EXPECT_EQ(open->shownTitles(), before);
    open->setSearchText("c.example");
    EXPECT_EQ(open->shownTitles(), QStringList({"Docs"}));
    // Renamed: it moves to its name's place in the open sheet and in one opened afterwards.
    docs.name = "Zebra";
    ASSERT_EQ(m_websites->upsert(docs), std::nullopt);
    open->setSearchText("example");
    const QStringList renamed{"Docs", "News", "Zebra", kPickerLongSiteName};
    EXPECT_EQ(open->shownTitles(), renamed);
    auto again = picker(true);
    again->setSearchText("example");
    EXPECT_EQ(again->shownTitles(), renamed);
    // Removed: offered by neither.
    ASSERT_EQ(m_websites->remove(docs.id), std::nullopt);
    const QStringList removed{"Docs", "News", kPickerLongSiteName};
    EXPECT_EQ(open->shownTitles(), removed);
    auto later = picker(true);
    later->setSearchText("EXAMPLE");
    EXPECT_EQ(later->shownTitles(), removed);
}

// A list long enough to be put in order on a worker thread: the sheet fills in the order of names,
// a site renamed while it is open takes its new place, and a sheet opened afterwards sorts nothing.
TEST_F(BuilderPickersTest, AWebsiteSheetOrderedOnAWorkerFillsInNameOrderAndFollowsARename)
{
    WebsiteSortedSearch::setWorkerThresholdForTesting(1);
    const auto reset = qScopeGuard([] { WebsiteSortedSearch::setWorkerThresholdForTesting(std::nullopt); });
    auto open = picker(true);
    open->setSearchText("example");
    const QStringList sorted{"Docs", "Docs", "News", kPickerLongSiteName};
    ASSERT_TRUE(eventually([&open, &sorted] { return open->shownTitles() == sorted; }, 5000));
    RegisteredWebsite docs = firstSiteNamed("Docs");
    docs.name = "Zebra";
    ASSERT_EQ(m_websites->upsert(docs), std::nullopt);
    const QStringList renamed{"Docs", "News", "Zebra", kPickerLongSiteName};
    EXPECT_TRUE(eventually([&open, &renamed] { return open->shownTitles() == renamed; }, 5000));
    // Another sheet opened afterwards takes the order made for the first.
    auto again = picker(true);
    again->setSearchText("EXAMPLE");
    EXPECT_EQ(again->shownTitles(), renamed);
}

// The order kept for the next opening holds no list a change replaced (tens of thousands of sites
// would stay twice): a change that moves no name is listed in the kept order, a rename sorts again.
TEST_F(BuilderPickersTest, TheKeptOrderHoldsNoReplacedListOfSites)
{
    using Order = WebsiteSortedSearch::Order;
    WebsiteSortedSearch& sorted = WebsiteSortedSearch::of(*m_websites);
    const auto names = [](const ResourcePickerFiltering::WebsiteSearch& search) {
        QStringList listed;
        for (qsizetype i = 0; i < search.size(); ++i) {
            listed.append(search.at(i).name);
        }
        return listed;
    };
    const std::weak_ptr<const ResourcePickerFiltering::WebsiteSearch> before = sorted.search(Order::name);
    ASSERT_FALSE(before.expired());
    const QStringList inOrder = names(*before.lock());

    RegisteredWebsite docs = firstSiteNamed("Docs");
    docs.aliases.append("handbook");
    ASSERT_EQ(m_websites->upsert(docs), std::nullopt);
    EXPECT_TRUE(before.expired());
    const std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> aliased = sorted.search(Order::name);
    EXPECT_EQ(names(*aliased), inOrder);
    EXPECT_EQ(aliased->matching("handbook").size(), 1);

    docs.name = "Zebra";
    ASSERT_EQ(m_websites->upsert(docs), std::nullopt);
    QStringList sortedAfresh;
    for (const qsizetype place : ResourcePickerFiltering::nameOrder(m_websites->websites())) {
        sortedAfresh.append(m_websites->websites().at(place).name);
    }
    EXPECT_NE(sortedAfresh, inOrder);
    EXPECT_EQ(names(*sorted.search(Order::name)), sortedAfresh);
}

// Opened while the sites are still read at start, the sheet says so, whole, in either language, and
// fills with the tiles once they are in.
TEST_F(BuilderPickersTest, TheWebsiteSheetSaysSoWhileTheSitesAreRead)
{
    const auto restore = qScopeGuard([] {
        WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes);
        WebsiteStore::setBackgroundReadHeld(false);
    });
    WebsiteStore::setBackgroundReadBytes(0);
    m_websites->finishWrites();
    for (const AppLanguage language : AppLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        WebsiteStore::setBackgroundReadHeld(true);
        WebsiteStore reading(m_folder.filePath("websites.json"), QString(), QString());
        WebsiteStore::setBackgroundReadHeld(false);
        ASSERT_FALSE(reading.isLoaded());
        WebsitePickerSheet sheet(reading, language, [](const RegisteredWebsite&) {});
        sheet.resize(700, 520);
        sheet.show();
        ASSERT_TRUE(laidOut(&sheet));
        auto* status = sheet.findChild<QLabel*>("picker-status");
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->text(), language.text(UiText::viewWebsitesLoading));
        EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
        EXPECT_TRUE(sheet.shownTitles().isEmpty());
        // Not "no results" while there is nothing yet to look in.
        QLabel* empty = sheet.findChild<QLabel*>("picker-empty");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->text().isEmpty());
        saveScreenshot(sheet, QStringLiteral("picker-websites-loading-") + language.rawValue());

        reading.letBackgroundReadStart();
        EXPECT_TRUE(
            eventually([&] { return sheet.shownTitles().size() == m_websites->websites().size(); }, 10000));
        EXPECT_FALSE(status->isVisible());
        EXPECT_FALSE(empty->isVisible());
    }
}

// From the search field, Tab reaches the tiles, the arrows move among them with a ring on the one
// the keyboard is on, and Return chooses it.
TEST_F(BuilderPickersTest, TheKeyboardReachesAndChoosesATile)
{
    QStringList chosen;
    WebsitePickerSheet sheet(*m_websites, AppLanguage::japanese,
                             [&chosen](const RegisteredWebsite& site) { chosen << site.urlString; });
    sheet.resize(700, 520);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    sheet.setSearchText("example");
    ASSERT_TRUE(laidOut(&sheet));
    auto* list = sheet.findChild<QListView*>();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->currentIndex().row(), 1);
    saveScreenshot(sheet, "picker-websites-keyboard-ja");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList({"https://b.example/"}));
    EXPECT_FALSE(sheet.isVisible());
}

// Pictures of the builder's header while the key permission is missing and while it is granted.
TEST_F(BuilderPickersTest, PicturesOfTheHeader)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        for (const bool trusted : {false, true}) {
            WorkflowBuilderView::Services services = builderServices(language);
            services.isAccessibilityTrusted = [trusted] { return trusted; };
            services.showPermissionHelp = [] {};
            WorkflowBuilderView builder(std::move(services));
            builder.resize(1280, 400);
            builder.show();
            ASSERT_TRUE(laidOut(&builder));
            QWidget* header = builder.findChild<QWidget*>("builderHeader");
            ASSERT_TRUE(header);
            saveScreenshot(*header, QStringLiteral("builder-header-%1-%2")
                                        .arg(trusted ? "allowed" : "missing", language.rawValue()));
        }
    }
}

// Pictures of the list of texts, empty (the hint) and with rows, in both languages.
TEST(EditableStringListPictures, EmptyAndFilled)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        const auto make = [&] {
            return new EditableStringList(inspectorText(InspectorText::wordPlaceholder, language),
                                          inspectorText(InspectorText::addWord, language), language);
        };
        auto* empty = make();
        auto* filled = make();
        filled->setValues({"ChatGPT", ""});
        column->addWidget(empty);
        column->addWidget(filled);
        column->addStretch();
        frame.resize(300, 260);
        frame.show();
        ASSERT_TRUE(laidOut(&frame));
        saveScreenshot(frame, QStringLiteral("string-list-") + language.rawValue());
    }
}

} // namespace
