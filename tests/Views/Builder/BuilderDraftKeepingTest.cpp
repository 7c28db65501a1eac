#include "Core/SharedCommandPolicy.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowStore.h"
#include "Support/CommandFixtures.h"
#include "Support/Eventually.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/CommandFileTransfer.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowDefinition command(const QString& id, const QString& name)
{
    return makeCommand(id, name, {{Kind::copyText, "{query}"}, {Kind::wait, "0.5"}});
}

class BuilderDraftKeepingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_store = std::make_unique<WorkflowStore>(m_folder.filePath("data"));
    }

    void add(const WorkflowDefinition& workflow) { ASSERT_EQ(m_store->add(workflow), std::nullopt); }

    QString sessionFile() const
    {
        return WorkflowBuilderSessionStore::inDataFolder(m_folder.filePath("data")).filePath();
    }
    // A builder view that keeps its unsaved edits in the data folder's session file, as the
    // settings window's does; a new one reads back what the last one left there.
    std::unique_ptr<WorkflowBuilderView> viewKeepingSession(AppLanguage language = AppLanguage::japanese)
    {
        WorkflowBuilderView::Services services(*m_store);
        services.language = language;
        services.sessionFile = sessionFile();
        return std::make_unique<WorkflowBuilderView>(std::move(services));
    }

    std::unique_ptr<WorkflowBuilderSession> session(AppLanguage language = AppLanguage::japanese)
    {
        WorkflowBuilderSession::Options options;
        options.language = language;
        options.preserveSession = [this](const WorkflowBuilderSessionSnapshot& snapshot) {
            m_preserved.append(snapshot);
        };
        return std::make_unique<WorkflowBuilderSession>(*m_store, std::move(options));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Dialogs that answer as a user would, recording what the review showed.
    CommandFileTransfer::Dialogs dialogs(const QString& openPath, bool confirm = true)
    {
        CommandFileTransfer::Dialogs dialogs;
        dialogs.chooseSavePath = [this](const QString& proposed, const auto& chosen) {
            m_proposedName = proposed;
            chosen(m_folder.filePath(proposed));
        };
        dialogs.chooseOpenPath = [openPath](const auto& chosen) { chosen(openPath); };
        dialogs.confirmImport = [this, confirm](const QString& message, const QString& informative,
                                                const QString& fullText, const auto& answered) {
            m_review = {message, informative, fullText};
            answered(confirm);
        };
        return dialogs;
    }

    // The outcome of an export or import whose dialogs answer at once.
    static CommandFileTransfer::Outcome exportNow(const WorkflowDefinition& definition,
                                                  const CommandFileTransfer::Dialogs& dialogs,
                                                  AppLanguage language)
    {
        std::optional<CommandFileTransfer::Outcome> outcome;
        CommandFileTransfer::exportCommand(
            definition, dialogs, language,
            [&outcome](const CommandFileTransfer::Outcome& done) { outcome = done; });
        EXPECT_TRUE(outcome) << "no outcome";
        return outcome.value_or(CommandFileTransfer::Outcome{});
    }
    CommandFileTransfer::Outcome importNow(const CommandFileTransfer::Dialogs& dialogs, AppLanguage language)
    {
        std::optional<CommandFileTransfer::Outcome> outcome;
        CommandFileTransfer::importCommand(
            *m_store, dialogs, language,
            [&outcome](const CommandFileTransfer::Outcome& done) { outcome = done; });
        EXPECT_TRUE(outcome) << "no outcome";
        return outcome.value_or(CommandFileTransfer::Outcome{});
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WorkflowStore> m_store;
    QList<WorkflowBuilderSessionSnapshot> m_preserved;
    QString m_proposedName;
    QStringList m_review;
};

TEST_F(BuilderDraftKeepingTest, AFailedQuietSaveShowsWhyAndKeepsTheDraftInTheSessionFile)
{
    add(command("user.a", "A"));
    auto builder = session();
    builder->loadInitialWorkflow();
    WorkflowBuilderDraft draft = *builder->draft();
    draft.name = "   ";
    builder->edit(draft);
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));

    EXPECT_EQ(builder->errorMessage(), "コマンド名がありません。");
    EXPECT_EQ(m_store->workflows().first().name, "A");
    auto english = session(AppLanguage::english);
    english->loadInitialWorkflow();
    english->edit(draft);
    ASSERT_TRUE(eventually([&] { return !english->autoSavePending(); }));
    EXPECT_EQ(english->errorMessage(), "The command has no name.");
    ASSERT_FALSE(m_preserved.isEmpty());
    EXPECT_EQ(m_preserved.last().cachedDrafts.value("user.a"), draft);
    EXPECT_EQ(m_preserved.last().draft, draft);

    // A successful save writes the session again, without the cached draft.
    draft.name = "A2";
    builder->edit(draft);
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
    EXPECT_TRUE(builder->errorMessage().isEmpty());
    EXPECT_TRUE(m_preserved.last().cachedDrafts.isEmpty());
    EXPECT_EQ(m_preserved.last().original->name, "A2");
}

