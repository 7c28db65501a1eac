#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Core/WebAddressRule.h"
#include "Core/WebsiteJson.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Platform/DataWriteGate.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteEditorPane.h"
#include "Views/Settings/WebsiteListModel.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/CopyableLinesView.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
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

// Presses the page's "一括" and comes back once the sheet it opens has closed and gone: the sheet
// is a box of the page's window that waits without a loop of its own.
void bulkImportUntilClosed(WebsiteSettingsPage& page)
{
    page.bulkButton()->click();
    const auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(QTest::qWaitFor([&page] { return !page.findChild<WebsiteBulkImportSheet*>(); }, 120000));
}

struct BulkProgressSeen {
    bool midway = false;
    bool complete = false;
    int ticks = 0; // turns of the event loop while the sheet was importing
};

// The user's path: "一括" on the websites page, 3,200 pasted lines, ⌃Return; the sheet shows a
// moving bar with the count while the page stays responsive, and closes once every site is stored.
// A line with a password among them is listed before the import and never stops it: the others are
// stored, and the sheet stays open with that line left in it.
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
                    .arg(refusedAt < 0 ? QStringLiteral("progress") : QStringLiteral("refused-left"),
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
                if (refusedAt >= 0) {
                    EXPECT_EQ(sheet->refusedList()->allText(),
                              siteText(SiteText::bulkRefusedLine, language,
                                       {QString::number(refusedAt + 1),
                                        WebAddressRule::credentialsRefusal(
                                            QStringLiteral("Secret %1").arg(refusedAt), language)}));
                }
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
                    const QString left =
                        siteText(SiteText::bulkAddedRefusedLeft, language, {QString::number(kLines - 1)});
                    ASSERT_TRUE(QTest::qWaitFor(
                        [sheet, &left] { return sheet->isVisible() && sheet->progressText() == left; },
                        30000));
                    EXPECT_EQ(
                        sheet->editor()->toPlainText(),
                        QStringLiteral("Secret %1\thttps://user:secret@secret%1.example").arg(refusedAt));
                    stoppedText = sheet->progressText();
                    saveScreenshot(*sheet, picture);
                    sheet->reject();
                }
            });
            ASSERT_EQ(page.findChild<QPushButton*>(QStringLiteral("websites-bulk-import")),
                      page.bulkButton());
            bulkImportUntilClosed(page);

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
                                   : QStringLiteral("Saved. Websites added at once: 3200."));
                EXPECT_EQ(page.model().draft().name, QStringLiteral("Site %1").arg(kLines - 1));
            } else {
                EXPECT_TRUE(seen.complete);
                EXPECT_EQ(websites.websites().size(), before + kLines - 1);
                EXPECT_FALSE(readWholeFile(path).contains("secret@"));
                EXPECT_TRUE(stoppedText.startsWith(japanese ? QStringLiteral("3199件を登録しました。")
                                                            : QStringLiteral("Added 3199.")))
                    << stoppedText.toStdString();
            }
        }
    }
}

// The list takes each change where it happens: an import's batches are added at its end, an edit
// is redrawn in its row, a deletion takes its row away; it is never refilled all over, and the
// finished import goes with its list.
TEST(WebsiteBulkImportProgressTest, TheListTakesEachChangeInItsPlace)
{
    WebsitesPageAtHand at(AppLanguage::japanese);
    WebsiteSettingsPage& page = *at.page;
    WebsiteStore& websites = *at.websites;
    WebsiteListModel& rows = *page.listModel();
    int resets = 0;
    int inserted = 0;
    int removed = 0;
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&inserted] { ++inserted; });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, [&removed] { ++removed; });
    const auto listed = [&rows] {
        QList<RegisteredWebsite> shown;
        for (const WebsiteListRow& row : rows.rows()) {
            shown.append(row.website);
        }
        return shown;
    };

    QList<RegisteredWebsite> sites;
    for (int i = 0; i < 1500; ++i) {
        sites.append({QUuid::createUuid(),
                      QStringLiteral("Site %1").arg(i),
                      QStringLiteral("https://site%1.example").arg(i),
                      {},
                      {},
                      {},
                      {}});
    }
    QPointer<WebsiteBulkImport> import = page.model().importWebsites(sites);
    ASSERT_TRUE(eventually([&import] { return import.isNull(); }, 30000)) << "the finished import stays";
    EXPECT_EQ(listed(), websites.websites());
    EXPECT_GE(inserted, 2) << "the batches were not added one by one";

    page.model().select(websites.websites().at(10).id);
    page.model().setDraftName(QStringLiteral("Renamed"));
    page.model().save();
    EXPECT_EQ(rows.rows().at(10).website.name, QStringLiteral("Renamed"));
    page.model().deleteWebsite(websites.websites().at(3).id);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(listed(), websites.websites());
    EXPECT_EQ(resets, 0);
}

