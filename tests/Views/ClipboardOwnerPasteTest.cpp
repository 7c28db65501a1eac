// A paste into a multi-line field from another program on a private X server that hands its
// clipboard over badly, or slowly: the window's event loop keeps turning throughout, keys typed
// meanwhile reach the field in order, and a paste that fails says why.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Support/Eventually.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/ViewTestHelpers.h"
#include "Support/XvfbSession.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

constexpr int ownerPasteDeadlineMs = 1500;

QByteArray ownerPasteLines(qsizetype bytes)
{
    QByteArray lines;
    for (int line = 0; lines.size() < bytes; ++line) {
        lines +=
            "site " + QByteArray::number(line) + "\thttps://site-" + QByteArray::number(line) + ".example/\n";
    }
    return lines;
}

// The owner, what is typed right after Ctrl+V, and what the field then holds and tells.
struct OwnerPasteCase {
    const char* name;
    const char* kind;
    QByteArray text;
    int pieceIntervalMs = 0;
    int killAfter = 0; // pieces sent before the owner is killed
    QString typed;
    QString field; // after "ab"
    QList<TextPaste::Cut> told;
};

void PrintTo(const OwnerPasteCase& each, std::ostream* out)
{
    *out << each.name;
}

class ClipboardOwnerPasteTest : public ::testing::TestWithParam<OwnerPasteCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_xvfb.isRunning()) << m_xvfb.error().toStdString();
        TextPaste::setClipboardReader(
            std::make_shared<X11ClipboardTextReader>(m_xvfb.display().toLocal8Bit(), ownerPasteDeadlineMs));
        TextPaste::setCutTeller(m_field, [this](TextPaste::Cut cut) { m_told.append(cut); });
        m_field.setMaximumLength(4'000'000);
        m_field.show();
        m_field.activateWindow();
        m_field.setFocus();
        settle();
        QTest::keyClicks(&m_field, "ab");
        // The event loop's turns: the longest time between two ticks is how long the window stood.
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout,
                         [this] { m_longestStopMs = std::max(m_longestStopMs, m_sinceTick.restart()); });
    }
    void TearDown() override { TextPaste::setClipboardReader(nullptr); }

    void startTicking()
    {
        m_sinceTick.start();
        m_ticks.start(10);
    }

    XvfbSession m_xvfb;
    SafePasteTextEdit m_field;
    QList<TextPaste::Cut> m_told;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestStopMs = 0;
};

} // namespace

TEST_P(ClipboardOwnerPasteTest, TheWindowNeverWaitsForTheOwnerAndKeysLandInOrder)
{
    const OwnerPasteCase& each = GetParam();
    StandInClipboardOwner owner(m_xvfb.display(), each.kind, each.text, 65536, each.pieceIntervalMs);
    ASSERT_TRUE(owner.owns());
    startTicking();
    QElapsedTimer took;
    took.start();
    QTest::keyClick(&m_field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&m_field, each.typed);
    if (each.killAfter > 0) {
        ASSERT_TRUE(eventually([&] { return owner.hasSentPieces(each.killAfter); }));
        owner.kill();
    }
    ASSERT_TRUE(eventually([this] { return !m_field.isPasting(); }, 10000));
    const qint64 ended = took.elapsed();
    // Whatever comes after the read comes within a turn or two.
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(m_field.toPlainText().size(), 2 + each.field.size());
    EXPECT_TRUE(m_field.toPlainText() == "ab" + each.field);
    EXPECT_EQ(m_told, each.told);
    EXPECT_LT(ended, ownerPasteDeadlineMs + 500);
    EXPECT_LT(m_longestStopMs, 100);
    // Typing goes on at once after it.
    QTest::keyClicks(&m_field, "!");
    EXPECT_TRUE(m_field.toPlainText().endsWith("!"));
}

namespace {

const QByteArray ownerPasteMegabytes = ownerPasteLines(3'000'000);
const QByteArray ownerPasteTrickled = ownerPasteLines(2'000'000);

} // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfOwner, ClipboardOwnerPasteTest,
    ::testing::Values(
        OwnerPasteCase{"NeverAnswers", "silent", "text", 0, 0, {}, {}, {TextPaste::Cut::notAnswered}},
        OwnerPasteCase{"NeverAnswersWhileTheUserTypesOn",
                       "silent",
                       "text",
                       0,
                       0,
                       "xyz",
                       "xyz",
                       {TextPaste::Cut::droppedForTyping}},
        OwnerPasteCase{"KilledAfterSixPieces",
                       "incremental",
                       ownerPasteTrickled,
                       100,
                       6,
                       {},
                       {},
                       {TextPaste::Cut::ownerGone}},
        OwnerPasteCase{"TricklesPastTheDeadline",
                       "incremental",
                       ownerPasteTrickled,
                       400,
                       0,
                       {},
                       {},
                       {TextPaste::Cut::notAnswered}},
        OwnerPasteCase{
            "RefusesUtf8ThenHangs", "no-utf8-hang", "text", 0, 0, {}, {}, {TextPaste::Cut::notAnswered}},
        OwnerPasteCase{"SendsMegabytesInOneProperty",
                       "whole",
                       ownerPasteMegabytes,
                       0,
                       0,
                       {},
                       QString::fromUtf8(ownerPasteMegabytes),
                       {}},
        OwnerPasteCase{"SendsATextWhileKeysAreTyped",
                       "whole",
                       ownerPasteLines(100'000),
                       0,
                       0,
                       "xy",
                       QString::fromUtf8(ownerPasteLines(100'000)) + "xy",
                       {}},
        OwnerPasteCase{"SendsBytesThatAreNoUtf8",
                       "whole",
                       "caf\xe9",
                       0,
                       0,
                       "!",
                       QStringLiteral("caf\uFFFD!"),
                       {TextPaste::Cut::unreadableBytes}}),
    [](const ::testing::TestParamInfo<OwnerPasteCase>& info) { return std::string(info.param.name); });