TEST_F(BuilderDraftKeepingTest, ExportAndImportRoundTripWithEveryTextShownAsTyped)
{
    WorkflowDefinition tagged = command("user.a", "<b>x</b><img src=/tmp/a.png>/a:b");
    tagged.steps = {{Kind::copyText, "<i>hello</i>"}, {Kind::wait, "0.5"}};
    add(tagged);
    auto builder = session();
    builder->loadInitialWorkflow();
    // An unsaved edit is exported as shown, and nothing is stored by exporting.
    WorkflowBuilderDraft draft = *builder->draft();
    draft.description = "edited";
    builder->edit(draft);

    CommandFileTransfer::apply(exportNow(builder->draft()->definition(), dialogs({}), AppLanguage::japanese),
                               *builder);
    EXPECT_EQ(builder->statusMessage(), "コマンドを書き出しました");
    EXPECT_EQ(m_proposedName, "-b-x--b--img src=-tmp-a.png--a-b.quorlin-workflow.json");
    EXPECT_EQ(m_store->workflows().first().description, "");

    const QString exported = m_folder.filePath(m_proposedName);
    const auto outcome = importNow(dialogs(exported), AppLanguage::english);
    ASSERT_EQ(outcome.kind, CommandFileTransfer::Outcome::Kind::imported);
    EXPECT_EQ(m_review.value(0), "Import this command?");
    EXPECT_TRUE(m_review.value(1).endsWith("\n\nQuorlin asks again before the first run."));
    EXPECT_TRUE(m_review.value(2).contains("<i>hello</i>"));

    CommandFileTransfer::apply(outcome, *builder);
    ASSERT_TRUE(builder->draft());
    EXPECT_EQ(builder->draft()->id, outcome.imported.id);
    EXPECT_EQ(builder->draft()->description, "edited");
    EXPECT_EQ(builder->statusMessage(), "「" + outcome.imported.name + "」を読み込みました");
    EXPECT_NE(outcome.imported.name, tagged.name); // the store made the name unique
    EXPECT_FALSE(builder->history().canUndo());
    // The English builder says it in English.
    auto english = session(AppLanguage::english);
    CommandFileTransfer::apply(outcome, *english);
    EXPECT_EQ(english->statusMessage(), "Imported “" + outcome.imported.name + "”");

    // The review shows markup as the characters it is made of.
    std::unique_ptr<QWidget> review(CommandFileTransfer::makeReviewDialog(
        nullptr, AppLanguage::japanese, m_review[0], tagged.name, m_review[2]));
    for (QLabel* label : review->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    EXPECT_EQ(review->findChild<QLabel*>("reviewSummary")->text(), tagged.name);
    EXPECT_EQ(review->findChild<QPlainTextEdit*>("reviewFullText")->toPlainText(), m_review[2]);

    // Pictures of the review as the user meets it, in both languages.
    const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        CommandFileTransfer::Dialogs pictured = dialogs(exported);
        pictured.confirmImport = [&](const QString& message, const QString& informative,
                                     const QString& fullText, const auto& answered) {
            std::unique_ptr<QWidget> shown(
                CommandFileTransfer::makeReviewDialog(nullptr, language, message, informative, fullText));
            shown->adjustSize();
            QStringList buttons;
            for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
                buttons << button->text();
            }
            buttons.sort();
            const QStringList expected = language == AppLanguage::english
                                             ? QStringList{"Cancel", "Import"}
                                             : QStringList{"キャンセル", "読み込む"};
            EXPECT_EQ(buttons, expected);
            shown->grab().save(folder + (language == AppLanguage::english ? "/builder-import-review-en.png"
                                                                          : "/builder-import-review-ja.png"));
            answered(false);
        };
        EXPECT_EQ(importNow(pictured, language).kind, CommandFileTransfer::Outcome::Kind::cancelled);
    }
}

