#include "Views/Builder/WorkflowBuilderSession.h"
#include "Services/WorkflowBuilderSessionStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowDefinition sessionCommand(const QString& id, const QString& name, int steps = 1)
{
    WorkflowDefinition workflow;
    workflow.id = id;
    workflow.name = name;
    for (int i = 0; i < steps; ++i) {
        workflow.steps.append({Kind::copyText, QString::number(i + 1)});
    }
    return workflow;
}

// What follows the last key typed into an address.
enum class AfterTyping { pause, leave, close, ownSave };

// Ends the typing as `after` says ("user.b" being the other command); for the user's own save,
// whether it stored the command.
bool endTyping(WorkflowBuilderSession& builder, AfterTyping after)
{
    switch (after) {
    case AfterTyping::pause:
        return false;
    case AfterTyping::leave:
        builder.selectWorkflow("user.b");
        return false;
    case AfterTyping::close:
        builder.close();
        return false;
    case AfterTyping::ownSave:
        return builder.saveDraft(false);
    }
    return false;
}

class WorkflowBuilderSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_store = std::make_unique<WorkflowStore>(m_folder.path());
    }

    void add(const WorkflowDefinition& workflow) { ASSERT_EQ(m_store->add(workflow), std::nullopt); }

    std::unique_ptr<WorkflowBuilderSession> session(WorkflowBuilderSession::Options options = {})
    {
        if (!options.isTerminal) {
            options.isTerminal = [](const QString& path) { return path.endsWith("terminal.desktop"); };
        }
        return std::make_unique<WorkflowBuilderSession>(*m_store, std::move(options));
    }

    // Counts the writes of one command by watching the store's list change, until no save is
    // pending: only the pending save writes, so nothing is written after that.
    int savesUntilSettled(const WorkflowBuilderSession& builder)
    {
        QSignalSpy spy(m_store.get(), &WorkflowStore::workflowsChanged);
        EXPECT_TRUE(eventually([&] { return !builder.autoSavePending(); }));
        return int(spy.count());
    }

    // A command whose first step opens an address, and another to show meanwhile.
    WorkflowDefinition addWikiAndAnother()
    {
        WorkflowDefinition wiki = sessionCommand("user.a", "Wiki");
        wiki.steps = {{Kind::openURL, "https://wiki.example/"}, {Kind::copyText, "kept"}};
        add(wiki);
        add(sessionCommand("user.b", "B"));
        return wiki;
    }

    // Types into the first step's address between `before` and `after` a key at a time, each key
    // followed by the quiet save a pause brings, then by `afterEachKey` with the address so far.
    static void typeKeyByKey(WorkflowBuilderSession& builder, const QString& typed,
                             const QString& before = {}, const QString& after = {},
                             const std::function<void(const QString&)>& afterEachKey = {})
    {
        WorkflowBuilderStepDraft step = builder.draft()->steps.first();
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            step.value = before + typed.left(length) + after;
            builder.setStep(step);
            builder.saveDraft(true);
            if (afterEachKey) {
                afterEachKey(step.value);
            }
        }
    }

    // Whether any file in the data folder holds the text, in any case.
    bool aFileHolds(const QString& text) const
    {
        QDirIterator files(m_folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            if (QString::fromUtf8(readWholeFile(files.next())).contains(text, Qt::CaseInsensitive)) {
                return true;
            }
        }
        return false;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WorkflowStore> m_store;
};

TEST_F(WorkflowBuilderSessionTest, OpeningADisabledCommandSavesItEnabled)
{
    WorkflowDefinition disabled = sessionCommand("user.a", "Off");
    disabled.isEnabled = false;
    disabled.schemaVersion = 2;
    add(disabled);
    auto builder = session();
    builder->loadInitialWorkflow();
    EXPECT_TRUE(builder->isDirty());
    EXPECT_EQ(savesUntilSettled(*builder), 1);
    EXPECT_TRUE(m_store->workflows().first().isEnabled);
    EXPECT_EQ(m_store->workflows().first().schemaVersion, 3);
    EXPECT_FALSE(builder->isDirty());
    EXPECT_EQ(savesUntilSettled(*builder), 0);
}

