#include "Core/JsonRead.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteSettingsPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include <unistd.h>

namespace {

QString bulkProgressLines(int count, int refusedAt)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += i == refusedAt ? QStringLiteral("Secret %1\thttps://user:secret@secret%1.example\n").arg(i)
                               : QStringLiteral("Site %1\thttps://site%1.example/page\n").arg(i);
    }
    return text;
}

// The websites page over a fresh data folder, in one language, its stores alive as long as it.
struct WebsitesPageAtHand {
    explicit WebsitesPageAtHand(AppLanguage language, const std::function<void(const QString&)>& prepare = {})
        : path(dir.filePath("websites.json")), settings(defaults)
    {
        settings.setAppLanguage(language);
        settings.setWebsiteIconAutoFetch(false);
        if (prepare) {
            prepare(path);
        }
        websites.emplace(path);
        aliases.emplace(dir.path());
        usage.emplace(dir.path());
        workflows.emplace(dir.path());
        page.emplace(WebsiteSettingsModel::Inputs{*websites, settings, &*workflows, &*aliases, nullptr, {}},
                     &*usage);
        page->resize(940, 720);
        page->show();
    }

    QTemporaryDir dir;
    QString path;
    FakeUserDefaults defaults;
    AppSettings settings;
    std::optional<WebsiteStore> websites;
    std::optional<ApplicationAliasStore> aliases;
    std::optional<UsageStore> usage;
    std::optional<WorkflowStore> workflows;
    std::optional<WebsiteSettingsPage> page;
};

struct BulkProgressSeen {
    bool midway = false;
    bool complete = false;
    int ticks = 0; // turns of the event loop while the sheet was importing
};

// The user's path: "一括" on the websites page, 3,200 pasted lines, ⌃Return; the sheet shows a
// moving bar with the count while the page stays responsive, and closes once every site is stored
// (or shows why it stopped, keeping the sites stored before).
TEST(WebsiteBulkImportProgressTest, TheSheetShowsProgressAndFinishesALongImport)
{
    constexpr int kLines = 3200;
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (const int refusedAt : {-1, 2500}) {
            WebsitesPageAtHand at(language);
            WebsiteSettingsPage& page = *at.page;
            WebsiteStore& websites = *at.websites;
            const QString& path = at.path;
            const qsizetype before = websites.websites().size();
            const QString picture =
                QStringLiteral("sites-bulk-%1-%2")
                    .arg(refusedAt < 0 ? QStringLiteral("progress") : QStringLiteral("stopped"),
                         language.rawValue());

            BulkProgressSeen seen;
            QString stoppedText;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&seen, &page] {
                const auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
                seen.ticks += sheet && sheet->isImporting() ? 1 : 0;
            });
            ticker.start(0);
            QTimer::singleShot(0, [&] {
                auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
                ASSERT_TRUE(sheet);
                sheet->setText(bulkProgressLines(kLines, refusedAt));
                ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->registerButton()->isEnabled(); }, 10000));
                QObject::connect(sheet, &WebsiteBulkImportSheet::importProgressed,
                                 [&, sheet](int done, int total) {
                                     if (done > 0 && done < total && !seen.midway) {
                                         seen.midway = true;
                                         EXPECT_TRUE(sheet->progressBar()->isVisible());
                                         EXPECT_FALSE(sheet->registerButton()->isEnabled());
                                         EXPECT_TRUE(sheet->editor()->isReadOnly());
                                         saveScreenshot(*sheet, picture + QStringLiteral("-midway"));
                                     }
                                     if (done == total) {
                                         seen.complete = true;
                                         saveScreenshot(*sheet, picture + QStringLiteral("-complete"));
                                     }
                                 });
                QTest::keyClick(sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
                if (refusedAt >= 0) {
                    ASSERT_TRUE(QTest::qWaitFor(
                        [sheet] {
                            return sheet->isVisible() && sheet->progressText().contains("Secret 2500");
                        },
                        30000));
                    stoppedText = sheet->progressText();
                    saveScreenshot(*sheet, picture);
                    sheet->reject();
                }
            });
            page.findChild<QPushButton*>(QStringLiteral("websites-bulk-import"))->click();

            EXPECT_TRUE(seen.midway) << "no progress was shown between the start and the end";
            EXPECT_GT(seen.ticks, 2) << "the event loop stood still while the sites were stored";
            const QList<RegisteredWebsite> onDisk =
                WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(path))).websites;
            EXPECT_EQ(onDisk, websites.websites());
            const bool japanese = language == AppLanguage::japanese;
            if (refusedAt < 0) {
                EXPECT_TRUE(seen.complete);
                EXPECT_EQ(websites.websites().size(), before + kLines);
                EXPECT_EQ(page.model().message(),
                          japanese ? QStringLiteral("保存しました。3200件のWebサイトを一括登録しました。")
                                   : QStringLiteral("Saved. 3200 websites were added at once."));
                EXPECT_EQ(page.model().draft().name, QStringLiteral("Site %1").arg(kLines - 1));
            } else {
                EXPECT_EQ(websites.websites().size(), before + refusedAt);
                EXPECT_TRUE(stoppedText.startsWith(japanese ? QStringLiteral("2500件を登録して止まりました。")
                                                            : QStringLiteral("Stopped after adding 2500.")))
                    << stoppedText.toStdString();
            }
        }
    }
}

} // namespace

namespace {

// A websites.json that links to itself: the page shows the built-in sites and says, in the
// interface's language, that the file could not be read and will be kept aside; the first save
// keeps the link aside as it was.
TEST(WebsitesFileUnreadableTest, ThePageSaysItsFileCouldNotBeReadAndKeepsItAside)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        WebsitesPageAtHand at(language, [](const QString& path) {
            ASSERT_EQ(::symlink("websites.json", QFile::encodeName(path).constData()), 0);
        });
        WebsiteSettingsPage& page = *at.page;
        const QString& path = at.path;
        ASSERT_TRUE(eventually([&] { return page.model().message().has_value(); }));
        const QString message = page.model().message().value_or(QString());
        const bool japanese = language == AppLanguage::japanese;
        EXPECT_EQ(message,
                  japanese
                      ? path + " を読めませんでした（たどれないリンクです（自分自身を指すリンクなど））。"
                               "初期サイトを表示しています。元のファイルは、次に保存する前に別名で残します。"
                      : path + " could not be read (a link that cannot be followed, such as one to "
                               "itself). The default sites are shown; the file is kept aside under "
                               "another name before the next save.");
        ASSERT_TRUE(page.model().status());
        EXPECT_TRUE(page.model().status()->isError);
        saveScreenshot(page, QStringLiteral("sites-websites-unreadable-%1").arg(language.rawValue()));

        RegisteredWebsite mine;
        mine.id = QUuid::createUuid();
        mine.name = "Mine";
        mine.urlString = "https://mine.example";
        EXPECT_FALSE(at.websites->upsert(mine));
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        const QStringList aside =
            QDir(at.dir.path()).entryList({"websites.json.unreadable-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(QFileInfo(at.dir.filePath(aside.first())).isSymLink());
    }
}

} // namespace
