/*
 * Checks that long texts in the views stop at a set number of lines, mark the cut with an ellipsis
 * and keep the whole text in a tooltip. The main test walks a table of places: each entry draws
 * its text through real view code and returns a LineCapDrawn, which one loop judges by shared
 * rules in each language. Two further tests call CappedLines directly, for texts that fit and for
 * how much a cut text keeps. The places share the fixture's stores, so an entry that stores
 * something first removes what an earlier run left there.
 */
#include "Services/UsageActivityStore.h"
#include "Services/WebsiteStore.h"
#include "Support/LauncherStoresTest.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/WebsitePickerSheet.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Dashboard/ActivityHistoryList.h"
#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Launcher/CandidateRow.h"
#include "Views/Permissions/AccessibilityPermissionHelpSheet.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ElidedLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QToolTip>
#include <QUuid>

#include <functional>

namespace {

// What a place drew of a text: its lines, top to bottom, and its tooltip.
struct LineCapDrawn {
    QStringList lines;
    QString toolTip;
    QString failure; // why the lines do not all show, or fit, in the room they have
};

// A label's lines, after checking that each fits its width and all of them its height.
LineCapDrawn lineCapDrawnByLabel(const QLabel* label)
{
    LineCapDrawn drawn;
    if (!label) {
        drawn.failure = QStringLiteral("no label");
        return drawn;
    }
    // Only line breaks already in the label's text count as lines. A line that QLabel would have
    // to wrap by itself is caught by the width check below.
    drawn.lines = label->text().split(QLatin1Char('\n'));
    drawn.toolTip = label->toolTip();
    const QFontMetrics metrics = label->fontMetrics();
    // One message is kept: a later wide line replaces an earlier one, and the height check
    // replaces both.
    for (const QString& line : std::as_const(drawn.lines)) {
        if (metrics.horizontalAdvance(line) > label->contentsRect().width()) {
            drawn.failure = QStringLiteral("a line is wider than the label: ") + line;
        }
    }
    // The rectangle is far larger than the label and no word-wrap flag is given, so the height
    // comes from the text's own line breaks and not from the room the label has.
    const int needed = metrics.boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft, label->text()).height();
    if (needed > label->contentsRect().height()) {
        drawn.failure = QStringLiteral("the lines are taller than the label: %1 > %2")
                            .arg(needed)
                            .arg(label->contentsRect().height());
    }
    return drawn;
}

// The pictures are for people to look at; no check reads them. Results of mkpath and of the saves
// are ignored, so a folder that cannot be written does not fail a test.
QString lineCapScreenshots()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    return folder;
}

class LineCapTest : public LauncherStoresTest {
protected:
    // The language goes in through the services here, not through m_settings. The view is shown
    // and settled before it is returned, so that its children have their sizes when a caller
    // measures them.
    std::unique_ptr<WorkflowBuilderView> builder(AppLanguage language)
    {
        WorkflowBuilderView::Services services(m_workflows);
        services.usage = &m_usage;
        services.websites = &m_websites;
        services.defaults = &m_defaults;
        services.language = language;
        auto view = std::make_unique<WorkflowBuilderView>(std::move(services));
        view->resize(1000, 700);
        view->show();
        settle();
        return view;
    }

    // The lines of the website's row in the picker's list form that show its name (0) or address (1).
    LineCapDrawn pickedWebsite(const QString& name, const QString& address, AppLanguage language, int part)
    {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = name;
        site.urlString = address;
        // A copy, so that the loop stays valid while remove changes the store. Emptying the store
        // leaves the new site as the only row, which the row count check below relies on.
        const QList<RegisteredWebsite> stored = m_websites.websites();
        for (const RegisteredWebsite& old : stored) {
            std::ignore = m_websites.remove(old.id);
        }
        EXPECT_EQ(m_websites.upsert(site), std::nullopt);
        WebsitePickerSheet picker(m_websites, language, [](const RegisteredWebsite&) {});
        picker.show();
        picker.setDisplayMode(ResourcePickerSheet::DisplayMode::list);
        settle();
        // The part is in the file name so that the name and address runs do not overwrite each
        // other's picture.
        picker.grab().save(lineCapScreenshots() + "/line-cap-website-picker-" + QString::number(part) + "-" +
                           language.rawValue() + ".png");
        const auto* list = picker.findChild<QListView*>();
        if (!list || list->model()->rowCount() != 1) {
            return {{}, {}, "no row"};
        }
        // The tip holds the name on its first line and the address on its second, and `part` picks
        // one of them by index. This works only while the name itself has no line break.
        const QString tip = list->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        // What the tile draws: the name's lines, then the address's one line.
        const QStringList lines = picker.tileLines(0);
        // With a name on two lines there are three lines in all: part 0 takes the first two, part
        // 1 the last.
        const QStringList shown = part == 0 ? lines.mid(0, lines.size() - 1) : lines.mid(lines.size() - 1);
        // The tile's own fonts and widths are checked by the pickers' tests.
        LineCapDrawn drawn{shown, tip.section('\n', part, part), {}};
        return drawn;
    }

