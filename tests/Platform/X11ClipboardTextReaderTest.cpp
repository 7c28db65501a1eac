// The clipboard read over a connection of our own, from another program that owns it (xclip, which
// hands a text of more than about a megabyte over in increments, and owners of the test's own that
// hand it over badly), on a private X server.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Support/StandInClipboardOwner.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <future>

namespace {

// xclip owning the clipboard of `display` with `text`, offered as `target`; it stays until killed.
class ClipboardOwner {
public:
    ClipboardOwner(const QString& display, const QByteArray& text, const QString& target)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_xclip.setProcessEnvironment(environment);
        // Installed by scripts/setup. -quiet keeps it in the foreground, serving until killed.
        m_xclip.start(QStringLiteral("xclip"), {"-quiet", "-selection", "clipboard", "-t", target, "-i"});
        if (m_xclip.waitForStarted(5000)) {
            m_xclip.write(text);
            // Written out here: there is no event loop to do it later.
            while (m_xclip.bytesToWrite() > 0 && m_xclip.waitForBytesWritten(5000)) {
            }
            m_xclip.closeWriteChannel();
        }
    }
    ~ClipboardOwner()
    {
        m_xclip.kill();
        m_xclip.waitForFinished(5000);
    }
    bool started() const { return m_xclip.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_xclip.processId(); }

private:
    QProcess m_xclip;
};

// What a reader reads once the owner has taken the clipboard (xclip takes it once it has read all
// of its input: until then a read may find no owner).
ClipboardTextReader::Read readOnceOwned(X11ClipboardTextReader& reader, const QString& expected)
{
    ClipboardTextReader::Read read;
    for (int attempt = 0; attempt < 200; ++attempt) {
        read = reader.read(ClipboardTextReader::Selection::clipboard);
        if (read.outcome != ClipboardTextReader::Outcome::nothing || expected.isEmpty()) {
            break;
        }
        QThread::msleep(50);
    }
    return read;
}

QString longClipboardText(qsizetype size)
{
    QString text;
    for (int line = 0; text.size() < size; ++line) {
        text += QStringLiteral("サイト %1\thttps://site-%1.example.org/\n").arg(line);
    }
    return text;
}

} // namespace

TEST(X11ClipboardTextReaderTest, ReadsAnotherProgramsText)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << qPrintable(xvfb.error());
    X11ClipboardTextReader reader(xvfb.display().toLocal8Bit());

    const ClipboardTextReader::Read unowned = reader.read(ClipboardTextReader::Selection::clipboard);
    EXPECT_EQ(unowned.outcome, ClipboardTextReader::Outcome::nothing);
    EXPECT_EQ(unowned.text, QString());

    const QString longText = longClipboardText(3'000'000);
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"short, with kana", QStringLiteral("貼り付け paste\n二行目")},
        {"megabytes, in increments", longText},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ClipboardOwner owner(xvfb.display(), each.text.toUtf8(), QStringLiteral("UTF8_STRING"));
        ASSERT_TRUE(owner.started());
        const ClipboardTextReader::Read read = readOnceOwned(reader, each.text);
        EXPECT_EQ(read.outcome, ClipboardTextReader::Outcome::text);
        EXPECT_EQ(read.text.size(), each.text.size());
        EXPECT_TRUE(read.text == each.text);
    }
}

// A drop's program holds what it drops until it was taken: one that no longer holds it has quit,
// whether before the read began or while it went on (unlike a clipboard nobody holds, which simply
// has nothing to paste).
TEST(X11ClipboardTextReaderTest, ADropWhoseProgramNoLongerHoldsItSaysTheProgramQuit)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << qPrintable(xvfb.error());
    X11ClipboardTextReader reader(xvfb.display().toLocal8Bit());
    for (const ClipboardTextReader::Selection selection :
         {ClipboardTextReader::Selection::drag, ClipboardTextReader::Selection::draggedFiles}) {
        SCOPED_TRACE(int(selection));
        ClipboardTextReader::Request request;
        request.selection = selection;
        request.askedAt.start();
        EXPECT_EQ(reader.readRequested(request).outcome, ClipboardTextReader::Outcome::ownerGone);
        EXPECT_EQ(reader.askForDrop(request)().outcome, ClipboardTextReader::Outcome::ownerGone);
    }
}

namespace {

// An owner of the test's own and what a read of it gives, however the owner behaves; `killAfter`
// kills the owner once it has sent that many increments, `silentAfter` stops it (it lives on, silent);
// `answeringMs`: how long it goes on sending before it ends or goes silent.
struct StandInOwnerCase {
    const char* name;
    const char* kind;
    QByteArray text;
    int pieceBytes = 65536;
    int pieceIntervalMs = 0;
    int killAfter = 0;
    ClipboardTextReader::Outcome outcome;
    QString read;
    int silentAfter = 0;
    int answeringMs = 0;
};

} // namespace