TEST_F(BuilderDraftKeepingTest, AnImportedCommandKeepsItsMarkersThroughTheQuietSave)
{
    const auto bytes = WorkflowStore::exportData(command("user.shared", "Shared"));
    const auto imported = m_store->importWorkflow(std::get<QByteArray>(bytes));
    ASSERT_TRUE(std::holds_alternative<WorkflowDefinition>(imported));
    const QString id = std::get<WorkflowDefinition>(imported).id;

    auto builder = session();
    builder->selectWorkflow(id);
    WorkflowBuilderDraft draft = *builder->draft();
    draft.name = "Renamed";
    builder->edit(draft);
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));

    const WorkflowDefinition stored = *builder->storedWorkflow(id);
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_TRUE(stored.importedFromFile);
    EXPECT_FALSE(stored.importRunConfirmed);
    m_store->reload();
    EXPECT_TRUE(builder->storedWorkflow(id)->importedFromFile);
}

TEST_F(BuilderDraftKeepingTest, RefusedFilesAndCancelsShowNoReview)
{
    add(command("user.a", "A"));
    auto builder = session();
    builder->loadInitialWorkflow();
    builder->showMessages("kept status", {});

    // Cancelling any of the three questions leaves the lines as they were.
    const QString valid = writeFile("valid.quorlin-workflow.json",
                                    std::get<QByteArray>(WorkflowStore::exportData(command("user.b", "B"))));
    for (const auto& outcome :
         {importNow(dialogs({}), AppLanguage::japanese),
          importNow(dialogs(valid, false), AppLanguage::japanese),
          exportNow(command("user.a", "A"), CommandFileTransfer::Dialogs(), AppLanguage::japanese)}) {
        CommandFileTransfer::apply(outcome, *builder);
        EXPECT_EQ(builder->statusMessage(), "kept status");
    }
    EXPECT_EQ(m_store->workflows().size(), 1);

    m_review.clear();
    const QString notACommand = writeFile("notes.json", "{\"hello\": 1}");
    const QString huge = writeFile("huge.json", QByteArray(WorkflowStore::maximumSharedFileSize + 1, ' '));
    for (const QString& path : {notACommand, huge}) {
        const auto outcome = importNow(dialogs(path), AppLanguage::japanese);
        EXPECT_EQ(outcome.kind, CommandFileTransfer::Outcome::Kind::failed) << path.toStdString();
        EXPECT_FALSE(outcome.message.isEmpty());
        CommandFileTransfer::apply(outcome, *builder);
        EXPECT_EQ(builder->errorMessage(), outcome.message);
        EXPECT_TRUE(builder->statusMessage().isEmpty());
    }
    EXPECT_TRUE(m_review.isEmpty());

    // An invalid draft fails before a save panel is shown.
    m_proposedName.clear();
    const auto invalid = exportNow(command("user.a", " "), dialogs({}), AppLanguage::japanese);
    EXPECT_EQ(invalid.message, "コマンド名がありません。");
    EXPECT_TRUE(m_proposedName.isEmpty());

    // The English interface gets the English forms.
    EXPECT_EQ(exportNow(command("user.a", " "), dialogs({}), AppLanguage::english).message,
              "The command has no name.");
    EXPECT_EQ(importNow(dialogs(notACommand), AppLanguage::english).message,
              "Couldn’t read this as a Quorlin command file.");
}