// Releases the data files' gate however the test ends.
struct HeldWebsitesFile {
    explicit HeldWebsitesFile(const QString& path) { DataWriteGate::shared().hold({path}); }
    ~HeldWebsitesFile() { DataWriteGate::shared().release(); }
};

// The sheet closed with Escape while its sites are being stored, and the same lines registered again
// from a new sheet: the new import says it waits, then passes over every site the first stored. No
// address is stored twice, and the page's line says what happened.
TEST(WebsiteBulkImportProgressTest, ASecondSheetWaitsForTheImportUnderWayAndStoresNoSiteTwice)
{
    constexpr int kLines = 3200;
    const QString lines = bulkProgressLines(kLines, -1);
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        WebsitesPageAtHand at(language);
        WebsiteSettingsPage& page = *at.page;
        WebsiteStore& websites = *at.websites;
        const qsizetype before = websites.websites().size();
        std::optional<HeldWebsitesFile> held;

        // The first sheet is closed once a batch is stored, the next batch's write held back.
        qsizetype storedFirst = 0;
        QTimer::singleShot(0, [&] {
            auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
            ASSERT_TRUE(sheet);
            sheet->setText(lines);
            ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->registerButton()->isEnabled(); }, 10000));
            QObject::connect(
                sheet, &WebsiteBulkImportSheet::importProgressed, sheet, [&, sheet](int done, int) {
                    if (done > 0 && !held) {
                        storedFirst = websites.websites().size();
                        held.emplace(at.path);
                        QTimer::singleShot(0, sheet,
                                           [sheet] { QTest::keyClick(sheet->editor(), Qt::Key_Escape); });
                    }
                });
            QTest::keyClick(sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
        });
        bulkImportUntilClosed(page);
        ASSERT_TRUE(held) << "the first import was over before its sheet closed";
        // The next batch shows in the list as it is handed to the store, its write held back; the
        // import waits for that write from then on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return websites.websites().size() > storedFirst; }, 10000));
        const qsizetype midway = websites.websites().size();

        int planned = 0;
        QString waiting;
        QTimer::singleShot(0, [&] {
            auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
            ASSERT_TRUE(sheet);
            sheet->setText(lines);
            ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->registerButton()->isEnabled(); }, 10000));
            planned = int(sheet->currentPlan()->newWebsites.size());
            QTest::keyClick(sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
            waiting = sheet->progressText();
            saveScreenshot(*sheet, QStringLiteral("sites-bulk-waiting-%1").arg(language.rawValue()));
            held.reset();
        });
        bulkImportUntilClosed(page);

        EXPECT_LT(midway, before + kLines);
        EXPECT_EQ(planned, before + kLines - midway);
        EXPECT_EQ(waiting, siteText(SiteText::bulkWaiting, language, {QString::number(planned)}));
        const QList<RegisteredWebsite> onDisk =
            WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(at.path))).websites;
        EXPECT_EQ(onDisk, websites.websites());
        QSet<QString> addresses;
        for (const RegisteredWebsite& website : onDisk) {
            addresses.insert(website.urlString);
        }
        EXPECT_EQ(onDisk.size(), before + kLines);
        EXPECT_EQ(addresses.size(), onDisk.size()) << "an address was stored twice";
        EXPECT_EQ(page.model().message(),
                  siteText(SiteText::bulkImportedSkipped, language, {"0", QString::number(planned)}));
        saveScreenshot(page, QStringLiteral("sites-bulk-again-%1").arg(language.rawValue()));
    }
}

QStringList websiteAddresses(const QList<RegisteredWebsite>& websites)
{
    QStringList addresses;
    for (const RegisteredWebsite& website : websites) {
        addresses.append(website.urlString);
    }
    return addresses;
}

