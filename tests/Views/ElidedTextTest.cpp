/*
 * Checks that text too long for its place is cut to end in an ellipsis while the whole of it stays
 * reachable as a tooltip. The check is made on a bare label, on the builder's start card and on a
 * dashboard ranking row, the last two once per app language. The widgets are shown and events are
 * settled first, so that the layout has given them their widths before text is read. The two page
 * tests draw on the stores of LauncherStoresTest and also save a picture for each language.
 */
#include "Support/ViewTestHelpers.h"
#include "Views/Shared/ElidedLabel.h"

#include "Services/Dock/DockStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/LauncherStoresTest.h"
#include "Views/Builder/BuilderTriggerBlock.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Dashboard/DashboardPage.h"
#include "Views/Dashboard/DashboardRankingCard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>

namespace {

QString screenshotsFolder()
{
    // The folder hangs on where the test program lies, not on the working directory. mkpath makes
    // missing parents and is content with a folder that exists, so tests can call this in any
    // order.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

// A label that is too narrow for its text ends in "…" and offers the whole text as its tooltip.
void expectCutWithEllipsis(const QLabel* label, const QString& whole)
{
    // An ASSERT here leaves only this helper: the calling test goes on with its next line.
    ASSERT_NE(label, nullptr);
    // A font narrow enough to fit the whole text would make the checks below meaningless, so that
    // is reported as a failure of its own.
    ASSERT_GT(label->fontMetrics().horizontalAdvance(whole), label->contentsRect().width())
        << "the label is wide enough for the whole text: " << whole.toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << label->text().toStdString();
    // Measured against the same rectangle the whole text overflowed: an ellipsis put on a text
    // that is still too long fails here.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(label->toolTip(), whole);
}

TEST(ElidedLabelTest, CutsWithAnEllipsisOnlyWhileTooNarrowAndShowsTheWholeTextAsTooltip)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new ElidedLabel(QStringLiteral("GNU Image Manipulation Program"));
    row->addWidget(label);
    // A top-level layout holds its window to the layout's minimum size. A label that asked for the
    // width of its whole text would keep the window wider than this, and nothing would be cut.
    window.resize(90, 30);
    window.show();
    settle();
    expectCutWithEllipsis(label, QStringLiteral("GNU Image Manipulation Program"));
    EXPECT_TRUE(label->isElided());

    // The same label gets wide again: the cut has to be undone, and the tooltip, now of no use,
    // has to go.
    window.resize(600, 30);
    settle();
    EXPECT_EQ(label->text(), "GNU Image Manipulation Program");
    EXPECT_FALSE(label->isElided());
    EXPECT_TRUE(label->toolTip().isEmpty());

    // A second line would be drawn under the first: line breaks read as spaces.
    label->setFullText(QStringLiteral("first line\nsecond line"));
    settle();
    EXPECT_EQ(label->text(), "first line second line");
    window.resize(60, 30);
    settle();
    // The tooltip keeps the line break that the drawn line shows as a space.
    EXPECT_EQ(label->toolTip(), "first line\nsecond line");
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…")));
}

// The builder's start card with a command found by two long launcher phrases.
class BuilderStartCardElisionTest : public LauncherStoresTest {};

TEST_F(BuilderStartCardElisionTest, LauncherWordsEndInAnEllipsisWithTheWholeTextAsTooltip)
{
    WorkflowDefinition search;
    search.id = QStringLiteral("user.search");
    search.name = QStringLiteral("Google検索");
    search.triggerPhrases = {QStringLiteral("Googleで検索"), QStringLiteral("グーグルで検索"),
                             QStringLiteral("ウェブで調べる")};
    search.steps = {WorkflowStep{WorkflowStep::Kind::googleSearch, QStringLiteral("{query}")}};
    ASSERT_FALSE(m_workflows.add(search));
    // Both live outside the loop because the services take their addresses: each builder is gone
    // before they are.
    WebsiteStore websites(m_home.dataFolder() + "/websites.json", QString(), QString());
    SearchCoordinator applications(m_settings, m_usage, &m_workflows, nullptr, nullptr, nullptr, nullptr);

    for (const AppLanguage language : AppLanguage::allCases()) {
        // Made anew for each language, since the view takes it over by move.
        WorkflowBuilderView::Services services(m_workflows);
        services.usage = &m_usage;
        services.websites = &websites;
        services.applications = &applications;
        services.defaults = &m_defaults;
        services.language = language;
        WorkflowBuilderView builder(std::move(services));
        builder.resize(900, 640);
        builder.show();
        settle();
        builder.session().selectWorkflow(search.id);
        settle();
        BuilderTriggerBlock* card = builder.canvasPane().triggerBlock();
        ASSERT_NE(card, nullptr);
        // Looked up as a QLabel by object name and then cast without a check, so the widget of
        // this name has to be an ElidedLabel.
        const auto* words = card->findChild<QLabel*>(QStringLiteral("launcherWords"));
        ASSERT_NE(words, nullptr);
        const QString whole = static_cast<const ElidedLabel*>(words)->fullText();
        EXPECT_TRUE(whole.contains(QStringLiteral("グーグルで検索"))) << whole.toStdString();
        expectCutWithEllipsis(words, whole);
        card->grab().save(screenshotsFolder() + "/builder-start-card-long-" + language.rawValue() + ".png");
    }
}

// A dashboard ranking row of an application with a long name.
class DashboardLongNameTest : public LauncherStoresTest {};

TEST_F(DashboardLongNameTest, ARankingRowCutsALongNameWithAnEllipsisAndKeepsItWholeInTheTooltip)
{
    const QString name = QStringLiteral("GNU Image Manipulation Program Extended Edition");
    const QString id = QStringLiteral("gimp.desktop");
    const QList<IndexedApplication> applications{
        IndexedApplication(name, id, QUrl::fromLocalFile(m_home.dataHome() + "/applications/" + id))};
    UsageActivityStore activity{m_settings, m_home.dataFolder(), m_clock.clock()};
    DockStore dock{m_home.dataFolder()};
    // Six uses, one to six hours before the test clock's now: k = 0 gives -3600 seconds, k = 5
    // gives -21600. Both stores get the same key and time.
    for (int k = 0; k < 6; ++k) {
        const QDateTime at = m_clock.now().addSecs(-3600 * (k + 1));
        activity.record("app:" + id, at);
        m_usage.record("app:" + id, QString(), at);
    }
    for (const AppLanguage language : AppLanguage::allCases()) {
        m_settings.setAppLanguage(language);
        DashboardPage page(DashboardPage::Inputs{m_settings,
                                                 m_usage,
                                                 &activity,
                                                 &dock,
                                                 nullptr,
                                                 &m_workflows,
                                                 m_clock.clock(),
                                                 [&applications] { return applications; },
                                                 {},
                                                 {},
                                                 {},
                                                 "Asia/Tokyo"});
        page.resize(760, 1000);
        page.show();
        settle();
        DashboardRankingRow* row = nullptr;
        // findChildren also gives rows that are hidden, so the first one really on show is taken.
        for (DashboardRankingRow* shown : page.findChildren<DashboardRankingRow*>()) {
            if (shown->isVisible()) {
                row = shown;
                break;
            }
        }
        ASSERT_NE(row, nullptr);
        // Sets the width past the layout. No events are settled before the title is read, since a
        // new layout pass could give the row its old width back.
        row->resize(260, row->height());
        EXPECT_TRUE(row->shownTitle().endsWith(QStringLiteral("…"))) << row->shownTitle().toStdString();
        // chopped(1) takes off the "…", a single character: "GNU Image…" leaves "GNU Image", which
        // has to be how the name begins.
        EXPECT_TRUE(name.startsWith(row->shownTitle().chopped(1)));
        // Hovering the cut title shows it whole.
        const QPoint over = row->parts().title.center();
        // Sent straight to the row, so the tooltip is there when sendEvent returns, with no wait
        // for a resting mouse.
        QHelpEvent help(QEvent::ToolTip, over, row->mapToGlobal(over));
        QCoreApplication::sendEvent(row, &help);
        EXPECT_EQ(QToolTip::text(), name);
        // The application has one tooltip for all its widgets, so it is dismissed before the next
        // language's page comes up.
        QToolTip::hideText();
        page.grab().save(screenshotsFolder() + "/dashboard-long-name-" + language.rawValue() + ".png");
    }
}

} // namespace
