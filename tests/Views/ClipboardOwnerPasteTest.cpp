// A paste into a multi-line field from another program on a private X server that hands its
// clipboard over badly, or slowly: the window's event loop keeps turning throughout, keys typed
// meanwhile reach the field in order, and a paste that fails says why.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Support/EventLoopStops.h"
#include "Support/Eventually.h"
#include "Support/HeldClipboardReader.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/ViewTestHelpers.h"
#include "Support/XvfbSession.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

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
    QString field; // what the field holds after what it held ("ab")
    QList<TextPaste::Cut> told;
};

void PrintTo(const OwnerPasteCase& each, std::ostream* out)
{
    *out << each.name;
}

// How long an owner that is let finish goes on sending its pieces: a pause before each one and before
// the end. The read waits for it, each piece in time.
qint64 ownerPasteSendingMs(const OwnerPasteCase& each)
{
    return each.killAfter > 0 ? 0 : (each.text.size() / 65536 + 2) * each.pieceIntervalMs;
}

// Whether the owner keeps the field waiting (silent, or sending its pieces apart), so that a long stop
// of the window, or a paste outlasting the deadline, would be a wait for it. One that sends its whole
// text at once leaves only the work of putting the text in, whose time the benchmarks measure; that it
// was not cut off shows in what the field tells.
bool ownerHoldsBack(const OwnerPasteCase& each)
{
    return std::string_view(each.kind) != "whole";
}

// A private X server whose clipboard the fields read, with the test's deadline; what a field inside
// the area tells is kept in m_told.
template <typename Case> class OwnerPasteFixture : public ::testing::TestWithParam<Case> {
protected:
    void readOwnersInto(QWidget& area)
    {
        ASSERT_TRUE(m_xvfb.isRunning()) << m_xvfb.error().toStdString();
        TextPaste::setClipboardReader(
            std::make_shared<X11ClipboardTextReader>(m_xvfb.display().toLocal8Bit(), ownerPasteDeadlineMs));
        TextPaste::setCutTeller(area, [this](TextPaste::Cut cut) { m_told.append(cut); });
    }
    void TearDown() override { TextPaste::setClipboardReader(nullptr); }

    XvfbSession m_xvfb;
    QList<TextPaste::Cut> m_told;
    EventLoopStops m_stops;
};

class ClipboardOwnerPasteTest : public OwnerPasteFixture<OwnerPasteCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(readOwnersInto(m_field));
        m_field.setMaximumLength(4'000'000);
        m_field.show();
        m_field.activateWindow();
        m_field.setFocus();
        settle();
        QTest::keyClicks(&m_field, "ab");
    }

    SafePasteTextEdit m_field;
};

} // namespace

TEST_P(ClipboardOwnerPasteTest, TheWindowNeverWaitsForTheOwnerAndKeysLandInOrder)
{
    const OwnerPasteCase& each = GetParam();
    StandInClipboardOwner owner(m_xvfb.display(), each.kind, each.text, 65536, each.pieceIntervalMs);
    ASSERT_TRUE(owner.owns());
    m_stops.start();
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
    if (ownerHoldsBack(each)) {
        EXPECT_LT(ended, ownerPasteDeadlineMs + 500 + ownerPasteSendingMs(each));
        EXPECT_LT(m_stops.longestMs(), EventLoopStops::kWaitedForAnotherProgramMs);
    }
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
        OwnerPasteCase{"TricklesEachPieceInTime",
                       "incremental",
                       QByteArray(20000, 'x'),
                       1000,
                       0,
                       {},
                       QString(20000, QLatin1Char('x')),
                       {}},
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

// The same owners behind a one-line field of Qt's own (a line edit, or the one inside a spin box or
// an editable combo box), whose paste keys the application-wide filter takes: the same rules hold.
namespace {

enum class OneLineKind { lineEdit, spinBox, comboBox };

// The field, and the owner with what is typed and what the field then holds after what it held.
struct OneLineOwnerPasteCase {
    OneLineKind field;
    OwnerPasteCase owner;
};

void PrintTo(const OneLineOwnerPasteCase& each, std::ostream* out)
{
    PrintTo(each.owner, out);
}

class OneLineOwnerPasteTest : public OwnerPasteFixture<OneLineOwnerPasteCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(readOwnersInto(m_area));
        auto* layout = new QVBoxLayout(&m_area);
        switch (GetParam().field) {
        case OneLineKind::lineEdit:
            m_line = new QLineEdit(QStringLiteral("ab"));
            m_keys = m_line;
            break;
        case OneLineKind::spinBox: {
            auto* box = new QSpinBox;
            box->setRange(0, 99999);
            box->setValue(12);
            m_line = box->findChild<QLineEdit*>();
            m_keys = box;
            break;
        }
        case OneLineKind::comboBox: {
            auto* box = new QComboBox;
            box->setEditable(true);
            box->setEditText(QStringLiteral("ab"));
            m_line = box->lineEdit();
            m_keys = box;
            break;
        }
        }
        layout->addWidget(m_keys);
        m_area.show();
        m_area.activateWindow();
        m_keys->setFocus();
        settle();
        QTest::keyClick(m_keys, Qt::Key_End);
    }

    QWidget m_area;
    QWidget* m_keys = nullptr;
    QLineEdit* m_line = nullptr;
};

} // namespace