TEST_F(BuilderDraftKeepingTest, ReopeningTheBuilderResumesAnUnsavedEditAndNothingSavedMeanwhile)
{
    add(command("user.a", "A"));
    add(command("user.b", "B"));
    WorkflowBuilderDraft unsaved;
    {
        auto first = viewKeepingSession();
        first->session().selectWorkflow("user.b");
        first->session().selectWorkflow("user.a");
        unsaved = *first->session().draft();
        unsaved.name = ""; // cannot be stored yet: kept as an unsaved edit
        unsaved.description = "half typed";
        first->session().edit(unsaved);
    } // quitting in the middle of the edit

    // B is changed elsewhere while the builder is closed.
    WorkflowDefinition b = command("user.b", "B from elsewhere");
    add(b);

    auto second = viewKeepingSession();
    ASSERT_TRUE(second->session().draft());
    EXPECT_EQ(*second->session().draft(), unsaved);
    EXPECT_EQ(second->session().original()->name, "A");
    second->session().selectWorkflow("user.b");
    EXPECT_EQ(second->session().draft()->name, "B from elsewhere");
    ASSERT_TRUE(eventually([&] { return !second->session().autoSavePending(); }));
    EXPECT_EQ(second->session().storedWorkflow("user.b")->name, "B from elsewhere");
    EXPECT_EQ(second->session().storedWorkflow("user.a")->name, "A");
}

// A session file written before its command was changed elsewhere: its draft holds edits made to
// the older command. Opening the page never stores that draft over the newer command unasked:
// opening alone asks nothing and stores nothing; the first change asks once the usual pause is
// over, and each answer does what it says. A draft kept is asked about again at the next start.
TEST_F(BuilderDraftKeepingTest, ADraftFromBeforeItsCommandChangedIsStoredOverItOnlyWhenChosen)
{
    const WorkflowDefinition older = command("user.a", "A");
    WorkflowBuilderDraft draft(older);
    draft.description = "typed before the change";
    WorkflowDefinition newer = command("user.a", "A from elsewhere");
    newer.keywords = {"newer"};
    // Answers the next question with the button of that name, noting its title and buttons.
    QStringList asked;
    QTimer answerer;
    QString button;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        answerer.stop();
        asked << box->text();
        QStringList buttons;
        for (const QAbstractButton* shown : box->buttons()) {
            buttons << shown->text();
        }
        buttons.sort();
        asked << buttons.join('|');
        saveScreenshot(*box, box->text().startsWith("“") ? "builder-newer-command-question-en"
                                                         : "builder-newer-command-question-ja");
        box->findChild<QAbstractButton*>(button)->click();
    });
    const auto open = [&](const QString& answer, AppLanguage language = AppLanguage::japanese) {
        asked.clear();
        button = answer;
        answerer.start();
        auto view = viewKeepingSession(language);
        view->resize(970, 640);
        view->show();
        const QList<WorkflowDefinition> storedBefore = m_store->workflows();
        EXPECT_TRUE(afterTimersDueWithin(WorkflowBuilderSession::autoSaveDelayMs * 2));
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(m_store->workflows(), storedBefore);
        // The user's first change: a keyword added.
        WorkflowBuilderDraft changed = *view->session().draft();
        changed.keywords.append("k");
        view->session().edit(changed);
        EXPECT_TRUE(eventually([&] { return !asked.isEmpty() && !view->session().autoSavePending(); }));
        answerer.stop();
        return view;
    };
    const QString japaneseTitle = "「A from elsewhere」はこの下書きのあとで変更されています";
    const QString japaneseButtons = "キャンセル|下書きで置き換える|保存済みを開く";
    const auto startOver = [&] {
        ASSERT_EQ(m_store->add(older), std::nullopt);
        ASSERT_TRUE(WorkflowBuilderSessionStore(sessionFile()).save({draft, older, {}}));
        ASSERT_EQ(m_store->add(newer), std::nullopt);
    };

    // Kept: the newer command stays, the draft is shown unsaved with the reason, and the file says
    // what it was made from, so the next start asks again.
    startOver();
    {
        auto view = open("newer-command-keep");
        EXPECT_EQ(asked, QStringList({japaneseTitle, japaneseButtons}));
        const WorkflowBuilderSession& session = view->session();
        EXPECT_EQ(session.storedWorkflow("user.a"), newer);
        EXPECT_EQ(session.draft()->description, "typed before the change");
        EXPECT_TRUE(session.draftPredatesStored("user.a"));
        EXPECT_EQ(session.errorMessage(),
                  "「A from elsewhere」はこの下書きのあとで変更されているため、下書きは保存していません。");
        saveScreenshot(*view, "builder-newer-command-kept-ja");
        // Edited on, it is not asked about again this time, and not stored.
        WorkflowBuilderDraft edited = *session.draft();
        edited.description = "typed on";
        view->session().edit(edited);
        ASSERT_TRUE(eventually([&] { return !session.autoSavePending(); }));
        EXPECT_EQ(asked.size(), 2);
        EXPECT_EQ(session.storedWorkflow("user.a"), newer);
    }
    EXPECT_EQ(m_store->workflows().first(), newer);
    {
        auto view = open("newer-command-keep", AppLanguage::english);
        EXPECT_EQ(asked.value(0), "“A from elsewhere” Was Changed After This Draft");
        EXPECT_EQ(asked.value(1), "Cancel|Open Stored Command|Replace with Draft");
        EXPECT_EQ(view->session().draft()->description, "typed on");
        EXPECT_EQ(view->session().errorMessage(),
                  "“A from elsewhere” was changed after this draft, so the draft isn’t saved.");
        saveScreenshot(*view, "builder-newer-command-kept-en");
    }

    // Replaced: the draft is stored over the newer command, and asked about no more.
    {
        auto view = open("newer-command-replace");
        EXPECT_EQ(asked, QStringList({japaneseTitle, japaneseButtons}));
        EXPECT_EQ(m_store->workflows().first().description, "typed on");
        EXPECT_EQ(m_store->workflows().first().name, "A");
        EXPECT_FALSE(view->session().draftPredatesStored("user.a"));
        EXPECT_TRUE(view->session().errorMessage().isEmpty());
    }

    // The stored command opened instead: the draft goes, in the session file too.
    startOver();
    {
        auto view = open("newer-command-open-stored");
        EXPECT_EQ(asked, QStringList({japaneseTitle, japaneseButtons}));
        EXPECT_EQ(view->session().draft()->definition(), WorkflowBuilderDraft(newer).definition());
        EXPECT_EQ(m_store->workflows().first(), newer);
        EXPECT_FALSE(view->session().isDirty());
    }
    ASSERT_TRUE(WorkflowBuilderSessionStore(sessionFile()).load());
    EXPECT_TRUE(WorkflowBuilderSessionStore(sessionFile()).load()->cachedDrafts.isEmpty());
    {
        asked.clear();
        button = "newer-command-keep";
        answerer.start();
        auto view = viewKeepingSession();
        ASSERT_TRUE(eventually([&] { return !view->session().autoSavePending(); }));
        settle();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(view->session().draft()->description, newer.description);
        EXPECT_EQ(m_store->workflows().first(), newer);
    }
}

