/*
 * Drives the launcher's filter bar through a real panel controller on a fake window system, with
 * search answers scripted per query. A test shows the panel, enters a query or picks a filter,
 * then reads the effect back from three places: the model's presented rows, the chips and menus of
 * the bar, and the footer texts. Model and settings are shared with the controller, so changing
 * the language or a selection on them must reach widgets already built. Some steps also save
 * pictures of the panel.
 */
#include "Views/Launcher/LauncherKindFilterBar.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "LauncherTestFixture.h"
#include "Support/FakePanelWindowSystem.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Launcher/LauncherFilterChip.h"
#include "Views/Launcher/LauncherView.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LauncherKindFilterBarTest : public LauncherViewsTest {
protected:
    void SetUp() override
    {
        // One row of each of two kinds, so hiding websites leaves exactly the application. No row
        // is a file, which lets a file type filter empty the list.
        m_search->byQuery["て"] = {
            launcherRow("app:editor", "テキストエディタ", CandidateKind::application),
            launcherRow("website:1", "天気予報", CandidateKind::website),
        };
    }
    // The controller was built on the fixture's model and settings, so it goes while they still
    // exist.
    void TearDown() override { m_controller.reset(); }
    // Builds the controller on first use and returns the same one afterwards. Settings changed
    // before the first call are therefore already in place when it is constructed.
    LauncherPanelController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<LauncherPanelController>(
                model(), m_settings, std::make_unique<FakePanelWindowSystem>(m_windowSystem));
        }
        return *m_controller;
    }
    LauncherKindFilterBar& bar() { return *controller().view()->filterBar(); }
    // Keeps the presented order, so comparisons check the order of the rows as well as which ones
    // are left.
    QStringList presentedIDs()
    {
        QStringList ids;
        for (const SearchCandidate& candidate : model().presentedResults()) {
            ids << candidate.id;
        }
        return ids;
    }
    // Writes a picture of the panel to a screenshots folder beside the executable's directory,
    // creating it if needed. A picture that can't be saved fails the test.
    void save(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(folder);
        QCoreApplication::processEvents(); // the chips' new widths are laid out
        EXPECT_TRUE(controller().panel()->grab().toImage().save(folder + "/" + name));
    }

    std::shared_ptr<FakePanelWindowSystem::Log> m_windowSystem =
        std::make_shared<FakePanelWindowSystem::Log>();
    std::unique_ptr<LauncherPanelController> m_controller;
};

TEST_F(LauncherKindFilterBarTest, AKindChipNarrowsTheResultsAndShowsItsState)
{
    m_settings.setFileSearchEnabled(true);
    controller().show();
    model().queryEdited("て");
    ASSERT_EQ(presentedIDs(), (QStringList{"app:editor", "website:1"}));
    // The same chip pointer is read after the click and after the language change, so the chip has
    // to update in place.
    LauncherFilterChip* web = bar().kindChip(LauncherFilterKind::website);
    EXPECT_TRUE(web->isActive());
    EXPECT_EQ(web->text(), "Web");
    EXPECT_EQ(web->toolTip(), "検索結果に出しています。クリックで外します");

    QTest::mouseClick(web, Qt::LeftButton);
    EXPECT_EQ(presentedIDs(), QStringList{"app:editor"});
    EXPECT_FALSE(web->isActive());
    EXPECT_EQ(web->toolTip(), "検索結果に出していません。クリックで出します");
    EXPECT_EQ(web->accessibleDescription(), "オフ");

    m_settings.setAppLanguage(AppLanguage::english);
    EXPECT_EQ(web->toolTip(), "Hidden from results. Click to show");
    EXPECT_EQ(bar().accessibleName(), "Kinds shown in results");
    EXPECT_EQ(bar().fileTypeChip()->text(), "Type");
    EXPECT_EQ(bar().tagChip()->text(), "Tag");
}

