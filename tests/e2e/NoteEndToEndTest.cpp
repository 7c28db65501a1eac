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
            // The confirmation just shown (nothing logged says when it has the keyboard): its
            // default button saves.
            QThread::msleep(800);
            ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        }
        ++saved;
        const QStringList texts = notes(saved);
        ASSERT_EQ(texts.size(), saved) << quorlin.output().toStdString();
        EXPECT_TRUE(texts.contains(c.saved)) << texts.join(" / ").toStdString();
        EXPECT_TRUE(quorlin.waitForText("launcher status: " + c.status)) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
        ASSERT_TRUE(quorlin.waitForPanel(false));
    }
    EXPECT_TRUE(QDir(m_home.dataFolder() + "/Notes/iCloud/Quorlin").exists());
}

// A note keeps what was typed: markup characters and quotes reach the Markdown file as they are, with
// no HTML entities, through the note command's word "m"; and a line broken with Shift+Return stays a
// line of its own, through the note row (the command's word joins words with single spaces).
TEST_F(NoteEndToEndTest, ANoteFileHoldsTheTextExactlyAsTyped)
{
    RunningQuorlin quorlin(m_x, m_home);
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    const QString folder = m_home.dataFolder() + "/Notes/iCloud/Quorlin/";
    // The files saved so far, oldest first (their names begin with the time), once there are `count`.
    const auto savedFiles = [&folder](qsizetype count) {
        const QDeadlineTimer deadline(8000);
        QStringList files;
        while (files.size() < count && !deadline.hasExpired()) {
            QThread::msleep(100);
            files = QDir(folder).entryList({"*.md"}, QDir::Files, QDir::Name);
        }
        return files;
    };

    const QString typed = QStringLiteral("m 買うもの 牛乳 & 卵 <2個> \"x\" 'x'");
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(e2e::typeText(m_x.display(), typed));
    ASSERT_EQ(quorlin.firstRowFor(typed), "Appleメモへ保存") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(quorlin.waitForText("launcher status: コマンドを実行しました"))
        << quorlin.output().toStdString();
    QStringList files = savedFiles(1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QString::fromUtf8(readWholeFile(folder + files.last())), typed.mid(2) + "\n");
    EXPECT_TRUE(files.last().endsWith(" 買うもの-牛乳-卵-2個-x-x.md")) << files.last().toStdString();

    // Two lines, broken with Shift+Return.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(e2e::typeText(m_x.display(), "牛乳 & 卵"));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "shift+Return"}));
    ASSERT_TRUE(e2e::typeText(m_x.display(), "<2個>"));
    // The rows' titles quote the query, so they span lines too: the rows are read from the whole output.
    const QString prefix = QStringLiteral("Quorlin: launcher rows for \"牛乳 & 卵\n<2個>\": ");
    QStringList rows;
    ASSERT_TRUE(quorlin.waitForLine([&](const QString&) {
        const QString all = quorlin.output();
        const qsizetype at = all.lastIndexOf(prefix);
        if (at >= 0) {
            rows = all.mid(at + prefix.size()).split(" | ").mid(0, 5);
        }
        return at >= 0;
    })) << quorlin.output().toStdString();
    qsizetype index = -1;
    for (qsizetype i = 0; i < rows.size() && index < 0; ++i) {
        if (rows.at(i) == "Appleメモに保存" || rows.at(i).startsWith("Appleメモに保存\n")) {
            index = i;
        }
    }
    ASSERT_GE(index, 0) << rows.join(" | ").toStdString();
    for (qsizetype i = 0; i < index; ++i) {
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Down"}));
    }
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    // The confirmation just shown (nothing logged says when it has the keyboard): its default button
    // saves.
    QThread::msleep(800);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    files = savedFiles(2);
    ASSERT_EQ(files.size(), 2) << quorlin.output().toStdString();
    EXPECT_EQ(QString::fromUtf8(readWholeFile(folder + files.last())), "牛乳 & 卵\n<2個>\n");
}

} // namespace