// Whatever the owner does, the read ends once the owner has been silent for the wait, and says what
// became of the text: one that never answers, one that dies in the middle of a long text, one that
// trickles its pieces (each in time, all of them not: it is waited for) and one that goes silent
// after a few, one that refuses UTF-8 and then hangs; a text sent whole in one property of
// megabytes, the older Latin-1 form, and bytes that are no UTF-8 all come over.
TEST(X11ClipboardTextReaderTest, EveryReadEndsOnceTheOwnerIsSilentForTheWaitAndSaysWhatBecameOfTheText)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << qPrintable(xvfb.error());
    constexpr int deadlineMs = 1500;
    X11ClipboardTextReader reader(xvfb.display().toLocal8Bit(), deadlineMs);
    using Outcome = ClipboardTextReader::Outcome;

    const QString megabytes = longClipboardText(3'000'000);
    const QByteArray twoMegabytes = longClipboardText(700'000).toUtf8();
    const StandInOwnerCase cases[] = {
        {"never answers", "silent", "text", 65536, 0, 0, Outcome::noAnswer, {}},
        {"killed after six increments", "incremental", twoMegabytes, 65536, 100, 6, Outcome::ownerGone, {}},
        {"trickles, a piece a second", "incremental", "abcdefghijkl", 4, 1000, 0, Outcome::text,
         QStringLiteral("abcdefghijkl"), 0, 4000},
        {"trickles, then goes silent after two pieces",
         "incremental",
         "abcdefghijkl",
         4,
         1000,
         0,
         Outcome::noAnswer,
         {},
         2,
         2000},
        {"refuses UTF-8, then hangs", "no-utf8-hang", "text", 65536, 0, 0, Outcome::noAnswer, {}},
        {"megabytes in one property", "whole", megabytes.toUtf8(), 65536, 0, 0, Outcome::text, megabytes},
        {"Latin-1 only", "latin1-only", "caf\xe9", 65536, 0, 0, Outcome::text, QStringLiteral("café")},
        {"bytes that are no UTF-8", "whole",
         "ab\xff\xfe"
         "cd",
         65536, 0, 0, Outcome::textWithUnreadableBytes,
         QStringLiteral("ab\uFFFD\uFFFD"
                        "cd")},
        {"a character cut off at the end", "whole", "ab\xe3\x81", 65536, 0, 0,
         Outcome::textWithUnreadableBytes, QStringLiteral("ab\uFFFD\uFFFD")},
    };
    for (const StandInOwnerCase& each : cases) {
        SCOPED_TRACE(each.name);
        StandInClipboardOwner owner(xvfb.display(), each.kind, each.text, each.pieceBytes,
                                    each.pieceIntervalMs);
        ASSERT_TRUE(owner.owns());
        QElapsedTimer took;
        took.start();
        std::future<ClipboardTextReader::Read> reading = std::async(
            std::launch::async, [&reader] { return reader.read(ClipboardTextReader::Selection::clipboard); });
        if (each.killAfter > 0) {
            ASSERT_TRUE(owner.sentPieces(each.killAfter));
            owner.kill();
        }
        if (each.silentAfter > 0) {
            ASSERT_TRUE(owner.sentPieces(each.silentAfter));
            owner.goSilent();
        }
        const ClipboardTextReader::Read read = reading.get();
        EXPECT_EQ(read.outcome, each.outcome);
        EXPECT_EQ(read.text.size(), each.read.size());
        EXPECT_TRUE(read.text == each.read);
        EXPECT_LT(took.elapsed(), each.answeringMs + deadlineMs + 400);
        if (each.outcome == Outcome::noAnswer) {
            EXPECT_GE(took.elapsed(), each.answeringMs + deadlineMs - 50);
        }
        if (each.killAfter > 0) {
            // Told at once that the owner went, not at the deadline.
            EXPECT_LT(took.elapsed(), each.killAfter * each.pieceIntervalMs + 700);
        }
    }
}

// A read the user asked for counts its deadline from the asking, however long it waited for a
// worker, and ends soon after it is abandoned (another paste took its place), whatever the owner does.
TEST(X11ClipboardTextReaderTest, ARequestedReadCountsFromTheAskingAndEndsOnceAbandoned)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << qPrintable(xvfb.error());
    constexpr int deadlineMs = 1500;
    X11ClipboardTextReader reader(xvfb.display().toLocal8Bit(), deadlineMs);
    StandInClipboardOwner owner(xvfb.display(), "silent", "text");
    ASSERT_TRUE(owner.owns());

    ClipboardTextReader::Request asked;
    asked.askedAt.start();
    QThread::msleep(1000);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(reader.readRequested(asked).outcome, ClipboardTextReader::Outcome::noAnswer);
    EXPECT_LT(took.elapsed(), deadlineMs - 1000 + 300);

    auto abandoned = std::make_shared<std::atomic_bool>(false);
    ClipboardTextReader::Request dropped;
    dropped.askedAt.start();
    dropped.abandoned = abandoned;
    took.restart();
    std::future<ClipboardTextReader::Read> reading =
        std::async(std::launch::async, [&reader, &dropped] { return reader.readRequested(dropped); });
    QThread::msleep(200);
    abandoned->store(true);
    reading.get();
    EXPECT_LT(took.elapsed(), 200 + 300);
}