TEST_F(LauncherKindFilterBarTest, TheMenusListTypesAndTagsAndOfferToClearTheChoice)
{
    controller().show();
    EXPECT_EQ(menuTexts(bar().fileTypeMenu()),
              (QStringList{"PDF（PDF）", "画像（PNG・JPG・HEIC）", "テキスト・MD（MD・TXT）", "SVG（SVG）",
                           "スライド（PPTX・KEY）", "文書（DOCX・PAGES）", "表・CSV（XLSX・CSV・NUMBERS）"}));
    EXPECT_EQ(menuTexts(bar().tagMenu()),
              (QStringList{"タグはまだありません", "設定の「Webサイト」「アプリ」でタグを付けられます"}));

    bar().fileTypeMenu()->actions().at(0)->trigger();
    EXPECT_EQ(model().selectedFileType(), LauncherFileType::pdf);
    EXPECT_EQ(bar().fileTypeChip()->text(), "PDF");
    EXPECT_TRUE(bar().fileTypeChip()->isActive());
    // The seven types take indices 0 to 6, so index 7 onwards holds what a selection adds: the
    // separator and the entry that clears it.
    EXPECT_EQ(menuTexts(bar().fileTypeMenu()).mid(7), (QStringList{"-", "種類の絞り込みを外す"}));
    EXPECT_FALSE(bar().fileTypeMenu()->actions().at(0)->icon().isNull()); // the check mark

    bar().setTagProvider([] { return QStringList{"work", "家"}; });
    // Choosing a tag drops the PDF type chosen above: the two filters don't add up. The chip puts
    // "# " before the tag as given, hence "# #Work".
    model().selectTag("#Work");
    EXPECT_EQ(bar().tagChip()->text(), "# #Work");
    EXPECT_EQ(model().selectedFileType(), std::nullopt);
    EXPECT_EQ(bar().fileTypeChip()->text(), "種類");
    QMenu* tags = bar().tagMenu();
    EXPECT_EQ(menuTexts(tags), (QStringList{"work", "家", "-", "タグの絞り込みを外す"}));
    EXPECT_FALSE(tags->actions().at(0)->icon().isNull()) << "#Work and work are the same tag";
    EXPECT_TRUE(tags->actions().at(1)->icon().isNull());
    save("launcher-filter-bar-ja.png");
    // The last of the four entries is the one that clears the tag.
    tags->actions().last()->trigger();
    EXPECT_EQ(model().selectedTag(), std::nullopt);

    m_settings.setAppLanguage(AppLanguage::english);
    model().selectFileType(LauncherFileType::image);
    // The type names read in the interface language too.
    EXPECT_EQ(bar().fileTypeChip()->text(), "Images");
    EXPECT_EQ(menuTexts(bar().fileTypeMenu()).mid(0, 3),
              (QStringList{"PDF (PDF)", "Images (PNG・JPG・HEIC)", "Text and MD (MD・TXT)"}));
    // The footer lays itself out again for the longer English texts on the next turn of the loop.
    QCoreApplication::processEvents();
    save("launcher-filter-bar-en.png");
}

// A file type or tag that leaves no row says so in the footer, in place of the key hints.
TEST_F(LauncherKindFilterBarTest, AFilterThatLeavesNothingSaysSo)
{
    controller().show();
    model().queryEdited("て");
    // Taken before a filter is set, so the footer can be compared with it once the filter is gone.
    const QStringList hints = controller().view()->footerTexts();

    model().selectFileType(LauncherFileType::pdf);
    ASSERT_TRUE(model().presentedResults().isEmpty());
    EXPECT_EQ(controller().view()->footerTexts(), QStringList{"絞り込みに一致する項目はありません"});
    save("launcher-filter-empty-ja.png");

    model().selectFileType(std::nullopt);
    EXPECT_EQ(controller().view()->footerTexts(), hints);

    m_settings.setAppLanguage(AppLanguage::english);
    // The file type was cleared above, so this tag alone has to empty the list.
    model().selectTag("#nothing-here");
    EXPECT_EQ(controller().view()->footerTexts(), QStringList{"Nothing matches the filter"});
    save("launcher-filter-empty-en.png");
}

} // namespace