    // The stores here are built from m_home, m_settings and m_clock, which belong to the base
    // fixture and so exist before these members.
    WebsiteStore m_websites{m_home.dataFolder() + "/websites.json", QString(), QString()};
    UsageActivityStore m_activity{m_settings, m_home.dataFolder(), m_clock.clock()};
};

// Every text capped at a few lines, given far more than they hold: at most that many lines drawn,
// the last ending in "…" (or "…" in the middle of a path), and the whole text as the tooltip.
TEST_F(LineCapTest, LongTextsStopAtTheirLinesWithAnEllipsisAndShowWholeInTheTooltip)
{
    // 783 characters with no line break, so each break drawn comes from wrapping. It mixes a
    // script written without spaces with one that has them. The closing END makes a tooltip that
    // lost its tail fail the comparison with the whole text.
    const QString prose =
        QStringLiteral("とても長い説明の文 a long sentence ").repeated(30) + QStringLiteral("END");
    // The start and the end differ from the repeated middle, so the checks can tell that both ends
    // of the path survived the cut.
    const QString path = QStringLiteral("/opt/") + QStringLiteral("a-rather-deep-folder/").repeated(20) +
                         QStringLiteral("quorlin");
    struct Place {
        const char* name;
        // The exact number expected, not just an upper limit, since each text is long enough to
        // fill its lines.
        int lines;
        // Only selects which checks the loop runs. It is not handed to `draw`, so it has to agree
        // with how the view itself cuts the text.
        Qt::TextElideMode mode;
        QString text;
        std::function<LineCapDrawn(const QString& text, AppLanguage language)> draw;
    };
    const QList<Place> places{
        {"launcher-row-title", 2, Qt::ElideRight, prose,
         [](const QString& text, AppLanguage) {
             // The layout is worked out for a width of 600 without any widget, so there is no
             // label to measure and `failure` stays empty.
             const CandidateRow::TextLayout row = CandidateRow::layOut(text, {}, {}, false, 600);
             return LineCapDrawn{row.titleLines, CandidateRow::toolTip(text, {}, row), {}};
         }},
        {"launcher-row-subtitle", 2, Qt::ElideRight, prose,
         [](const QString& text, AppLanguage) {
             // The title is short, so only the subtitle has anything to cut.
             const CandidateRow::TextLayout row = CandidateRow::layOut("Title", {}, text, false, 600);
             return LineCapDrawn{row.subtitleLines, CandidateRow::toolTip("Title", text, row), {}};
         }},
        {"dashboard-tile-caption", 2, Qt::ElideRight, prose,
         [](const QString& text, AppLanguage language) {
             DashboardSummaryTile tile("Runs", "42", text, "bolt");
             tile.resize(220, 200);
             tile.show();
             settle();
             tile.grab().save(lineCapScreenshots() + "/line-cap-tile-" + language.rawValue() + ".png");
             return lineCapDrawnByLabel(tile.findChild<QLabel*>("dashboard-tile-caption"));
         }},
        {"dashboard-tile-value", 1, Qt::ElideRight, prose,
         [](const QString& text, AppLanguage) {
             DashboardSummaryTile tile("Most used", text, "caption", "star");
             tile.resize(220, 200);
             tile.show();
             settle();
             // The value is read through shownText() and wrapped as a list of one, so for this
             // place it is the ellipsis check that shows the text was cut.
             const auto* value = tile.findChild<DashboardTileValue*>();
             return value ? LineCapDrawn{{value->shownText()}, value->toolTip(), {}}
                          : LineCapDrawn{{}, {}, "no value"};
         }},
        {"activity-history-input", 2, Qt::ElideRight, prose,
         [this](const QString& text, AppLanguage language) {
             // The page's inputs carry no language, so it is set in the settings before the page
             // is built.
             m_settings.setAppLanguage(language);
             // Leaves the new record as the only one, so that row 0 below is sure to be it.
             m_history.clear();
             // The input has line breaks of its own on top of its length. The two extra lines must
             // not add to the lines drawn, and they are why the loop asks only that the tooltip
             // starts with the text.
             m_history.record(text + QStringLiteral("\nsecond line\nthird line"), "Terminal", "App");
             ActivityHistoryPage page(ActivityHistoryPage::Inputs{
                 m_settings, m_history, &m_activity, {}, [](const QString&) { return true; }});
             page.resize(680, 500);
             page.show();
             settle();
             page.grab().save(lineCapScreenshots() + "/line-cap-history-" + language.rawValue() + ".png");
             // The list draws its rows itself: their lines, checked against the room they are
             // drawn in, and the tip its input shows.
             const ActivityHistoryList& list = *page.list();
             const QRect room = list.inputRect(0);
             // Sends the event that hovering would cause, aimed at the middle of the input, so the
             // test need not move the pointer or wait for the tooltip delay.
             QHelpEvent help(QEvent::ToolTip, room.center(), list.mapToGlobal(room.center()));
             QCoreApplication::sendEvent(page.list(), &help);
             LineCapDrawn drawn{list.shownInput(0), QToolTip::isVisible() ? QToolTip::text() : QString(), {}};
             // The application has a single tooltip, so it is put away to keep a later run from
             // reading this one's text.
             QToolTip::hideText();
             // The measuring font is rebuilt from the application font at normal weight, not taken
             // from the list. If the list draws its input in another font, this has to change with
             // it.
             QFont font = QApplication::font();
             font.setWeight(QFont::Normal);
             const QFontMetrics metrics(font);
             for (const QString& line : std::as_const(drawn.lines)) {
                 if (metrics.horizontalAdvance(line) > room.width()) {
                     drawn.failure = QStringLiteral("a line is wider than its room: ") + line;
                 }
             }
             const int needed = metrics
                                    .boundingRect(QRect(0, 0, 8192, 8192), Qt::AlignLeft,
                                                  drawn.lines.join(QLatin1Char('\n')))
                                    .height();
             if (needed > room.height()) {
                 drawn.failure = QStringLiteral("the lines are taller than their room");
             }
             return drawn;
         }},
        {"builder-error", 2, Qt::ElideRight, prose,
         [this](const QString& text, AppLanguage language) {
             auto view = builder(language);
             view->session().showMessages({}, text);
             // The message arrives after the view was first laid out, so the layout has to settle
             // again before the error line is measured.
             settle();
             view->grab().save(lineCapScreenshots() + "/line-cap-builder-error-" + language.rawValue() +
                               ".png");
             return lineCapDrawnByLabel(view->canvasPane().errorLine());
         }},
        {"builder-step-summary", 2, Qt::ElideRight, prose,
         [this](const QString& text, AppLanguage language) {
             WorkflowDefinition command;
             command.id = QStringLiteral("user.long");
             command.name = QStringLiteral("Long");
             command.steps = {WorkflowStep{WorkflowStep::Kind::copyText, text}};
             // The run for the previous language left a command with this id. On the first run
             // there is nothing to remove, so the result is ignored.
             std::ignore = m_workflows.remove(command.id);
             EXPECT_FALSE(m_workflows.add(command));
             // Built after the command is stored, so that the session can select it by id.
             auto view = builder(language);
             view->session().selectWorkflow(command.id);
             settle();
             const QList<BuilderStepCard*> cards = view->canvasPane().cards();
             view->grab().save(lineCapScreenshots() + "/line-cap-step-summary-" + language.rawValue() +
                               ".png");
             return cards.isEmpty() ? LineCapDrawn{{}, {}, "no step card"}
                                    : lineCapDrawnByLabel(cards.first()->summaryLabel());
         }},
        {"accessibility-app-path", 2, Qt::ElideMiddle, path,
         [](const QString& text, AppLanguage language) {
             // Declared before the sheet that is given it, so that it is destroyed after the
             // sheet.
             AccessibilityPermissionMonitor monitor([] { return false; }, false);
             AccessibilityPermissionHelpSheet sheet(monitor, CodeSignatureKind::unknown, text, language, {});
             sheet.show();
             settle();
             sheet.grab().save(lineCapScreenshots() + "/line-cap-app-path-" + language.rawValue() + ".png");
             return lineCapDrawnByLabel(sheet.findChild<QLabel*>("accessibility-app-path"));
         }},
        {"website-picker-name", 2, Qt::ElideRight, prose,
         [this](const QString& text, AppLanguage language) {
             // The address is short, so only the name needs cutting.
             return pickedWebsite(text, "https://docs.example/", language, 0);
         }},
        {"website-picker-address", 1, Qt::ElideRight,
         QStringLiteral("https://docs.example/") + QStringLiteral("search-section/").repeated(40),
         [this](const QString& text, AppLanguage language) {
             return pickedWebsite("Docs", text, language, 1);
         }},
    };
    for (const Place& place : places) {
        // Each language draws the place afresh, while the fixture and its stores live on through
        // the whole loop.
        for (const AppLanguage language : AppLanguage::allCases()) {
            SCOPED_TRACE(std::string(place.name) + " " + language.rawValue().toStdString());
            const LineCapDrawn drawn = place.draw(place.text, language);
            EXPECT_TRUE(drawn.failure.isEmpty()) << drawn.failure.toStdString();
            // Stops the whole test, since first() and last() below need at least one line. A
            // missing widget has already reported its reason through `failure`.
            ASSERT_FALSE(drawn.lines.isEmpty());
            EXPECT_EQ(drawn.lines.size(), place.lines) << "a long text fills its lines, and no more";
            if (place.mode == Qt::ElideMiddle) {
                // The ellipsis may fall on either line, so the lines are joined before looking for
                // it. Joining adds nothing between them, so the path's start and end can be
                // compared as written.
                const QString shown = drawn.lines.join(QString());
                EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
                EXPECT_TRUE(shown.startsWith(QStringLiteral("/opt/a-rather"))) << shown.toStdString();
                EXPECT_TRUE(shown.endsWith(QStringLiteral("/quorlin"))) << shown.toStdString();
            } else {
                EXPECT_TRUE(drawn.lines.last().endsWith(QStringLiteral("…")))
                    << drawn.lines.last().toStdString();
                // Four characters are enough to show that the cut took the end and not the start:
                // "http" for the address, for example.
                EXPECT_TRUE(drawn.lines.first().startsWith(place.text.left(4)));
            }
            // A prefix check, because a tooltip may go on after the text, as with the further
            // lines of the history input.
            EXPECT_TRUE(drawn.toolTip.startsWith(place.text)) << drawn.toolTip.left(80).toStdString();
        }
    }
}