TEST_P(OneLineOwnerPasteTest, TheWindowNeverWaitsForTheOwnerAndKeysLandInOrder)
{
    const OwnerPasteCase& each = GetParam().owner;
    const QString before = m_line->text();
    StandInClipboardOwner owner(m_xvfb.display(), each.kind, each.text, 65536, each.pieceIntervalMs);
    ASSERT_TRUE(owner.owns());
    m_stops.start();
    QElapsedTimer took;
    took.start();
    QTest::keyClick(m_keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(TextPaste::isReading(*m_line));
    QTest::keyClicks(m_keys, each.typed);
    if (each.killAfter > 0) {
        ASSERT_TRUE(eventually([&] { return owner.hasSentPieces(each.killAfter); }));
        owner.kill();
    }
    ASSERT_TRUE(eventually([this] { return !TextPaste::isReading(*m_line); }, 10000));
    const qint64 ended = took.elapsed();
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(m_line->text(), before + each.field);
    EXPECT_EQ(m_told, each.told);
    if (ownerHoldsBack(each)) {
        EXPECT_LT(ended, ownerPasteDeadlineMs + 500 + ownerPasteSendingMs(each));
        EXPECT_LT(m_stops.longestMs(), EventLoopStops::kWaitedForAnotherProgramMs);
    }
    // The paste is one undo step of its own, apart from the keys typed after it.
    if (each.typed.isEmpty() && !each.field.isEmpty()) {
        QTest::keyClick(m_keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m_line->text(), before);
    }
}

namespace {

const QByteArray oneLinePasteTrickled = ownerPasteLines(2'000'000);

} // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfOwner, OneLineOwnerPasteTest,
    ::testing::Values(
        OneLineOwnerPasteCase{
            OneLineKind::lineEdit,
            {"NeverAnswers", "silent", "text", 0, 0, {}, {}, {TextPaste::Cut::notAnswered}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"NeverAnswersWhileTheUserTypesOn",
                               "silent",
                               "text",
                               0,
                               0,
                               "xyz",
                               "xyz",
                               {TextPaste::Cut::droppedForTyping}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"KilledAfterSixPieces",
                               "incremental",
                               oneLinePasteTrickled,
                               100,
                               6,
                               {},
                               {},
                               {TextPaste::Cut::ownerGone}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"TricklesEachPieceInTime",
                               "incremental",
                               QByteArray(20000, 'x'),
                               1000,
                               0,
                               {},
                               QString(20000, QLatin1Char('x')),
                               {}}},
        OneLineOwnerPasteCase{
            OneLineKind::lineEdit,
            {"RefusesUtf8ThenHangs", "no-utf8-hang", "text", 0, 0, {}, {}, {TextPaste::Cut::notAnswered}}},
        OneLineOwnerPasteCase{
            OneLineKind::lineEdit,
            {"SendsLinesWhileKeysAreTyped", "whole", "one\ntwo", 0, 0, "xy", "one twoxy", {}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"SendsLines", "whole", "one\ntwo", 0, 0, {}, "one two", {}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"SendsMoreThanTheFieldHolds",
                               "whole",
                               QByteArray(40000, 'x'),
                               0,
                               0,
                               {},
                               QString(32765, QLatin1Char('x')),
                               {TextPaste::Cut::shortened}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"SendsMoreThanTheFieldHoldsEndingInBytesThatAreNoUtf8",
                               "whole",
                               QByteArray(40000, 'x') + "\xff",
                               0,
                               0,
                               {},
                               QString(32765, QLatin1Char('x')),
                               {TextPaste::Cut::shortened}}},
        OneLineOwnerPasteCase{OneLineKind::lineEdit,
                              {"SendsBytesThatAreNoUtf8",
                               "whole",
                               "caf\xe9",
                               0,
                               0,
                               "!",
                               QStringLiteral("caf\uFFFD!"),
                               {TextPaste::Cut::unreadableBytes}}},
        OneLineOwnerPasteCase{OneLineKind::spinBox,
                              {"SpinBoxNeverAnswersWhileTheUserTypesOn",
                               "silent",
                               "3",
                               0,
                               0,
                               "5",
                               "5",
                               {TextPaste::Cut::droppedForTyping}}},
        OneLineOwnerPasteCase{OneLineKind::spinBox,
                              {"SpinBoxSendsANumber", "whole", "34", 0, 0, "5", "345", {}}},
        OneLineOwnerPasteCase{
            OneLineKind::comboBox,
            {"ComboBoxSendsATextWhileKeysAreTyped", "whole", "owner", 0, 0, "!", "owner!", {}}}),
    [](const ::testing::TestParamInfo<OneLineOwnerPasteCase>& info) {
        return std::string(info.param.owner.name);
    });