TEST_F(BuilderDraftKeepingTest, AnInvalidEditTypedBackToTheStoredCommandStaysGoneAfterLeavingAndARestart)
{
    add(command("user.a", "A"));
    add(command("user.b", "B"));
    {
        auto view = viewKeepingSession();
        WorkflowBuilderSession& builder = view->session();
        builder.selectWorkflow("user.a");
        WorkflowBuilderDraft draft = *builder.draft();
        draft.name = "";
        builder.edit(draft);
        ASSERT_TRUE(eventually([&] { return !builder.autoSavePending(); }));
        ASSERT_FALSE(builder.errorMessage().isEmpty());
        ASSERT_TRUE(builder.cachedDrafts().contains("user.a"));

        draft.name = "A"; // typed back as stored
        builder.edit(draft);
        EXPECT_FALSE(builder.isDirty());
        EXPECT_TRUE(builder.errorMessage().isEmpty());
        builder.selectWorkflow("user.b");
        EXPECT_FALSE(builder.cachedDrafts().contains("user.a"));
        EXPECT_EQ(builder.visibleDefinition(*builder.storedWorkflow("user.a")).name, "A");
        builder.selectWorkflow("user.a");
        EXPECT_EQ(builder.draft()->name, "A");
        EXPECT_TRUE(builder.errorMessage().isEmpty());
        builder.selectWorkflow("user.b");
    }
    // The session file no longer holds the failed attempt either.
    ASSERT_TRUE(WorkflowBuilderSessionStore(sessionFile()).load());
    EXPECT_TRUE(WorkflowBuilderSessionStore(sessionFile()).load()->cachedDrafts.isEmpty());
    auto restarted = viewKeepingSession();
    restarted->session().selectWorkflow("user.a");
    EXPECT_EQ(restarted->session().draft()->name, "A");
    EXPECT_FALSE(restarted->session().isDirty());
    EXPECT_EQ(m_store->workflows().first().name, "A");
}

} // namespace