// A text that fits shows whole, on as many lines as it has, with no tooltip; the line breaks of a
// multi-line text start new lines; one line reads them as spaces.
TEST(CappedLinesTest, ShortTextsShowWholeAndLineBreaksStartLines)
{
    const QFont font;
    // A "\r\n" counts as one break, not two. An empty text gives no lines at all, rather than one
    // empty line, so code that takes the first or last line has to check for that.
    const struct {
        QString text;
        int lines;
        Qt::TextElideMode mode;
        QStringList shown;
    } cases[] = {
        {"short", 2, Qt::ElideRight, {"short"}},
        {"first\r\nsecond", 2, Qt::ElideRight, {"first", "second"}},
        {"first\nsecond", 1, Qt::ElideRight, {"first second"}},
        {"/usr/bin/x", 2, Qt::ElideMiddle, {"/usr/bin/x"}},
        {"", 2, Qt::ElideRight, {}},
    };
    for (const auto& c : cases) {
        const CappedLines::Shown shown = CappedLines::lines(c.text, font, 400, c.lines, c.mode);
        EXPECT_EQ(shown.lines, c.shown) << c.text.toStdString();
        EXPECT_FALSE(shown.isCut) << c.text.toStdString();
        // The tooltip depends on the flag from the same call: with isCut false it is empty, so a
        // text already shown whole is not repeated.
        EXPECT_TRUE(CappedLines::toolTip(c.text, shown.isCut).isEmpty());
    }
    // A text of a megabyte is cut as fast as a short one and its tooltip stays readable.
    const QString huge = QStringLiteral("x").repeated(1'000'000);
    const CappedLines::Shown cut = CappedLines::lines(huge, font, 300, 2, Qt::ElideMiddle);
    EXPECT_TRUE(cut.isCut);
    EXPECT_EQ(cut.lines.size(), 2);
    // The tooltip of a cut text has a limit of its own: a million characters come back as fewer
    // than 2100. The long texts of the places test are all under 800 characters and are expected
    // whole.
    EXPECT_LT(CappedLines::toolTip(huge, true).size(), 2100);
}

