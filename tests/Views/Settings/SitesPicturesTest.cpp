#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteIconWork.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/SymbolPictures.h"
#include "Support/TestImages.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Settings/ApplicationSettingsPage.h"
#include "Views/Settings/WebsiteBulkImportSheet.h"
#include "Views/Settings/WebsiteSettingsPage.h"
#include "Views/Shared/CopyableLinesView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Before a picture: the window is on the screen and done with the layouts the last change started.
bool sitesPictureReady(QWidget& window)
{
    return QTest::qWaitForWindowExposed(&window) && laidOut(&window);
}

// Both pages, filled, at the size the settings window gives them, in both languages.
TEST(SitesPicturesTest, PagesEditorsAndTheBulkSheet)
{
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        QTemporaryDir dir;
        FakeUserDefaults defaults;
        AppSettings settings{defaults};
        settings.setAppLanguage(language);
        WebsiteStore websites(dir.filePath("websites.json"));
        ApplicationAliasStore aliases(dir.path());
        UsageStore usage(dir.path());
        WorkflowStore workflows(dir.path());
        RegisteredWebsite first = websites.websites().first();
        first.aliases = {"けんさく", "search"};
        first.tags = {"仕事"};
        first.globalShortcut = "command+option+g";
        // A wide picture, which reaches beyond the icon's square on the left and right alike.
        QImage wide = filledImage(1024, 512, QColor(0x1A, 0x73, 0xE8));
        QPainter(&wide).fillRect(256, 0, 512, 512, QColor(0xFB, 0xBC, 0x04));
        const auto wideIcon = websites.saveIcon(pngBytes(wide), "wide");
        ASSERT_TRUE(std::holds_alternative<QString>(wideIcon));
        first.iconFilename = std::get<QString>(wideIcon);
        websites.upsert(first);
        usage.pin({QStringLiteral("website:") + first.id.toString(QUuid::WithoutBraces)});
        // Icons: a picture of the second site's own, and a rule's for the sites of its host.
        RegisteredWebsite second = websites.websites().at(1);
        const auto own = websites.saveIcon(filledPng(512, 512, QColor(0x34, 0xA8, 0x53)), "own");
        ASSERT_TRUE(std::holds_alternative<QString>(own));
        second.iconFilename = std::get<QString>(own);
        websites.upsert(second);
        const auto ruled = websites.saveIcon(filledPng(512, 512, QColor(0xFB, 0xBC, 0x04)), "rule");
        ASSERT_TRUE(std::holds_alternative<QString>(ruled));
        ASSERT_EQ(websites.upsertIconRule({QUuid::createUuid(), "drive.google.com", std::get<QString>(ruled)},
                                          false),
                  std::nullopt);
        const QString raw = language.rawValue();

        {
            WebsiteSettingsPage page({websites, settings, &workflows, &aliases, nullptr, {}}, &usage);
            page.resize(940, 720);
            page.show();
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-%1").arg(raw));
            // The editor whole, down to its icon group.
            if (auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("website-editor-scroll"))) {
                saveScreenshot(*scroll->widget(), QStringLiteral("sites-website-editor-full-%1").arg(raw));
            }
            page.model().makeNewWebsite();
            page.model().save();
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-new-%1").arg(raw));
            page.model().setSearchText("zzz");
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-nomatch-%1").arg(raw));
        }
        {
            // With the dock at hand the rows get tick boxes; two ticked, then the bar's result.
            DockStore dock(dir.path());
            WebsiteSettingsPage page({websites, settings, &workflows, &aliases, nullptr, {}}, &usage, &dock);
            page.resize(940, 720);
            page.show();
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-ticks-%1").arg(raw));
            page.toggleTick(1);
            page.toggleTick(2);
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-ticked-%1").arg(raw));
            emit page.bulkBar()->addToDockRequested();
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-added-%1").arg(raw));
        }
        {
            WebsiteBulkImportSheet sheet(websites.websites(), {}, language);
            sheet.show();
            ASSERT_TRUE(sitesPictureReady(sheet));
            saveScreenshot(sheet, QStringLiteral("sites-bulk-empty-%1").arg(raw));
            sheet.setText(
                QStringLiteral(
                    "TimeRex\thttps://timerex.net\n社内ポータル | https://intranet.example.com/portal\n") +
                websites.websites().first().name + "  " + websites.websites().first().urlString);
            ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
            ASSERT_TRUE(sitesPictureReady(sheet));
            saveScreenshot(sheet, QStringLiteral("sites-bulk-filled-%1").arg(raw));
            // A key typed: until the pause in typing is over, the shown plan is not the text's.
            QTest::keyClick(sheet.editor(), Qt::Key_X);
            saveScreenshot(sheet, QStringLiteral("sites-bulk-typing-%1").arg(raw));
        }
        {
            // Refused lines listed under the text, each with its number and why.
            WebsiteBulkImportSheet sheet(websites.websites(), {}, language);
            sheet.show();
            sheet.setText(QStringLiteral("TimeRex\thttps://timerex.net\n"
                                         "社内Wiki | https://user:secret@wiki.example.com/\n"
                                         "ブックマーク\n"
                                         "Dee|https://d.example.com/\n"
                                         "https://user:secret\u2028@files.example.com/\n"
                                         "Build\thttps:ci:token@build.example.com\n"
                                         "Docs\thttps://docs.example.com"));
            ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 5000));
            ASSERT_TRUE(sitesPictureReady(sheet));
            saveScreenshot(sheet, QStringLiteral("sites-bulk-refused-%1").arg(raw));
        }
        {
            // The wrong clipboard: thousands of lines with no address, the list scrolled to its end
            // with the keyboard on it and the last two lines selected.
            WebsiteBulkImportSheet sheet(websites.websites(), {}, language);
            sheet.show();
            QString text;
            for (int n = 1; n <= 12'000; ++n) {
                text += QStringLiteral("議事録 %1 / meeting notes from the wrong clipboard\n").arg(n);
            }
            sheet.setText(text);
            ASSERT_TRUE(QTest::qWaitFor([&sheet] { return sheet.currentPlan().has_value(); }, 30000));
            ASSERT_TRUE(sitesPictureReady(sheet));
            saveScreenshot(sheet, QStringLiteral("sites-bulk-refused-many-%1").arg(raw));
            sheet.refusedList()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(sheet.refusedList(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(sheet.refusedList(), Qt::Key_Up, Qt::ShiftModifier);
            ASSERT_TRUE(sitesPictureReady(sheet));
            saveScreenshot(sheet, QStringLiteral("sites-bulk-refused-many-end-%1").arg(raw));
        }
        {
            QList<IndexedApplication> installed;
            for (const char* name : {"Calculator", "テキストエディタ", "Files", "Terminal", "Web Browser"}) {
                installed.append(IndexedApplication(
                    QString::fromUtf8(name), QString::fromUtf8(name) + ".desktop",
                    QUrl::fromLocalFile(
                        QStringLiteral("/usr/share/applications/%1.desktop").arg(QString::fromUtf8(name)))));
            }
            aliases.save(installed.at(1), {"めも", "memo"}, QStringLiteral("control+option+t"),
                         QStringList{"仕事"});
            usage.pin({"app:Files.desktop"});
            ApplicationSettingsPage page(
                {aliases, settings, &usage, &workflows, &websites, [installed] { return installed; }},
                nullptr);
            page.resize(940, 720);
            page.show();
            ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
            page.model().select(installed.at(1).url.path());
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-applications-%1").arg(raw));

            DockStore dock(dir.path());
            ApplicationSettingsPage ticking(
                {aliases, settings, &usage, &workflows, &websites, [installed] { return installed; }},
                nullptr, &dock);
            ticking.resize(940, 720);
            ticking.show();
            ASSERT_TRUE(eventually([&] { return !ticking.model().isLoading(); }, 5000));
            ticking.model().select(installed.at(1).url.path());
            ticking.toggleTick(0);
            ticking.toggleTick(3);
            ASSERT_TRUE(sitesPictureReady(ticking));
            saveScreenshot(ticking, QStringLiteral("sites-applications-ticked-%1").arg(raw));
            emit ticking.bulkBar()->pinRequested();
            ASSERT_TRUE(sitesPictureReady(ticking));
            saveScreenshot(ticking, QStringLiteral("sites-applications-pinned-%1").arg(raw));
        }
        {
            ApplicationSettingsPage page({aliases, settings, &usage, &workflows, &websites,
                                          [] { return QList<IndexedApplication>(); }},
                                         nullptr);
            page.resize(940, 720);
            page.show();
            ASSERT_TRUE(eventually([&] { return !page.model().isLoading(); }, 5000));
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-applications-empty-%1").arg(raw));
        }
        {
            // A fetched icon waits for saving: the editor shows it, its line reads as an error.
            WebsiteIconWork work(websites, [](const QUrl&) {
                return WebsiteIconFetcher::Result(filledPng(64, 64, Qt::darkCyan));
            });
            WebsiteSettingsPage page({websites, settings, &workflows, &aliases, &work, {}}, &usage);
            page.resize(940, 720);
            page.show();
            ASSERT_TRUE(sitesPictureReady(page));
            page.model().fetchDraftIcon();
            ASSERT_TRUE(eventually([&] { return page.model().message().has_value(); }, 5000));
            ASSERT_TRUE(sitesPictureReady(page));
            saveScreenshot(page, QStringLiteral("sites-websites-icon-fetched-%1").arg(raw));
        }
    }
}

} // namespace