// Another Ctrl+V while a paste waits for an owner that went silent (and stays, though another program
// took the clipboard from it) takes that paste's place without a word: the new owner's text lands at
// once, however many pastes were let go before it, and a read of the same silent owner says "no
// answer" by its own deadline, counted from its own key, in a multi-line field and in a line edit
// alike.
TEST(ClipboardOwnerReplacedPasteTest, ANewPasteTakesThePlaceOfOneWaitingForASilentOwner)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    const ClipboardReaderSet set(
        std::make_shared<X11ClipboardTextReader>(xvfb.display().toLocal8Bit(), ownerPasteDeadlineMs));
    for (const bool multiLine : {true, false}) {
        for (const bool anotherOwner : {true, false}) {
            SCOPED_TRACE(std::string(multiLine ? "multi-line" : "line edit") +
                         (anotherOwner ? ", another owner answers" : ", the same owner stays silent"));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            SafePasteTextEdit* multi = multiLine ? new SafePasteTextEdit : nullptr;
            QLineEdit* line = multiLine ? nullptr : new QLineEdit;
            QWidget* field = multiLine ? static_cast<QWidget*>(multi) : line;
            layout->addWidget(field);
            QList<TextPaste::Cut> told;
            TextPaste::setCutTeller(window, [&told](TextPaste::Cut cut) { told.append(cut); });
            const auto text = [&] { return multiLine ? multi->toPlainText() : line->text(); };
            const auto reading = [&] { return multiLine ? multi->isReading() : TextPaste::isReading(*line); };
            window.show();
            window.activateWindow();
            field->setFocus();
            settle();

            StandInClipboardOwner silent(xvfb.display(), "silent", "silent");
            ASSERT_TRUE(silent.owns());
            // Again and again: each paste takes the place of the last, whose read is let go.
            for (int press = 0; press < 6; ++press) {
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            }
            // The reads have asked the silent owner by now.
            ASSERT_TRUE(afterTimersDueWithin(300));
            std::optional<StandInClipboardOwner> answering;
            if (anotherOwner) {
                answering.emplace(xvfb.display(), "whole", "fresh");
                ASSERT_TRUE(answering->owns());
            }
            EventLoopStops stops;
            stops.start();
            QElapsedTimer sinceSecond;
            sinceSecond.start();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            if (anotherOwner) {
                // Long before the first read's deadline.
                ASSERT_TRUE(eventually([&] { return text() == "fresh"; }, ownerPasteDeadlineMs / 2));
            } else {
                ASSERT_TRUE(eventually([&] { return !reading(); }, ownerPasteDeadlineMs * 3));
                EXPECT_LT(sinceSecond.elapsed(), ownerPasteDeadlineMs + 400);
            }
            // The first read's deadline passes: it was let go, and tells nothing.
            ASSERT_TRUE(afterTimersDueWithin(ownerPasteDeadlineMs + 200));
            EXPECT_EQ(text(), anotherOwner ? "fresh" : "");
            EXPECT_EQ(told, anotherOwner ? QList<TextPaste::Cut>()
                                         : QList<TextPaste::Cut>{TextPaste::Cut::notAnswered});
            EXPECT_LT(stops.longestMs(), EventLoopStops::kWaitedForAnotherProgramMs);
        }
    }
}
