// The clipboard read over a connection of our own, from another program that owns it (xclip, which
// hands a text of more than about a megabyte over in increments), on a private X server.
#include "Platform/Linux/X11ClipboardTextReader.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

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
std::optional<QString> readOnceOwned(X11ClipboardTextReader& reader, const QString& expected)
{
    std::optional<QString> text;
    for (int attempt = 0; attempt < 200; ++attempt) {
        text = reader.read(ClipboardTextReader::Selection::clipboard);
        if (!text || !text->isEmpty() || expected.isEmpty()) {
            break;
        }
        QThread::msleep(50);
    }
    return text;
}

} // namespace

TEST(X11ClipboardTextReaderTest, ReadsAnotherProgramsTextAndLeavesWhatItCannotReadToTheToolkit)
{
    XvfbSession xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << qPrintable(xvfb.error());
    X11ClipboardTextReader reader(xvfb.display().toLocal8Bit());

    EXPECT_EQ(reader.read(ClipboardTextReader::Selection::clipboard), QString());

    QString longText;
    for (int line = 0; longText.size() < 3'000'000; ++line) {
        longText += QStringLiteral("サイト %1\thttps://site-%1.example.org/\n").arg(line);
    }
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
        const std::optional<QString> read = readOnceOwned(reader, each.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), each.text.size());
        EXPECT_TRUE(*read == each.text);
    }

    // An owner that offers no UTF-8 text is left to the toolkit; one that does not answer in time
    // gives nothing, and the reader does not wait on it for ever.
    X11ClipboardTextReader impatient(xvfb.display().toLocal8Bit(), 500);
    {
        ClipboardOwner owner(xvfb.display(), "<b>bold</b>", QStringLiteral("text/html"));
        ASSERT_TRUE(owner.started());
        std::optional<QString> read = QString();
        for (int attempt = 0; attempt < 100 && read && read->isEmpty(); ++attempt) {
            read = reader.read(ClipboardTextReader::Selection::clipboard);
            QThread::msleep(50);
        }
        EXPECT_FALSE(read.has_value());
    }
    {
        ClipboardOwner owner(xvfb.display(), "text", QStringLiteral("UTF8_STRING"));
        ASSERT_TRUE(owner.started());
        ASSERT_EQ(readOnceOwned(reader, "text"), QString("text"));
        // Stopped, the owner still holds the clipboard but answers nobody.
        ::kill(pid_t(owner.processId()), SIGSTOP);
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(impatient.read(ClipboardTextReader::Selection::clipboard), QString());
        EXPECT_LT(waited.elapsed(), 5000);
        ::kill(pid_t(owner.processId()), SIGCONT);
    }
}