// A text too long for its lines shows as much of it as they hold. Cut in the middle, it keeps the
// most of its start and end that fit around "…", the start one character longer when they cannot be
// even: one character more, on the side whose turn it is, needs a third line. Cut at its end, a text
// of letters each carrying a stack of marks (many units to a character) fills both its lines.
TEST(CappedLinesTest, ACutTextShowsTheMostItsLinesHold)
{
    const QFont font;
    // 416 letters without a space, so there are no word ends to break at and a line can be filled
    // to its last letter.
    const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(8);
    // Allowing three lines is enough to find out whether a text fits in two: if it does not, the
    // third line is used.
    const auto needsAThirdLine = [&font](const QString& text, int width) {
        return CappedLines::lines(text, font, width, 3).lines.size() > 2;
    };
    // Several widths, so that the room left over at the end of a line differs from case to case.
    for (const int width : {97, 120, 137, 151, 166, 183, 200, 233}) {
        SCOPED_TRACE(width);
        const CappedLines::Shown shown = CappedLines::lines(letters, font, width, 2, Qt::ElideMiddle);
        EXPECT_TRUE(shown.isCut);
        const QString joined = shown.lines.join(QString());
        // The letters contain no ellipsis of their own, so the first one found marks the cut.
        const qsizetype gap = joined.indexOf(QChar(0x2026));
        ASSERT_GE(gap, 0) << joined.toStdString();
        const qsizetype start = gap;
        // What follows the ellipsis, which itself takes one unit: 41 joined characters with the
        // gap at 20 leave 20 on each side.
        const qsizetype end = joined.size() - gap - 1;
        EXPECT_TRUE(letters.startsWith(joined.left(start)) && letters.endsWith(joined.right(end)))
            << joined.toStdString();
        EXPECT_TRUE(start == end || start == end + 1) << joined.toStdString();
        // Works out the next longer candidate. From 20 and 20 kept, `more` is 41 and the start
        // grows to 21 while the end stays at 20. From 21 and 20, `more` is 42 and the end grows to
        // 21. The odd character therefore goes to the start, which matches the balance checked
        // above.
        const qsizetype more = start + end + 1;
        const QString oneMore = letters.left((more + 1) / 2) + QChar(0x2026) + letters.right(more / 2);
        // If this longer text still fitted on two lines, the cut would have dropped a character it
        // had room for.
        EXPECT_TRUE(needsAThirdLine(oneMore, width)) << oneMore.toStdString() << " would fit";
    }

    QString marked;
    // Each pass adds 11 units, a letter and ten combining accents that take up no width of their
    // own, so the loop ends at 20,009 units but only 1,819 visible letters. A cut that judged
    // length by units would stop far too early and leave the second line unfilled.
    while (marked.size() < 20'000) {
        marked += QStringLiteral("a") + QString(10, QChar(0x0301));
    }
    const CappedLines::Shown filled = CappedLines::lines(marked, font, 300, 2);
    EXPECT_TRUE(filled.isCut);
    // Must hold before last() is read, so it ends the test when it fails.
    ASSERT_EQ(filled.lines.size(), 2);
    EXPECT_TRUE(filled.lines.last().endsWith(QChar(0x2026))) << filled.lines.last().toStdString();
}

} // namespace
