#include "Platform/Linux/QtTextClipboard.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/XcbInnerTestRun.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>

#include <optional>

namespace {

TEST(QtTextClipboardTest, ConcealedTextCarriesTheMarkersThatKeepItOutOfClipboardHistories)
{
    QtTextClipboard clipboard;
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("秘密の文 secret")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("秘密の文 secret"));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("org.nspasteboard.TransientType"));
    EXPECT_TRUE(data->hasFormat("org.nspasteboard.ConcealedType"));
    EXPECT_TRUE(data->data("org.nspasteboard.ConcealedType").isEmpty());
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
}

TEST(QtTextClipboardTest, PlainTextReplacesEverythingIncludingEarlierMarkers)
{
    QtTextClipboard clipboard;
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("first")));
    ASSERT_TRUE(clipboard.writeText(QStringLiteral("second\nline")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("second\nline"));

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasFormat("org.nspasteboard.ConcealedType"));
    EXPECT_FALSE(data->hasFormat("x-kde-passwordManagerHint"));
}

// Another program's text is read through Qt's own X connection only on the xcb platform, so this
// runs the test program again there, inside a private X server.
TEST(QtTextClipboardTest, AReadTellsAHolderThatNeverAnswersOrWentAwayFromNoText)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run = runInnerTestOnXcb(xvfb.display(), "QtTextClipboardInnerTest.*", 60000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

// Disabled so that it runs only when the test above asks for it.
TEST(QtTextClipboardInnerTest, DISABLED_OnQtsConnection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    using Outcome = ClipboardTextReader::Outcome;
    QByteArray longText;
    for (int line = 0; longText.size() < 700'000; ++line) {
        longText += "line " + QByteArray::number(line) + "\n";
    }
    const struct {
        const char* name;
        const char* kind;
        QByteArray text;
        int killAfter; // kills the holder once it has sent that many pieces
        Outcome outcome;
    } cases[] = {
        {"never answers", "silent", "text", 0, Outcome::noAnswer},
        {"killed mid-transfer", "incremental", longText, 2, Outcome::ownerGone},
        {"answers", "whole", "犬", 0, Outcome::text},
        {"bytes that are no UTF-8", "whole", "a\xff", 0, Outcome::textWithUnreadableBytes},
    };
    QtTextClipboard clipboard;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        StandInClipboardOwner owner(display, each.kind, each.text, 65536, 200);
        ASSERT_TRUE(owner.owns());
        std::optional<ClipboardTextReader::Read> read;
        clipboard.readText([&read](const ClipboardTextReader::Read& arrived) { read = arrived; });
        if (each.killAfter > 0) {
            // The event loop keeps turning while the holder sends its pieces.
            QElapsedTimer waited;
            waited.start();
            while (!owner.hasSentPieces(each.killAfter) && waited.elapsed() < 10'000) {
                QTest::qWait(10);
            }
            owner.kill();
        }
        QElapsedTimer waited;
        waited.start();
        while (!read && waited.elapsed() < 10'000) {
            QTest::qWait(10);
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(read->outcome, each.outcome);
        EXPECT_EQ(read->text, read->hasText() ? QString::fromUtf8(each.text) : QString());
    }

    // The program's own text is at hand.
    ASSERT_TRUE(clipboard.writeText(QStringLiteral("own")));
    std::optional<ClipboardTextReader::Read> own;
    clipboard.readText([&own](const ClipboardTextReader::Read& arrived) { own = arrived; });
    ASSERT_TRUE(own);
    EXPECT_EQ(own->outcome, Outcome::text);
    EXPECT_EQ(own->text, QStringLiteral("own"));
}

// Another program fetching the text is seen through Qt's own X connection: run on the xcb platform.
TEST(QtTextClipboardTest, AWaitForThePastedTextEndsWhenAnotherProgramFetchesItOrAtItsBound)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        GTEST_SKIP() << "runs only from the outer test";
    }
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const XcbInnerTestRun run = runInnerTestOnXcb(xvfb.display(), "QtTextClipboardTakenInnerTest.*", 60000);
    EXPECT_TRUE(run.passedOne()) << run.output.toStdString();
}

TEST(QtTextClipboardTakenInnerTest, DISABLED_OnQtsConnection)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs Qt on the xcb platform";
    }
    QtTextClipboard clipboard;
    bool taken = false;
    const auto waitForTaken = [&taken] {
        QElapsedTimer waited;
        waited.start();
        while (!taken && waited.elapsed() < 10'000) {
            QTest::qWait(10);
        }
        return waited.elapsed();
    };

    // Nobody asks: the bound ends the wait.
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("unasked")));
    clipboard.whenTextTaken(300, [&taken] { taken = true; });
    EXPECT_FALSE(taken);
    EXPECT_GE(waitForTaken(), 300);
    EXPECT_TRUE(taken);

    // Another program asks: the wait ends then, long before its bound, and the program has the text.
    ASSERT_TRUE(clipboard.writeConcealedText(QStringLiteral("fetched 文")));
    taken = false;
    clipboard.whenTextTaken(60'000, [&taken] { taken = true; });
    QTest::qWait(200);
    EXPECT_FALSE(taken) << "nobody has asked yet";
    QProcess reader;                                          // on the inner run's X server, named by DISPLAY
    reader.start("xclip", {"-o", "-selection", "clipboard"}); // installed by scripts/setup
    ASSERT_TRUE(reader.waitForStarted(5000));
    waitForTaken();
    EXPECT_TRUE(taken);
    // The event loop goes on turning: xclip may ask again before it ends.
    QElapsedTimer finishing;
    finishing.start();
    while (reader.state() != QProcess::NotRunning && finishing.elapsed() < 10'000) {
        QTest::qWait(10);
    }
    ASSERT_EQ(reader.state(), QProcess::NotRunning);
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), QStringLiteral("fetched 文"));
}

} // namespace