// "初期サイトを復元" pressed while the sheet stores a long paste, the write of its second batch held
// back: the sheet stops and says how many sites were added and in which file they are kept, the
// page's line says the same, that file holds them all, and nothing is added to the default sites.
TEST(WebsiteBulkImportProgressTest, ARestoreEndsTheImportUnderWayAndTheSheetSaysSo)
{
    constexpr int kLines = 3200;
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        WebsitesPageAtHand at(language);
        WebsiteSettingsPage& page = *at.page;
        WebsiteStore& websites = *at.websites;
        std::mutex mutex;
        std::condition_variable changed;
        int writes = 0;
        bool held = false;
        bool released = false;
        websites.setBackgroundWriteHook([&](quint64) -> std::optional<QString> {
            std::unique_lock lock(mutex);
            if (++writes == 2) {
                held = true;
                changed.wait(lock, [&released] { return released; });
            }
            return std::nullopt;
        });
        const auto release = [&] {
            const std::lock_guard lock(mutex);
            released = true;
            changed.notify_all();
        };
        QString asked;
        page.confirm = [&asked](const QString&, const QString& message, const QString&,
                                const auto& confirmed) {
            asked = message;
            confirmed();
        };

        QString kept;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* sheet = page.findChild<WebsiteBulkImportSheet*>();
            ASSERT_TRUE(sheet);
            sheet->setText(bulkProgressLines(kLines, -1));
            ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->registerButton()->isEnabled(); }, 10000));
            QTest::keyClick(sheet->editor(), Qt::Key_Return, Qt::ControlModifier);
            const bool writeHeld = QTest::qWaitFor(
                [&] {
                    const std::lock_guard lock(mutex);
                    return held;
                },
                10000);
            if (writeHeld) {
                page.restoreButton()->click();
            }
            release();
            ASSERT_TRUE(writeHeld);
            const QStringList copies =
                QDir(at.dir.path()).entryList({"websites.json.replaced-*"}, QDir::Files);
            ASSERT_EQ(copies.size(), 1);
            kept = copies.first();
            const qsizetype added = std::count_if(
                websites.websites().cbegin(), websites.websites().cend(),
                [](const RegisteredWebsite& website) { return website.name.startsWith("Site "); });
            EXPECT_EQ(added, 0) << "sites were added to the default sites";
            const QList<RegisteredWebsite> copy =
                WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(at.dir.filePath(kept)))).websites;
            const qsizetype inCopy =
                std::count_if(copy.cbegin(), copy.cend(), [](const RegisteredWebsite& website) {
                    return website.name.startsWith("Site ");
                });
            shown =
                language == AppLanguage::japanese
                    ? QStringLiteral(
                          "%1件を登録して止まりました。初期サイトを復元したため、残りは登録しませんでし"
                          "た。登録したサイトは復元前の一覧「%2」に残っています。")
                          .arg(inCopy)
                          .arg(kept)
                    : QStringLiteral("Stopped after adding %1. The default sites were restored, so the rest "
                                     "were not added. The sites added are in the earlier list, kept as “%2”.")
                          .arg(inCopy)
                          .arg(kept);
            EXPECT_GE(inCopy, 2 * WebsiteBulkImport::kMinimumBatch) << "the batch held back was not kept";
            const bool said =
                QTest::qWaitFor([&] { return !sheet->isVisible() || sheet->progressText() == shown; }, 10000);
            EXPECT_TRUE(said) << sheet->progressText().toStdString();
            EXPECT_TRUE(sheet->isVisible());
            saveScreenshot(*sheet, QStringLiteral("sites-bulk-restored-%1").arg(language.rawValue()));
            sheet->reject();
        });
        bulkImportUntilClosed(page);
        release();
        websites.setBackgroundWriteHook({});
        websites.finishWrites();
        QTest::qWait(50);

        EXPECT_EQ(asked, siteText(SiteText::restoreMessage, language, {"websites.json.replaced-…"}));
        EXPECT_EQ(page.model().message(), shown);
        const QList<RegisteredWebsite> onDisk =
            WebsiteJson::decodeWebsites(JsonRead::parse(readWholeFile(at.path))).websites;
        EXPECT_EQ(onDisk, websites.websites());
        EXPECT_EQ(websiteAddresses(onDisk).join(' ').toStdString(),
                  websiteAddresses(DefaultWebsites::values()).join(' ').toStdString());
        saveScreenshot(page,
                       QStringLiteral("sites-websites-restored-mid-import-%1").arg(language.rawValue()));
    }
}

} // namespace

namespace {

// Presses "初期サイトを復元", takes the question's text and a picture of it, and answers no.
void answerRestoreQuestion(WebsiteSettingsPage& page, const QString& picture, QString& asked)
{
    page.restoreButton()->click();
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible()) {
            box = found;
        }
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    asked = box->informativeText();
    settle();
    saveScreenshot(*box, picture);
    box->escapeButton()->click();
}

// The page opened while a long list of sites is still read at start appears at once, saying the
// sites are coming, and lists them, the first one in the editor, once they are in.
TEST(WebsitesPageWhileTheSitesAreReadTest, ThePageAppearsAtOnceAndListsTheSitesOnceIn)
{
    WebsiteStore::setBackgroundReadBytes(0);
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    QList<RegisteredWebsite> sites;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = QString::fromUtf8(name);
        site.urlString = QStringLiteral("https://%1.example/").arg(site.name.toLower());
        sites.append(site);
    }
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        WebsitesPageAtHand at(language, [&sites](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QuorlinJson::encode(WebsiteJson::encodeWebsites(sites)));
        });
        WebsiteSettingsPage& page = *at.page;
        EXPECT_FALSE(at.websites->isLoaded()) << "the page waited for the sites";
        const auto* empty = page.findChild<QLabel*>("websites-empty");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->text(), language.text(UiText::viewWebsitesLoading));
        saveScreenshot(page, QStringLiteral("sites-websites-loading-%1").arg(language.rawValue()));
        ASSERT_TRUE(eventually([&] { return page.listModel()->rowCount() == 3; }));
        EXPECT_FALSE(empty->isVisible());
        EXPECT_EQ(page.model().selectedID(), sites.first().id);
        EXPECT_EQ(page.model().draft().name, "Alpha");
    }
}