// The page opens on what the session file kept, or on a fresh draft of the first command, and
// stores nothing on its own: not an edit left unsaved, not a command stored in an older form. The
// user's next change saves as usual.
TEST_F(WorkflowBuilderSessionTest, TheDraftThePageOpensOnIsNotSavedUntilItChanges)
{
    WorkflowDefinition stored = sessionCommand("user.a", "A");
    stored.isEnabled = false; // its draft saves it enabled
    add(stored);
    WorkflowBuilderDraft typed(stored);
    typed.name = "A typed";
    const struct {
        const char* name;
        std::optional<WorkflowBuilderSessionSnapshot> snapshot;
    } cases[] = {
        {"an edit left unsaved", WorkflowBuilderSessionSnapshot{typed, stored, {{"user.a", typed}}}},
        {"no session file", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int sessionWrites = 0;
        WorkflowBuilderSession::Options options;
        options.preserveSession = [&sessionWrites](const WorkflowBuilderSessionSnapshot&) {
            ++sessionWrites;
        };
        auto builder = session(std::move(options));
        QSignalSpy storeWrites(m_store.get(), &WorkflowStore::workflowsChanged);
        builder->restore(WorkflowBuilderSessionRestore::make(c.snapshot, m_store->workflows()));
        builder->loadInitialWorkflow();
        ASSERT_TRUE(builder->isDirty());
        EXPECT_FALSE(builder->autoSavePending());
        ASSERT_TRUE(afterTimersDueWithin(WorkflowBuilderSession::autoSaveDelayMs * 2));
        EXPECT_EQ(storeWrites.count(), 0);
        EXPECT_EQ(sessionWrites, 0);
        EXPECT_EQ(m_store->workflows().first(), stored);

        builder->setName("user.a", "A typed on");
        ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
        EXPECT_EQ(m_store->workflows().first().name, "A typed on");
        EXPECT_TRUE(m_store->workflows().first().isEnabled);
        add(stored);
    }
}

TEST_F(WorkflowBuilderSessionTest, SavesOnceAfterTheLastEditAndNotWhenEditedBack)
{
    add(sessionCommand("user.a", "Name"));
    auto builder = session();
    builder->loadInitialWorkflow();
    QSignalSpy saves(m_store.get(), &WorkflowStore::workflowsChanged);
    // Typed a letter at a time, each letter two thirds of the quiet save's delay after the one
    // before: a save timed from the first letter would be due before the last. Each next letter's
    // timer is set after the save's with a shorter delay, so it fires first however late the thread
    // gets to them.
    const QStringList letters = {"N", "Ne", "New"};
    qsizetype typed = 0;
    qsizetype savesWhileTyping = -1;
    std::function<void()> typeNext = [&] {
        builder->setName("user.a", letters.at(typed++));
        if (typed < letters.size()) {
            QTimer::singleShot(WorkflowBuilderSession::autoSaveDelayMs * 2 / 3, Qt::PreciseTimer, typeNext);
        } else {
            savesWhileTyping = saves.count();
        }
    };
    typeNext();
    ASSERT_TRUE(eventually([&] { return typed == letters.size(); }));
    EXPECT_EQ(savesWhileTyping, 0);
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(m_store->workflows().first().name, "New");

    builder->setName("user.a", "Newer");
    builder->setName("user.a", "New");
    EXPECT_FALSE(builder->autoSavePending());
    EXPECT_EQ(savesUntilSettled(*builder), 0);
}

TEST_F(WorkflowBuilderSessionTest, DeletingACommandCancelsItsPendingSave)
{
    add(sessionCommand("user.a", "A"));
    add(sessionCommand("user.b", "B"));
    auto builder = session();
    builder->loadInitialWorkflow();
    builder->setName("user.a", "A edited");
    ASSERT_TRUE(builder->autoSavePending());
    builder->deleteWorkflow("user.a");
    EXPECT_FALSE(builder->autoSavePending()) << "the deleted command's save is dropped, not put off";
    ASSERT_EQ(m_store->workflows().size(), 1);
    EXPECT_EQ(m_store->workflows().first().id, "user.b");
    EXPECT_EQ(builder->draft()->id, "user.b");
    EXPECT_FALSE(builder->cachedDrafts().contains("user.a"));
}

// An address with a user name typed into an "open URL" step is refused on the builder's error line with
// the program's one text for such addresses; the stored command it edits stays as it was.
TEST_F(WorkflowBuilderSessionTest, AnAddressWithCredentialsTypedIntoAStepIsRefusedOnTheErrorLine)
{
    WorkflowDefinition wiki = sessionCommand("user.a", "Wiki");
    wiki.steps = {{Kind::openURL, "https://wiki.example/"}};
    add(wiki);
    auto builder = session();
    builder->loadInitialWorkflow();
    WorkflowBuilderStepDraft step = builder->draft()->steps.first();
    step.value = "https://user:secret@wiki.example/";
    builder->setStep(step);
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
    EXPECT_EQ(builder->errorMessage(), "Wiki のURLは認証情報を含まない http/https を指定してください。"
                                       " このURLは下書きにも残しません。");
    EXPECT_EQ(m_store->workflows().first().steps.first().value, "https://wiki.example/");
    EXPECT_TRUE(builder->cachedDrafts().contains("user.a")) << "the edit is kept, not lost";
    EXPECT_FALSE(builder->saveDraft(false));

    step.value = "https://wiki.example/start";
    builder->setStep(step);
    EXPECT_TRUE(builder->saveDraft(false));
    EXPECT_TRUE(builder->errorMessage().isEmpty());
}

// An address with a user or password typed into a step never reaches the session file, neither in
// the draft in view nor in the drafts kept for other commands; the rest of the draft does, and comes
// back after a restart with that address blank. The error line says so beside the refusal. The file
// itself holds no such address in whatever form the builder gives it: the draft in view, the drafts
// kept for other commands and the original all keep everything else.
TEST_F(WorkflowBuilderSessionTest, ARefusedAddressStaysOutOfTheSessionFileAndTheRestOfTheDraftIsKept)
{
    const WorkflowBuilderSessionStore file(m_folder.filePath("workflow-builder-session.json"));
    const WorkflowDefinition wiki = addWikiAndAnother();
    const struct {
        QString address;
        AppLanguage language;
        QString error;
    } cases[] = {
        {"https://user:secret@wiki.example/", AppLanguage::japanese,
         "Wiki edited のURLは認証情報を含まない http/https を指定してください。 "
         "このURLは下書きにも残しません。"},
        {"https:user:secret@wiki.example/?q={query}", AppLanguage::english,
         "Give Wiki edited an http/https URL without credentials. This URL isn’t kept in the draft either."},
        {u"\u3000HTTPS://USER:SECRET@wiki.example/"_qs, AppLanguage::japanese, {}},
        {u"\t\u00A0https://{query}:secret@wiki.example/\u2003"_qs, AppLanguage::japanese, {}},
        // Pasted as "x<U+FEFF>https://…", the "x" then deleted.
        {u"\uFEFFhttps://user:secret@wiki.example/"_qs, AppLanguage::japanese, {}},
        {u"\u200Bhttps:user:secret@wiki.example/?q={query}"_qs, AppLanguage::english, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        WorkflowBuilderDraft written(wiki);
        written.steps.first().value = c.address;
        WorkflowDefinition original = wiki;
        original.steps.first().value = c.address;
        ASSERT_TRUE(file.save({written, original, {{"user.b", written}}}));
        EXPECT_FALSE(
            QString::fromUtf8(readWholeFile(file.filePath())).contains("secret", Qt::CaseInsensitive));
        const auto read = file.load();
        ASSERT_TRUE(read);
        for (const WorkflowBuilderDraft& draft : {*read->draft, read->cachedDrafts.value("user.b")}) {
            ASSERT_EQ(draft.steps.size(), 2);
            EXPECT_EQ(draft.name, "Wiki");
            EXPECT_EQ(draft.steps.first().value, "");
            EXPECT_TRUE(draft.steps.first().addressWithheld) << "marked as left out, for its reason";
            EXPECT_FALSE(draft.steps.last().addressWithheld);
            EXPECT_EQ(draft.steps.last().value, "kept");
        }
        EXPECT_EQ(read->original->steps.first().value, "");
        EXPECT_EQ(read->original->steps.last().value, "kept");

        WorkflowBuilderSession::Options options;
        options.language = c.language;
        options.preserveSession = [&file](const WorkflowBuilderSessionSnapshot& snapshot) {
            file.save(snapshot);
        };
        auto builder = session(std::move(options));
        builder->loadInitialWorkflow();
        ASSERT_EQ(builder->draft()->id, "user.a");
        builder->setName("user.a", "Wiki edited");
        WorkflowBuilderStepDraft step = builder->draft()->steps.first();
        step.value = c.address;
        builder->setStep(step);
        ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
        if (!c.error.isEmpty()) {
            EXPECT_EQ(builder->errorMessage(), c.error);
        }
        EXPECT_TRUE(builder->errorMessage().endsWith(c.language == AppLanguage::japanese
                                                         ? "このURLは下書きにも残しません。"
                                                         : "This URL isn’t kept in the draft either."));
        EXPECT_FALSE(
            QString::fromUtf8(readWholeFile(file.filePath())).contains("secret", Qt::CaseInsensitive));
        const QString refusedBeforeQuit = builder->errorMessage();
        // Kept for its command while another is in view.
        builder->selectWorkflow("user.b");
        EXPECT_FALSE(
            QString::fromUtf8(readWholeFile(file.filePath())).contains("secret", Qt::CaseInsensitive));
        EXPECT_EQ(builder->cachedDrafts().value("user.a").steps.first().value, c.address)
            << "the running builder keeps what was typed";

        WorkflowBuilderSession::Options restartOptions;
        restartOptions.language = c.language;
        auto restarted = session(std::move(restartOptions));
        restarted->restore(WorkflowBuilderSessionRestore::make(file.load(), m_store->workflows()));
        restarted->selectWorkflow("user.a");
        ASSERT_EQ(restarted->draft()->steps.size(), 2);
        EXPECT_EQ(restarted->draft()->name, "Wiki edited");
        EXPECT_EQ(restarted->draft()->steps.first().value, "");
        EXPECT_EQ(restarted->draft()->steps.last().value, "kept");
        EXPECT_EQ(m_store->workflows().first().steps.first().value, "https://wiki.example/");
        // The blank address gives the reason it had before the quit, at once and after the quiet
        // save, not a blank address's.
        EXPECT_EQ(restarted->errorMessage(), refusedBeforeQuit);
        ASSERT_TRUE(eventually([&] { return !restarted->autoSavePending(); }));
        EXPECT_EQ(restarted->errorMessage(), refusedBeforeQuit);
        // An address typed again is judged as typed: left blank, it is a blank address.
        WorkflowBuilderStepDraft retyped = restarted->draft()->steps.first();
        retyped.value = "x";
        restarted->setStep(retyped);
        retyped.value = "";
        restarted->setStep(retyped);
        ASSERT_TRUE(eventually([&] { return !restarted->autoSavePending(); }));
        EXPECT_EQ(restarted->errorMessage(), c.language == AppLanguage::japanese
                                                 ? "Web URLはhttp/httpsで指定してください。"
                                                 : "Enter a web URL that starts with http or https.");
    }
}

// An address is written as it is typed: each quiet save writes the session file, and stores the
// command when it passes. A password in it is no less one before its "@host" is typed, nor when it
// is all digits and so reads as a port ("https://alice:4821") until the "@" comes: at no point
// does any file hold any of it, neither for the draft in view nor for the one kept while another
// command is shown; the error line says why it is not kept, and after a restart the step is blank
// with that reason.
TEST_F(WorkflowBuilderSessionTest, APasswordBeingTypedIntoAnAddressNeverReachesAFile)
{
    const WorkflowBuilderSessionStore file(m_folder.filePath("workflow-builder-session.json"));
    const WorkflowDefinition wiki = addWikiAndAnother();
    const QString japaneseReason =
        "Wiki のURLは認証情報を含まない http/https を指定してください。 このURLは下書きにも残しません。";
    const QString englishReason =
        "Give Wiki an http/https URL without credentials. This URL isn’t kept in the draft either.";
    const struct {
        QString typed;
        // The user and the first character of the password: any part of it in a file holds this.
        QString leak;
        AppLanguage language;
        QString reason;
    } cases[] = {
        {"https://user:secret", "user:s", AppLanguage::japanese, japaneseReason},
        {"https:user:secret", "user:s", AppLanguage::english, englishReason},
        {"HTTP://user:secret/start?q={query}", "user:s", AppLanguage::english, englishReason},
        {"https://alice:4821@intranet.example/", "alice:4", AppLanguage::japanese, japaneseReason},
        {"https://user:123456@wiki.example/", "user:1", AppLanguage::english, englishReason},
        {"https://user:pa:42@wiki.example/", "user:p", AppLanguage::japanese, japaneseReason},
        // No scheme: the field takes it as "https://user:secret@host/x". Its refusal is the blank
        // address's until the restart, the withheld one's after it.
        {"user:secret@host/x", "user:s", AppLanguage::english, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const auto aFileHoldsThePassword = [&] { return aFileHolds(c.leak); };
        {
            WorkflowBuilderSession::Options options;
            options.language = c.language;
            options.preserveSession = [&file](const WorkflowBuilderSessionSnapshot& snapshot) {
                file.save(snapshot);
            };
            auto builder = session(std::move(options));
            builder->loadInitialWorkflow();
            ASSERT_EQ(builder->draft()->id, "user.a");
            typeKeyByKey(*builder, c.typed, {}, {}, [&](const QString& typed) {
                EXPECT_FALSE(aFileHoldsThePassword()) << typed.toStdString();
            });
            ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
            if (!c.reason.isEmpty()) {
                EXPECT_EQ(builder->errorMessage(), c.reason);
            }
            EXPECT_EQ(builder->draft()->steps.first().value, c.typed) << "the running builder keeps it";
            // Kept for its command while another is in view, then the page closes.
            builder->selectWorkflow("user.b");
            builder->close();
            EXPECT_FALSE(aFileHoldsThePassword());
        }
        WorkflowBuilderSession::Options restartOptions;
        restartOptions.language = c.language;
        auto restarted = session(std::move(restartOptions));
        restarted->restore(WorkflowBuilderSessionRestore::make(file.load(), m_store->workflows()));
        restarted->selectWorkflow("user.a");
        ASSERT_EQ(restarted->draft()->steps.size(), 2);
        EXPECT_EQ(restarted->draft()->steps.first().value, "");
        EXPECT_EQ(restarted->draft()->steps.last().value, "kept");
        const QString reason = c.reason.isEmpty() ? englishReason : c.reason;
        EXPECT_EQ(restarted->errorMessage(), reason);
        ASSERT_TRUE(eventually([&] { return !restarted->autoSavePending(); }));
        EXPECT_EQ(restarted->errorMessage(), reason);
        EXPECT_FALSE(aFileHoldsThePassword());
        EXPECT_EQ(m_store->workflows().first().steps.first().value, "https://wiki.example/");
        // The next case starts from the stored command.
        ASSERT_EQ(m_store->add(wiki), std::nullopt);
        ASSERT_TRUE(file.save({}));
    }
}

// A user name with a "." and a password of digits read as a host and its port while typed, so the
// quiet save stored them; once the "@" shows what they were, the command file and the session file
// go back to the command as it was before, whether the "@" comes next or is put in later, and
// whether the pause, leaving the command, closing the page or the user's own save follows it. The
// draft keeps every edit, and an address put right is stored as usual.
TEST_F(WorkflowBuilderSessionTest, WhatTheQuietSaveStoredOfAPasswordIsTakenBackOnceItShows)
{
    const WorkflowBuilderSessionStore file(m_folder.filePath("workflow-builder-session.json"));
    const WorkflowDefinition wiki = addWikiAndAnother();
    // How the first part is put in: typed with its pauses, then perhaps another command shown and
    // this one again; or pasted whole and stored only by showing another command.
    enum class First { typed, typedThenLeft, pastedThenLeft };
    const struct {
        QString typed;
        // Put in at its place once the address is typed, as with the cursor moved back.
        QString insertedLater;
        qsizetype insertAt;
        // What follows the last key.
        AfterTyping then;
        First first = First::typed;
    } cases[] = {
        {"https://alice.smith:4821@intranet.example/", {}, 0, AfterTyping::pause},
        {"https://alice.smith:4821/x", "@intranet.example", 24, AfterTyping::pause},
        {"https://192.168.1.10:4821@intranet.example/", {}, 0, AfterTyping::pause},
        {"https://alice.smith:4821/x", "@", 24, AfterTyping::leave},
        {"https://alice.smith:4821@", {}, 0, AfterTyping::close},
        {"https://alice.smith:4821@", {}, 0, AfterTyping::ownSave},
        {"https://alice.smith:4821", "@intranet.example/", 24, AfterTyping::pause, First::typedThenLeft},
        {"https://alice.smith:4821", "@intranet.example/", 24, AfterTyping::pause, First::pastedThenLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " then " + std::to_string(int(c.then)));
        WorkflowBuilderSession::Options options;
        options.preserveSession = [&file](const WorkflowBuilderSessionSnapshot& snapshot) {
            file.save(snapshot);
        };
        auto builder = session(std::move(options));
        builder->loadInitialWorkflow();
        builder->setName("user.a", "Wiki renamed");
        builder->saveDraft(true);
        ASSERT_EQ(m_store->workflows().first().name, "Wiki renamed");
        const QString finished = QString(c.typed).insert(c.insertAt, c.insertedLater);
        // With its ":", as no time or identifier in a file holds it.
        const QString password = ":" + finished.section(QLatin1Char('@'), 0, 0).section(QLatin1Char(':'), 2);
        // The last key of all is followed by the pause only when the case says so.
        const auto typeRun = [&](const QString& keys, const QString& before, const QString& after,
                                 bool last) {
            const bool noPause = last && c.then != AfterTyping::pause;
            typeKeyByKey(*builder, noPause ? keys.chopped(1) : keys, before, after);
            if (noPause) {
                WorkflowBuilderStepDraft step = builder->draft()->steps.first();
                step.value = before + keys + after;
                builder->setStep(step);
            }
        };
        if (c.first == First::pastedThenLeft) {
            WorkflowBuilderStepDraft step = builder->draft()->steps.first();
            step.value = c.typed;
            builder->setStep(step);
        } else {
            typeRun(c.typed, {}, {}, c.insertedLater.isEmpty());
        }
        if (!c.insertedLater.isEmpty()) {
            if (c.first != First::typed) {
                builder->selectWorkflow("user.b");
                builder->selectWorkflow("user.a");
            }
            ASSERT_TRUE(aFileHolds(password)) << "a host and a port, as far as anyone could tell";
            typeRun(c.insertedLater, c.typed.left(c.insertAt), c.typed.mid(c.insertAt), true);
        }
        EXPECT_FALSE(endTyping(*builder, c.then));
        EXPECT_FALSE(aFileHolds(password)) << password.toStdString();
        EXPECT_FALSE(aFileHolds(finished.section(':', 1, 1).mid(2))) << "nor the user";
        EXPECT_EQ(m_store->workflows().first().steps, wiki.steps);
        EXPECT_EQ(m_store->workflows().first().name, "Wiki renamed") << "stored before the address was typed";
        if (builder->draft()->id == "user.a") {
            EXPECT_EQ(file.load()->original->steps, wiki.steps);
        }
        const WorkflowDefinition kept = builder->visibleDefinition(*builder->storedWorkflow("user.a"));
        EXPECT_EQ(kept.name, "Wiki renamed") << "the draft keeps its edits";
        EXPECT_EQ(kept.steps.first().value, finished);
        // Neither leaving the command nor closing the page stores it again.
        builder->selectWorkflow("user.b");
        builder->close();
        EXPECT_FALSE(aFileHolds(password));

        // Put right, it is stored as usual.
        builder->selectWorkflow("user.a");
        WorkflowBuilderStepDraft step = builder->draft()->steps.first();
        step.value = "https://intranet.example/";
        builder->setStep(step);
        EXPECT_TRUE(builder->saveDraft(true));
        EXPECT_EQ(m_store->workflows().first().steps.first().value, "https://intranet.example/");
        EXPECT_EQ(m_store->workflows().first().name, "Wiki renamed");
        ASSERT_EQ(m_store->add(wiki), std::nullopt);
    }

    // A command changed elsewhere since the builder stored it, while another command is shown or
    // while it is, is not the builder's to take back.
    for (const bool shownMeanwhile : {false, true}) {
        SCOPED_TRACE(shownMeanwhile);
        auto builder = session();
        builder->loadInitialWorkflow();
        typeKeyByKey(*builder, "https://alice.smith:4821");
        if (!shownMeanwhile) {
            builder->selectWorkflow("user.b");
        }
        WorkflowDefinition changedElsewhere = wiki;
        changedElsewhere.description = "CHANGED ELSEWHERE";
        changedElsewhere.steps.first().value = "https://elsewhere.example/";
        ASSERT_EQ(m_store->add(changedElsewhere), std::nullopt);
        builder->selectWorkflow("user.a");
        typeKeyByKey(*builder, "@x/", shownMeanwhile ? "https://alice.smith:4821" : "https://bob:1");
        EXPECT_EQ(m_store->workflows().first(), changedElsewhere);
        ASSERT_EQ(m_store->add(wiki), std::nullopt);
    }
}

// An address with a port is stored as typed by the quiet save once it can be no password: with a
// domain, localhost, an IP literal or a path. One label and a port with nothing after them may be a
// password of digits, so the quiet save waits; the user's own save, leaving the command and closing
// the page store it as typed, as any address.
TEST_F(WorkflowBuilderSessionTest, AnAddressWithAPortIsStoredAsTyped)
{
    const WorkflowBuilderSessionStore file(m_folder.filePath("workflow-builder-session.json"));
    WorkflowDefinition wiki = sessionCommand("user.a", "Wiki");
    wiki.steps = {{Kind::openURL, "https://wiki.example/"}};
    add(wiki);
    add(sessionCommand("user.b", "B"));
    const struct {
        QString typed;
        bool quietlyStored;
    } cases[] = {
        {"https://example.com:8080/x", true}, {"http://localhost:3000/", true},
        {"http://localhost:3000", true},      {"https://[::1]:443/", true},
        {"https://intranet:8080/", true},     {"https://intranet:8080", false},
    };
    for (const AfterTyping then : {AfterTyping::ownSave, AfterTyping::leave, AfterTyping::close}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString() + " then " + std::to_string(int(then)));
            WorkflowBuilderSession::Options options;
            options.preserveSession = [&file](const WorkflowBuilderSessionSnapshot& snapshot) {
                file.save(snapshot);
            };
            auto builder = session(std::move(options));
            builder->loadInitialWorkflow();
            typeKeyByKey(*builder, c.typed);
            EXPECT_EQ(m_store->workflows().first().steps.first().value,
                      c.quietlyStored ? c.typed : wiki.steps.first().value);
            EXPECT_TRUE(builder->errorMessage().isEmpty()) << builder->errorMessage().toStdString();
            EXPECT_EQ(endTyping(*builder, then), then == AfterTyping::ownSave);
            EXPECT_EQ(m_store->workflows().first().steps.first().value, c.typed);
            const auto kept = file.load();
            ASSERT_TRUE(kept);
            EXPECT_FALSE(kept->cachedDrafts.contains("user.a"));
            // Shown again, it is the stored command, and the quiet save keeps it so.
            builder->selectWorkflow("user.b");
            builder->selectWorkflow("user.a");
            WorkflowBuilderDraft renamed = *builder->draft();
            renamed.name = "Wiki renamed";
            builder->edit(renamed);
            EXPECT_TRUE(builder->saveDraft(true));
            EXPECT_EQ(m_store->workflows().first().name, "Wiki renamed");
            EXPECT_EQ(m_store->workflows().first().steps.first().value, c.typed);
            ASSERT_EQ(m_store->add(wiki), std::nullopt);
        }
    }
}

// A draft kept for later carries the version of its command it was made from across a restart:
// opened after its command was changed elsewhere, it is not stored over the change until the user
// says so, whether it was kept with its question answered "keep" or kept for an edit that could
// not be stored yet.
TEST_F(WorkflowBuilderSessionTest, AKeptDraftIsNotStoredOverACommandChangedSinceUnasked)
{
    const WorkflowBuilderSessionStore file(m_folder.filePath("workflow-builder-session.json"));
    const WorkflowDefinition a = sessionCommand("user.a", "A");
    WorkflowDefinition changedElsewhere = a;
    changedElsewhere.description = "CHANGED ELSEWHERE";
    enum class Kept { answeredKeep, notStorableYet };
    enum class Changed { afterTheQuit, whileAnotherIsShown, never };
    const struct {
        Kept kept;
        Changed changed;
    } cases[] = {
        {Kept::answeredKeep, Changed::afterTheQuit},
        {Kept::answeredKeep, Changed::never}, // still made from the older one it was kept over
        {Kept::notStorableYet, Changed::afterTheQuit},
        {Kept::notStorableYet, Changed::whileAnotherIsShown},
    };
    for (const auto& [kept, changed] : cases) {
        SCOPED_TRACE(std::to_string(int(kept)) + " " + std::to_string(int(changed)));
        add(a);
        add(sessionCommand("user.b", "B"));
        int asked = 0;
        NewerCommandChoice answer = NewerCommandChoice::keepDraft;
        const auto options = [&] {
            WorkflowBuilderSession::Options options;
            options.preserveSession = [&file](const WorkflowBuilderSessionSnapshot& snapshot) {
                file.save(snapshot);
            };
            options.chooseOverNewerCommand = [&](const QString&, const auto& choose) {
                ++asked;
                choose(answer);
            };
            return options;
        };
        {
            auto builder = session(options());
            WorkflowBuilderDraft draft(a);
            draft.description = "the kept draft";
            if (kept == Kept::answeredKeep) {
                WorkflowDefinition older = a;
                older.description = "older";
                WorkflowBuilderSessionRestore restored;
                restored.draft = draft;
                restored.original = a;
                restored.olderOriginal = older;
                builder->restore(restored);
                builder->saveDraft(true);
                ASSERT_EQ(asked, 1);
            } else {
                builder->loadInitialWorkflow();
                draft = *builder->draft();
                draft.description = "the kept draft";
                draft.name = "";
                builder->edit(draft);
                builder->saveDraft(true);
            }
            builder->selectWorkflow("user.b");
            ASSERT_TRUE(builder->cachedDrafts().contains("user.a"));
            if (changed == Changed::whileAnotherIsShown) {
                ASSERT_EQ(m_store->add(changedElsewhere), std::nullopt);
            }
            builder->close();
        }
        if (changed == Changed::afterTheQuit) {
            ASSERT_EQ(m_store->add(changedElsewhere), std::nullopt);
        }
        const QString storedDescription = changed == Changed::never ? a.description : "CHANGED ELSEWHERE";

        asked = 0;
        auto restarted = session(options());
        restarted->restore(WorkflowBuilderSessionRestore::make(file.load(), m_store->workflows()));
        ASSERT_EQ(restarted->draft()->id, "user.b");
        restarted->selectWorkflow("user.a");
        if (kept == Kept::notStorableYet) {
            restarted->setName("user.a", "A named again");
        }
        ASSERT_TRUE(eventually([&] { return !restarted->autoSavePending(); }));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(restarted->draftPredatesStored("user.a"));
        EXPECT_EQ(m_store->workflows().first().description, storedDescription);
        EXPECT_EQ(restarted->draft()->description, "the kept draft");
        // The user's answer stores it.
        answer = NewerCommandChoice::replaceWithDraft;
        EXPECT_TRUE(restarted->saveDraft(false));
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(m_store->workflows().first().description, "the kept draft");
        ASSERT_TRUE(file.save({}));
    }
}

TEST_F(WorkflowBuilderSessionTest, AnInvalidDraftIsKeptUnsavedAndComesBack)
{
    add(sessionCommand("user.a", "A"));
    add(sessionCommand("user.b", "B"));
    auto builder = session();
    builder->loadInitialWorkflow();
    builder->setName("user.a", "");
    ASSERT_TRUE(eventually([&] { return !builder->autoSavePending(); }));
    EXPECT_EQ(m_store->workflows().first().name, "A");
    EXPECT_EQ(builder->errorMessage(), "コマンド名がありません。");
    EXPECT_TRUE(builder->cachedDrafts().contains("user.a"));

    builder->selectWorkflow("user.b");
    EXPECT_EQ(builder->visibleWorkflows().first().name, "");
    builder->selectWorkflow("user.a");
    EXPECT_EQ(builder->draft()->name, "");
    // The original is the stored command, not the list's edited picture of it.
    EXPECT_EQ(builder->original()->name, "A");

    // A loud save tells why.
    EXPECT_FALSE(builder->saveDraft(false));
    EXPECT_FALSE(builder->errorMessage().isEmpty());
}

TEST_F(WorkflowBuilderSessionTest, TheStepLimitStopsInsertingAndDuplicatingWithAMessage)
{
    add(sessionCommand("user.a", "A", 20));
    auto builder = session();
    builder->loadInitialWorkflow();
    const QUuid first = builder->draft()->steps.first().id;
    builder->insertStep(Kind::wait, 3);
    EXPECT_EQ(builder->draft()->steps.size(), 20);
    EXPECT_EQ(builder->errorMessage(), "操作は20個までです。不要なブロックを外してから追加してください。");
    builder->duplicateStep(first);
    EXPECT_EQ(builder->draft()->steps.size(), 20);
    EXPECT_EQ(builder->errorMessage(), "操作は20個までです。不要なブロックを外してから複製してください。");
    EXPECT_FALSE(builder->isDirty());

    builder->removeStep(builder->draft()->steps.last().id);
    builder->duplicateStep(first);
    ASSERT_EQ(builder->draft()->steps.size(), 20);
    EXPECT_EQ(builder->selectedStepID(), builder->draft()->steps[1].id);
    EXPECT_TRUE(builder->errorMessage().isEmpty());
}

TEST_F(WorkflowBuilderSessionTest, UndoAndRedoAcrossFiveEditsRestoreEachState)
{
    add(sessionCommand("user.a", "A", 2));
    auto builder = session();
    builder->loadInitialWorkflow();
    QList<WorkflowBuilderDraft> states{*builder->draft()};
    const QUuid first = builder->draft()->steps[0].id;
    builder->insertStep(Kind::wait, 1);
    states.append(*builder->draft());
    builder->duplicateStep(first);
    states.append(*builder->draft());
    builder->moveStepBy(first, 2);
    states.append(*builder->draft());
    builder->moveStepToInsertionIndex(first, 0);
    states.append(*builder->draft());
    builder->removeStep(builder->draft()->steps.last().id);
    states.append(*builder->draft());

    for (int i = 4; i >= 0; --i) {
        builder->undoStructuralChange();
        EXPECT_EQ(*builder->draft(), states[i]) << i;
    }
    for (int i = 1; i <= 5; ++i) {
        builder->redoStructuralChange();
        EXPECT_EQ(*builder->draft(), states[i]) << i;
    }
    // Another command has its own history.
    add(sessionCommand("user.b", "B"));
    builder->selectWorkflow("user.b");
    EXPECT_FALSE(builder->history().canUndo());
}

TEST_F(WorkflowBuilderSessionTest, TerminalSendingIsFlaggedAndALoudSaveAsks)
{
    add(sessionCommand("user.a", "A"));
    int asked = 0;
    bool answer = false;
    WorkflowBuilderSession::Options options;
    options.confirmTerminalSave = [&](const auto& save) {
        ++asked;
        if (answer) {
            save();
        }
    };
    auto builder = session(options);
    builder->loadInitialWorkflow();
    EXPECT_FALSE(builder->sendsInputToTerminal());
    builder->applyPickedResource(ResourcePickerTarget::firstOpen(), Kind::openApplication,
                                 "/usr/share/applications/terminal.desktop");
    builder->insertStep(Kind::pasteText, 1);
    EXPECT_TRUE(builder->sendsInputToTerminal());
    EXPECT_TRUE(builder->triggerIsSelected() == false);

    EXPECT_FALSE(builder->saveDraft(false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_store->workflows().first().steps.size(), 1);
    answer = true;
    EXPECT_TRUE(builder->saveDraft(false));
    EXPECT_EQ(builder->statusMessage(), "保存しました");
    // Once stored that way it no longer asks.
    builder->setName("user.a", "A2");
    EXPECT_TRUE(builder->saveDraft(false));
    EXPECT_EQ(asked, 2);
}

TEST_F(WorkflowBuilderSessionTest, CreatingDuplicatingAndMovingCommands)
{
    add(sessionCommand("user.a", "A"));
    WorkflowDefinition withShortcut = sessionCommand("user.b", "B");
    withShortcut.globalShortcut = "command+option+b";
    add(withShortcut);
    auto builder = session();
    QSignalSpy rename(builder.get(), &WorkflowBuilderSession::renameRequested);
    builder->loadInitialWorkflow();
    ASSERT_TRUE(builder->createNewWorkflow());
    ASSERT_TRUE(builder->createNewWorkflow());
    EXPECT_EQ(rename.count(), 2);
    ASSERT_EQ(m_store->workflows().size(), 4);
    EXPECT_EQ(m_store->workflows()[2].name, "新しいコマンド");
    EXPECT_NE(m_store->workflows()[2].id, m_store->workflows()[3].id);
    EXPECT_TRUE(m_store->workflows()[3].id.startsWith("user."));

    builder->selectWorkflow("user.b");
    builder->setName("user.b", "B edited");
    ASSERT_TRUE(builder->duplicateCurrentWorkflow());
    EXPECT_EQ(builder->draft()->name, "B edited のコピー");
    EXPECT_EQ(builder->draft()->globalShortcut, std::nullopt);
    EXPECT_EQ(builder->storedWorkflow("user.b")->name, "B edited");

    builder->moveWorkflow("user.a", m_store->workflows()[2].id);
    EXPECT_EQ(m_store->workflows()[2].id, "user.a");
    EXPECT_EQ(builder->draft()->id, "user.a");
}

// In English what the builder names and counts reads in English: a new command, a copy, and one
// wait added (not "waits"). Once made, the name is the user's.
TEST_F(WorkflowBuilderSessionTest, WhatTheBuilderNamesAndCountsReadsInEnglish)
{
    WorkflowDefinition keys = sessionCommand("user.a", "Keys");
    keys.steps = {{Kind::keyboardShortcut, "tab"}, {Kind::keyboardShortcut, "tab"}};
    add(keys);
    WorkflowBuilderSession::Options options;
    options.language = AppLanguage::english;
    auto builder = session(std::move(options));
    builder->loadInitialWorkflow();
    ASSERT_EQ(builder->timingWarnings().size(), 1);
    builder->addRecommendedWaits();
    EXPECT_EQ(builder->statusMessage(), "Added 1 recommended wait");
    ASSERT_TRUE(builder->createNewWorkflow());
    EXPECT_EQ(builder->draft()->name, "New Command");
    ASSERT_TRUE(builder->duplicateCurrentWorkflow());
    EXPECT_EQ(builder->draft()->name, "New Command copy");
}

} // namespace
