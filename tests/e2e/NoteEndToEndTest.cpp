#include "Support/RunningQuorlin.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using e2e::RunningQuorlin;

class NoteEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // The texts of the notes saved so far, waiting up to a few seconds for `count` of them.
    QStringList notes(qsizetype count) const
    {
        const QDeadlineTimer deadline(8000);
        QStringList texts;
        do {
            texts.clear();
            QDirIterator it(m_home.dataFolder() + "/Notes", {"*.md"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly)) {
                    texts.append(QString::fromUtf8(file.readAll()).trimmed());
                }
            }
            if (texts.size() >= count) {
                break;
            }
            QThread::msleep(100);
        } while (!deadline.hasExpired());
        texts.sort();
        return texts;
    }

    XvfbSession m_x;
};

// Typed in the real launcher, the note quick command's row saves a real note after its confirmation
// (answered with Return), and the note command called by its word "m" saves one straight away; both
// land in the notes folder.
TEST_F(NoteEndToEndTest, ANoteRowAndTheNoteCommandSaveNotes)
{
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();

    const struct {
        QString typed, row, saved, status;
    } cases[] = {
        {"buy milk", "Appleメモに保存", "buy milk", "Appleメモ（iCloud／Quorlin）へ保存しました"},
        {"m call mom", "Appleメモへ保存", "call mom", "コマンドを実行しました"},
    };
    qsizetype saved = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(runXdotool(m_x.display(), {"type", c.typed}));
        const QString prefix = QStringLiteral("Quorlin: launcher rows for \"%1\": ").arg(c.typed);
        QStringList rows;
        ASSERT_TRUE(quorlin.waitForLine([&](const QString& line) {
            if (line.startsWith(prefix)) {
                rows = line.mid(prefix.size()).split(" | ");
            }
            return !rows.isEmpty();
        })) << quorlin.output().toStdString();
        const qsizetype index = rows.indexOf(c.row);
        ASSERT_GE(index, 0) << rows.join(" | ").toStdString();
        for (qsizetype i = 0; i < index; ++i) {
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Down"}));
        }
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        if (c.row == "Appleメモに保存") {
            // The confirmation's default button saves.
            QThread::msleep(800);
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        }
        ++saved;
        const QStringList texts = notes(saved);
        ASSERT_EQ(texts.size(), saved) << quorlin.output().toStdString();
        EXPECT_TRUE(texts.contains(c.saved)) << texts.join(" / ").toStdString();
        EXPECT_TRUE(quorlin.waitForText("launcher status: " + c.status)) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
        QThread::msleep(300);
    }
    EXPECT_TRUE(QDir(m_home.dataFolder() + "/Notes/iCloud/Quorlin").exists());
}

// A note keeps what was typed: markup characters, quotes and the line broken with Shift+Return
// reach the Markdown file as they are, with no HTML entities and no <br>.
TEST_F(NoteEndToEndTest, ANoteFileHoldsTheTextExactlyAsTyped)
{
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();

    const QString first = QStringLiteral("m 買うもの 牛乳 & 卵 <2個>");
    const QString second = QStringLiteral("\"x\" 'x'");
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(m_x.display(), first));
    EXPECT_EQ(quorlin.firstRowFor(first), "Appleメモへ保存") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "shift+Return"}));
    ASSERT_TRUE(e2e::typeText(m_x.display(), second));
    // The query now spans two lines, and so does its trace: the second line ends the query.
    ASSERT_TRUE(quorlin.waitForLine([&](const QString& line) { return line.startsWith(second + "\": "); }))
        << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: コマンドを実行しました"))
        << quorlin.output().toStdString();

    const QStringList files =
        QDir(m_home.dataFolder() + "/Notes/iCloud/Quorlin").entryList({"*.md"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(
        QString::fromUtf8(readWholeFile(m_home.dataFolder() + "/Notes/iCloud/Quorlin/" + files.first())),
        "買うもの 牛乳 & 卵 <2個>\n" + second + "\n");
    EXPECT_TRUE(files.first().endsWith(" 買うもの-牛乳-卵-2個.md")) << files.first().toStdString();
}

} // namespace