namespace {

// The websites page's "URL別アイコン" shows the picture of a photo on a tilted card, and the
// applications page's reload button its clockwise arrow: the program's own, in the text colour,
// light and dark, whatever the desktop's icon theme offers.
TEST(SitesPicturesTest, TheIconRulesAndReloadButtonsShowTheProgramsOwnSymbols)
{
    const ColourfulIconTheme theme;
    const QPalette saved = QGuiApplication::palette();
    const auto restore = qScopeGuard([saved] { QGuiApplication::setPalette(saved); });
    for (const bool dark : {false, true}) {
        QGuiApplication::setPalette(dark ? darkTestPalette() : saved);
        const QColor text = QGuiApplication::palette().color(QPalette::Text);
        for (const AppLanguage language : AppLanguage::allCases()) {
            QTemporaryDir dir;
            FakeUserDefaults defaults;
            AppSettings settings{defaults};
            settings.setAppLanguage(language);
            WebsiteStore websites(dir.filePath("websites.json"));
            ApplicationAliasStore aliases(dir.path());
            UsageStore usage(dir.path());
            WorkflowStore workflows(dir.path());
            const QString name = language.rawValue() + (dark ? "-dark" : "");

            WebsiteSettingsPage sites({websites, settings, &workflows, &aliases, nullptr, {}}, &usage);
            sites.resize(940, 720);
            sites.show();
            ASSERT_TRUE(sitesPictureReady(sites));
            saveScreenshot(sites, "sites-websites-symbols-" + name);
            QPushButton* rules = nullptr;
            for (QPushButton* button : sites.findChildren<QPushButton*>()) {
                if (button->text() ==
                    (language == AppLanguage::japanese ? "URL別アイコン" : "Icons by URL")) {
                    rules = button;
                }
            }
            ASSERT_NE(rules, nullptr) << name.toStdString();
            EXPECT_TRUE(showsSymbol(rules->grab().toImage(), "photo.on.rectangle.angled", text,
                                    rules->iconSize().width()))
                << name.toStdString();

            ApplicationSettingsPage applications({aliases, settings, &usage, &workflows, &websites,
                                                  [] { return QList<IndexedApplication>(); }},
                                                 nullptr);
            applications.resize(940, 720);
            applications.show();
            ASSERT_TRUE(eventually([&] { return !applications.model().isLoading(); }, 5000));
            ASSERT_TRUE(sitesPictureReady(applications));
            saveScreenshot(applications, "sites-applications-symbols-" + name);
            auto* reload = applications.findChild<QToolButton*>("applications-reload");
            ASSERT_NE(reload, nullptr);
            EXPECT_TRUE(
                showsSymbol(reload->grab().toImage(), "arrow.clockwise", text, reload->iconSize().width()))
                << name.toStdString();
        }
    }
}

} // namespace