// A websites.json that links to itself: the page shows the built-in sites and says, in the
// interface's language, that the file could not be read and will be kept aside; the first save
// keeps the link aside as it was. The question before a restore names the file the user will find:
// the unreadable one kept aside, and once a site is saved, the copy of the list on view.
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
        EXPECT_EQ(
            message,
            japanese
                ? path + " を読めませんでした（たどれないリンクです（自分自身を指すリンクなど））。"
                         "初期サイトを表示しています。ここで保存すると、この一覧がWebサイトの一覧になります。"
                         "元のファイルは保存の前に別名で残し、そのサイトに記録したショートカットも消さずに残"
                         "します。"
                : path + " could not be read (a link that cannot be followed, such as one to "
                         "itself). The default sites are shown. Saving here makes this list your "
                         "list of websites; the file is first kept aside under another name, and "
                         "the shortcuts recorded for its sites are kept.");
        ASSERT_TRUE(page.model().status());
        EXPECT_TRUE(page.model().status()->isError);
        saveScreenshot(page, QStringLiteral("sites-websites-unreadable-%1").arg(language.rawValue()));
        QString asked;
        answerRestoreQuestion(
            page, QStringLiteral("sites-restore-question-unreadable-%1").arg(language.rawValue()), asked);
        EXPECT_EQ(asked,
                  siteText(SiteText::restoreMessageUnreadable, language, {"websites.json.unreadable-…"}));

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
        answerRestoreQuestion(page, QStringLiteral("sites-restore-question-%1").arg(language.rawValue()),
                              asked);
        EXPECT_EQ(asked, siteText(SiteText::restoreMessage, language, {"websites.json.replaced-…"}));
        EXPECT_EQ(at.websites->websites().last(), mine) << "the question restored the default sites";
    }
}

// A list cut in half: the notice about the built-in sites standing in for it stays on the page's
// line while they are on view, through "Add", a row chosen and a save refused (under the refusal),
// so that it is there to read at the save. The save says it saved, and the list is the user's from then on:
// the notice does not return.
TEST(WebsitesFileUnreadableTest, TheNoticeAboutSavingStaysWhileTheStandInListIsOnView)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        WebsitesPageAtHand at(language, [](const QString& path) {
            const QByteArray whole =
                QuorlinJson::encode(WebsiteJson::encodeWebsites(DefaultWebsites::values()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(whole.left(whole.size() / 2));
        });
        WebsiteSettingsPage& page = *at.page;
        const SettingsSaveBar& bar = *page.editor()->saveBar();
        const auto shown = [&bar, &page] {
            return bar.statusLabel()->isVisibleTo(&page) ? bar.statusLabel()->text() : QString();
        };
        ASSERT_TRUE(eventually([&] { return !shown().isEmpty(); }));
        const QString notice = shown();
        EXPECT_TRUE(notice.endsWith(siteText(SiteText::listUnreadable, language, {QString()}).trimmed()))
            << notice.toStdString();

        page.addButton()->click();
        EXPECT_EQ(shown(), notice) << "a new site cleared it";
        saveScreenshot(page, QStringLiteral("sites-websites-unreadable-new-%1").arg(language.rawValue()));
        page.list()->setCurrentIndex(page.listModel()->index(1, 0));
        EXPECT_EQ(page.model().selectedID(), at.websites->websites().at(1).id);
        EXPECT_EQ(shown(), notice) << "a row chosen cleared it";

        page.addButton()->click();
        page.editor()->saveBar()->saveButton()->click(); // refused: no name
        const QString refused = shown();
        EXPECT_NE(refused, notice) << "the refusal was not shown";
        EXPECT_TRUE(refused.endsWith("\n" + notice)) << "the refusal pushed the notice away";
        settle();
        saveScreenshot(page, QStringLiteral("sites-websites-unreadable-refused-%1").arg(language.rawValue()));
        QTest::keyClicks(page.editor()->nameField(), "Mine");
        EXPECT_TRUE(shown().endsWith(notice)) << "the notice was gone as the name was typed";
        QTest::keyClicks(page.editor()->addressField(), "https://mine.example");
        page.editor()->saveBar()->saveButton()->click();
        EXPECT_EQ(shown(), siteText(SiteText::websiteSaved, language));
        page.list()->setCurrentIndex(page.listModel()->index(0, 0));
        EXPECT_EQ(shown(), QString()) << "the notice outlived the save";
        at.websites->finishWrites();
    }
}

} // namespace
