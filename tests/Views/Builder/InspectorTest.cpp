/*
 * Drives the workflow builder's inspector through its real widgets and checks what reaches the
 * session's draft, the store and the screen. A test first saves commands through the fixture, then
 * shows a builder whose session opens one of them as its draft. Clicks, keystrokes and direct
 * session calls change that draft, and the assertions read it back together with the status and
 * error lines, the selection and the undo history. Widgets may be replaced as the draft or the
 * selection changes, so the tests run the event loop before they look up what is shown next. The
 * tests near the end put a controllable clipboard reader behind pastes and drops, so that the
 * timing of another program's answer is in the test's hands.
 */
#include "Core/Builder/WaitSeconds.h"
#include "Core/Workflow/WorkflowShortcutCatalog.h"
#include "Models/AppSettings.h"
#include "Services/SearchCoordinator.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Services/WorkflowStore.h"
#include "Support/BuilderStoresTest.h"
#include "Support/Eventually.h"
#include "Support/FakeUserDefaults.h"
#include "Support/HeldClipboardReader.h"
#include "Views/Builder/ActionInspector.h"
#include "Views/Builder/BuilderStepCard.h"
#include "Views/Builder/EditableStringList.h"
#include "Views/Builder/InspectorHeader.h"
#include "Views/Builder/InspectorPane.h"
#include "Views/Builder/InspectorText.h"
#include "Views/Builder/ShortcutSuggestionBox.h"
#include "Views/Builder/TriggerInspector.h"
#include "Views/Builder/WorkflowBuilderSession.h"
#include "Views/Builder/WorkflowBuilderView.h"
#include "Views/Builder/WorkflowCanvasPane.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/TextPaste.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using Kind = WorkflowStep::Kind;
using Page = InspectorPane::Page;

// Runs pending events together with the deletions queued by deleteLater(). processEvents() leaves
// those deletions aside, so a replaced widget would otherwise still turn up in findChild() and
// findChildren().
void settleWithDeletes()
{
    // A handler or destructor run in one round can post events that wait for the next, hence
    // several rounds. The fixed count also ends the wait when a widget keeps posting to itself.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Adds a shortcut library and a record of opened links to the stores of the base fixture. The
// views borrow both, and each view belongs to a local variable of its test, so it is gone before
// the fixture's members are.
class InspectorTest : public BuilderStoresTest {
protected:
    // The library store has to exist before view() is called, because view() hands its raw pointer
    // to the builder.
    void SetUp() override
    {
        makeStores({});
        m_library = std::make_unique<WorkflowShortcutLibraryStore>(m_folder.path());
    }

    // Saves a command in the store, where a builder shown later finds it. A failed ASSERT here
    // returns from this helper alone: the failure is recorded, but the calling test carries on.
    void add(const QString& id, const QString& name, QList<WorkflowStep> steps,
             std::optional<QString> shortcut = std::nullopt)
    {
        WorkflowDefinition workflow;
        workflow.id = id;
        workflow.name = name;
        workflow.steps = std::move(steps);
        workflow.globalShortcut = shortcut;
        // The store answers with no value on success and with an error otherwise, so a command it
        // refuses shows up at this line.
        ASSERT_EQ(m_store->add(workflow), std::nullopt);
    }

    // Builds a builder on the fixture's stores, shows it and lets it settle, so that layout,
    // visibility and scrolling are real when the caller gets it. The caller owns the result.
    // Commands added before the call are the ones its session can open at the start.
    std::unique_ptr<WorkflowBuilderView> view(AppLanguage language = AppLanguage::japanese)
    {
        WorkflowBuilderView::Services services = builderServices(language);
        services.shortcutLibrary = m_library.get();
        // Pins the launcher's hotkey to option+space, which the global shortcut test counts on
        // when it expects that combination to be refused.
        services.launcherHotKey = [] { return AppSettings::HotKeyChoice::optionSpace; };
        // Links are collected instead of opened, so no browser starts and a test can compare the
        // address. The lambda holds the fixture's pointer, so the view must not outlive the
        // fixture.
        services.openUrl = [this](const QUrl& url) { m_opened.append(url); };
        auto builder = std::make_unique<WorkflowBuilderView>(std::move(services));
        builder->resize(1280, 800);
        builder->show();
        settleWithDeletes();
        return builder;
    }

    // "ホットキーを編集" in the box: the library sheet's editor it opens, or null.
    static ShortcutLibraryEditorSheet* editHotkeys(WorkflowBuilderView& builder, ShortcutSuggestionBox& box)
    {
        // The lookup below works because click() returns while the sheet is still open. A sheet
        // run with exec() would hold the test at this line until someone closed it.
        box.editButton()->click();
        settleWithDeletes();
        auto* sheet = builder.findChild<QDialog*>("shortcutLibrarySheet");
        return sheet ? sheet->findChild<ShortcutLibraryEditorSheet*>() : nullptr;
    }
    // Does nothing when no sheet is open. It does not run the event loop afterwards, so a test
    // that goes on using the builder has to settle by itself.
    static void closeLibrary(WorkflowBuilderView& builder)
    {
        if (auto* sheet = builder.findChild<QDialog*>("shortcutLibrarySheet")) {
            sheet->reject();
        }
    }

    // Owned here and borrowed by the builders, so it must stay alive as long as any of them.
    std::unique_ptr<WorkflowShortcutLibraryStore> m_library;
    // Filled by the openUrl service in the order of the calls. It starts empty for each test,
    // since the test framework makes a new fixture object every time.
    QList<QUrl> m_opened;
};

// The page is read straight after each selection, without running the event loop, so the pane has
// to switch within the call itself.
TEST_F(InspectorTest, ThePaneFollowsTheSelection)
{
    add("user.a", "A", {{Kind::copyText, "{query}"}, {Kind::wait, "1"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    InspectorPane& pane = builder->inspectorPane();
    EXPECT_EQ(pane.page(), Page::trigger);

    // Copied out of the draft, because the step it belongs to is removed further down.
    const QUuid wait = session.draft()->steps[1].id;
    session.selectStep(wait);
    EXPECT_EQ(pane.page(), Page::action);
    EXPECT_EQ(pane.actionInspector()->header()->symbol(), "timer");
    // A removed block gives the trigger back; so does selecting the trigger.
    session.removeStep(wait);
    session.selectStep(session.draft()->steps[0].id);
    EXPECT_EQ(pane.page(), Page::action);
    session.selectTrigger();
    EXPECT_EQ(pane.page(), Page::trigger);

    // Before any command is open there is nothing to set.
    WorkflowBuilderSession empty(*m_store, {});
    // This pane is built while its session still has no draft. Loading a command afterwards must
    // move the existing pane from the placeholder to the trigger by the session's notice alone.
    InspectorPane placeholder(empty, {}, AppLanguage::japanese);
    EXPECT_EQ(placeholder.page(), Page::placeholder);
    empty.loadInitialWorkflow();
    EXPECT_EQ(placeholder.page(), Page::trigger);
}

// Follows trigger edits along their whole path: widget to draft at once, draft to store after the
// delayed save. Every edit here is also expected to stay out of the undo history, which is asked
// once all the fields have been touched.
TEST_F(InspectorTest, TriggerEditsWriteTheDraftClearTheLinesAndLeaveNoUndoStep)
{
    add("user.a", "A", {{Kind::openURL, "https://a.example/"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    TriggerInspector* trigger = builder->inspectorPane().triggerInspector();

    // The status text comes first and the error text second. One of them is planted before an edit
    // so that its clearing by that edit can be seen.
    session.showMessages("保存しました", QString());
    trigger->anyInputSwitch()->click();
    EXPECT_TRUE(session.draft()->acceptsAnyInput);
    EXPECT_TRUE(session.statusMessage().isEmpty());
    // The click only schedules the save. The check comes before the event loop runs again, while
    // the save is still waiting.
    EXPECT_TRUE(session.autoSavePending());

    session.showMessages(QString(), "failed");
    trigger->keywords()->addButton()->click();
    settleWithDeletes();
    ASSERT_EQ(trigger->keywords()->fields().size(), 1);
    // The pointer is kept to prove further down that typing did not replace the field. A new field
    // would lose the cursor in the middle of a word.
    QLineEdit* keyword = trigger->keywords()->fields().first();
    QTest::keyClicks(keyword, " gpt ");
    EXPECT_TRUE(session.errorMessage().isEmpty());
    // As typed, blanks included; the field keeps its focus and text while the draft follows it.
    EXPECT_EQ(session.draft()->keywords, QStringList({" gpt "}));
    EXPECT_EQ(trigger->keywords()->fields().first(), keyword);
    trigger->triggerPhrases()->addButton()->click();
    // A new row counts as an empty entry in the draft at once, before anything is typed in it.
    EXPECT_EQ(session.draft()->triggerPhrases, QStringList({""}));
    EXPECT_FALSE(session.history().canUndo());

    // The quiet save trims and drops the blank entry; the draft keeps what was typed.
    ASSERT_TRUE(eventually([&] { return !session.autoSavePending(); }));
    // The draft's " gpt " is stored as "gpt" and the single empty phrase is not stored at all,
    // while the draft checked below still has its blanks. Writing the cleaned text back would
    // change the field under the user's hands.
    EXPECT_EQ(m_store->workflows().first().keywords, QStringList({"gpt"}));
    EXPECT_TRUE(m_store->workflows().first().triggerPhrases.isEmpty());
    EXPECT_EQ(session.draft()->keywords, QStringList({" gpt "}));

    // Removing a row by its button.
    auto* remove = trigger->keywords()->findChildren<QToolButton*>().value(0);
    // value(0) gives null on an empty list, so a missing button fails here instead of crashing at
    // the click.
    ASSERT_NE(remove, nullptr);
    remove->click();
    settleWithDeletes();
    EXPECT_TRUE(session.draft()->keywords.isEmpty());
    // isVisibleTo() asks whether the label would show if the trigger panel did, so the answer does
    // not depend on the window being on screen.
    EXPECT_TRUE(trigger->keywords()->emptyLabel()->isVisibleTo(trigger));

    // The copied-text caption follows "{query}" in any step, whatever its kind.
    EXPECT_FALSE(trigger->copiedTextCaption()->isVisibleTo(trigger));
    WorkflowBuilderStepDraft step = session.draft()->steps.first();
    // The step is a copy, so the draft changes only when setStep() gets it back. The step opens an
    // address, which shows that the caption goes by the text and not by a kind such as copyText.
    step.value = "https://a.example/?q={query}";
    session.setStep(step);
    EXPECT_TRUE(trigger->copiedTextCaption()->isVisibleTo(trigger));
    // Taking "{query}" out again proves that the caption is worked out anew on each change and
    // does not merely switch on once.
    step.value = "https://a.example/";
    session.setStep(step);
    EXPECT_FALSE(trigger->copiedTextCaption()->isVisibleTo(trigger));
}

// The first command is open with no shortcut and the second one holds command+option+k. A refused
// combination must leave both the draft and the recorder as they were.
TEST_F(InspectorTest, AGlobalShortcutTakenElsewhereIsRefusedWithAnAlert)
{
    add("user.a", "A", {{Kind::copyText, "{query}"}});
    add("user.b", "Other", {{Kind::copyText, "{query}"}}, "command+option+k");
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    ASSERT_EQ(session.draft()->id, "user.a");
    KeyCombinationRecorder* recorder = builder->inspectorPane().triggerInspector()->shortcutRecorder();

    // Plays one finished recording and returns the explanation in the alert, or an empty string
    // when none appeared. The alert is closed before returning, so the next case cannot find an
    // old one.
    const auto record = [&](const QString& keys) {
        // Calling the signal by name stands for a finished recording without sending key events,
        // some of which the system could claim for itself. Name and argument type are matched at
        // run time, so a renamed signal would not break the build.
        QMetaObject::invokeMethod(recorder, "valueChanged", Q_ARG(QString, keys));
        settleWithDeletes();
        auto* alert = builder->findChild<QMessageBox*>("globalShortcutAlert");
        // The text is copied before the alert is closed, since closing may delete the alert.
        const QString text = alert ? alert->informativeText() : QString();
        if (alert) {
            EXPECT_EQ(alert->text(), "このショートカットは使えません");
            EXPECT_EQ(alert->windowTitle(), "このショートカットは使えません");
            alert->close();
            settleWithDeletes();
        }
        return text;
    };
    struct Case {
        const char* keys;
        const char* alertContains; // empty: taken
    };
    // Order matters here. The four refused cases run while the draft has no shortcut, so the value
    // before each is absent and the recorder must go back to empty. The fifth, control+option+j,
    // is accepted, which leaves something for the empty recording after the loop to clear.
    const Case cases[] = {
        {"shift+k", "⌘・⌥・⌃のいずれか"},  {"k", "⌘・⌥・⌃のいずれか"}, {"option+space", "ランチャー呼び出し"},
        {"command+option+k", "「Other」"}, {"control+option+j", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> before = session.draft()->globalShortcut;
        const QString alert = record(c.keys);
        if (QString(c.alertContains).isEmpty()) {
            EXPECT_TRUE(alert.isEmpty()) << c.keys;
            EXPECT_EQ(session.draft()->globalShortcut, QString(c.keys));
        } else {
            // Only the telling part of the message is matched: the missing modifier, the launcher,
            // or the name of the command that holds the combination.
            EXPECT_TRUE(alert.contains(c.alertContains)) << c.keys << " " << alert.toStdString();
            EXPECT_EQ(session.draft()->globalShortcut, before) << c.keys;
            // The recorder has no notion of an absent value, so an absent shortcut in the draft is
            // compared with an empty string.
            EXPECT_EQ(recorder->value(), before.value_or(QString())) << c.keys;
        }
    }
    // An empty recording removes the shortcut. The draft must then hold no value at all, not an
    // empty string.
    record(QString());
    EXPECT_EQ(session.draft()->globalShortcut, std::nullopt);
    EXPECT_FALSE(session.history().canUndo());
}

// Walks three steps through the kind menu. A change of kind replaces the step's value with the
// default of the new kind, so text written for the old kind does not carry over.
TEST_F(InspectorTest, TheKindMenuOffersTenKindsAndAChangeStartsFromTheKindsDefault)
{
    add("user.a", "A",
        {{Kind::openURL, "https://a.example/"},
         {Kind::saveToNotion, "x {query}"},
         {Kind::openApplication, "/usr/share/applications/notes.desktop"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    ActionInspector* action = builder->inspectorPane().actionInspector();
    session.selectStep(session.draft()->steps[0].id);
    QComboBox* kinds = action->kindPicker();
    QList<Kind> offered;
    for (int i = 0; i < kinds->count(); ++i) {
        // Each menu entry carries its kind as an integer, and the lookups with findData() below
        // rely on the same encoding.
        offered.append(Kind(kinds->itemData(i).toInt()));
    }
    // The order is part of the check. saveToNotion is not offered, which is why the Notion step
    // further down has no entry to select.
    EXPECT_EQ(offered, QList<Kind>({Kind::googleSearch, Kind::saveAppleNote, Kind::createReminder,
                                    Kind::createCalendarEvent, Kind::keyboardShortcut, Kind::wait,
                                    Kind::pasteText, Kind::copyText, Kind::openApplication, Kind::openURL}));

    session.showMessages("保存しました", QString());
    kinds->setCurrentIndex(kinds->findData(int(Kind::copyText)));
    // setCurrentIndex() changes the box without emitting activated(), which Qt reserves for a
    // choice made by the user. The test therefore emits it itself to stand for that choice.
    emit kinds->activated(kinds->currentIndex());
    settleWithDeletes();
    EXPECT_EQ(session.draft()->steps[0].kind, Kind::copyText);
    EXPECT_EQ(session.draft()->steps[0].value, "{query}");
    EXPECT_TRUE(session.statusMessage().isEmpty());
    EXPECT_EQ(action->header()->symbol(), "doc.on.doc");
    ASSERT_NE(action->textEditor(), nullptr);
    // The same kind again keeps the value.
    WorkflowBuilderStepDraft step = session.draft()->steps[0];
    // Any text other than the default "{query}" will do. With the default itself, an unwanted
    // reset would go unnoticed.
    step.value = "keep {query}";
    session.setStep(step);
    emit kinds->activated(kinds->findData(int(Kind::copyText)));
    EXPECT_EQ(session.draft()->steps[0].value, "keep {query}");
    // "Use the input" replaces the whole text.
    action->useQueryButton()->click();
    EXPECT_EQ(session.draft()->steps[0].value, "{query}");

    // A Notion step shows no kind and stays editable.
    session.selectStep(session.draft()->steps[1].id);
    settleWithDeletes();
    // An index of -1 is how a QComboBox shows no selection. Any other index would name a kind that
    // the step does not have.
    EXPECT_EQ(kinds->currentIndex(), -1);
    ASSERT_NE(action->textEditor(), nullptr);
    EXPECT_EQ(action->textEditor()->toPlainText(), "x {query}");
    action->textEditor()->setPlainText("y {query}");
    EXPECT_EQ(session.draft()->steps[1].value, "y {query}");

    // A new application step starts from a desktop entry; keys and waits from theirs.
    session.selectStep(session.draft()->steps[2].id);
    settleWithDeletes();
    emit kinds->activated(kinds->findData(int(Kind::keyboardShortcut)));
    EXPECT_EQ(session.draft()->steps[2].value, "command+n");
    emit kinds->activated(kinds->findData(int(Kind::openApplication)));
    // Only the ending is compared, so the test does not care which application the default picks.
    EXPECT_TRUE(session.draft()->steps[2].value.endsWith(".desktop"));
    emit kinds->activated(kinds->findData(int(Kind::wait)));
    EXPECT_EQ(session.draft()->steps[2].value, "0.5");
    EXPECT_FALSE(session.history().canUndo());
}

// Showing a wait step must not write to it. The slider can only display a rounded or limited
// reading, and storing that would change a command merely by selecting it.
TEST_F(InspectorTest, TheWaitSliderReadsOddValuesWithoutWritingThem)
{
    add("user.a", "A", {{Kind::wait, "1"}, {Kind::wait, "1"}, {Kind::wait, "1"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    // Values the store refuses, as an imported or half-typed draft holds them.
    for (const auto& [index, value] : {std::pair{0, "abc"}, std::pair{1, "12"}, std::pair{2, "nan"}}) {
        WorkflowBuilderStepDraft step = session.draft()->steps[index];
        step.value = value;
        session.setStep(step);
    }
    ActionInspector* action = builder->inspectorPane().actionInspector();
    // Slider positions count tenths of a second. Text that is no usable number, "nan" included,
    // shows as 0.5 seconds at position 5. A wait of 12 stops the slider at 100, which is 10
    // seconds, while the label still tells the true 12.0.
    struct Case {
        int step;
        int slider;
        const char* label;
    };
    for (const Case& c : {Case{0, 5, "0.5秒"}, Case{1, 100, "12.0秒"}, Case{2, 5, "0.5秒"}}) {
        // Taken before the selection, because selecting the step is the very thing that could
        // overwrite the value.
        const QString stored = session.draft()->steps[c.step].value;
        session.selectStep(session.draft()->steps[c.step].id);
        settleWithDeletes();
        ASSERT_NE(action->waitSlider(), nullptr);
        EXPECT_EQ(action->waitSlider()->value(), c.slider) << c.label;
        EXPECT_EQ(action->waitLabel()->text(), c.label);
        EXPECT_EQ(session.draft()->steps[c.step].value, stored);
    }
    const QLocale sessionLocale;
    // German writes a decimal comma, so a slider that formatted its number by the locale would
    // store "1,5". The values expected below keep the point whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German));
    // The third step is still selected from the loop above, with its slider at 5. Each position
    // differs from the one before, since a slider reports only real changes. Whole seconds are
    // written without a fraction: 10 becomes "1", not "1.0".
    for (const auto& [position, written] : {std::pair{10, "1"}, std::pair{15, "1.5"}, std::pair{0, "0"}}) {
        action->waitSlider()->setValue(position);
        EXPECT_EQ(session.draft()->steps[2].value, written);
    }
    QLocale::setDefault(sessionLocale); // the tests that follow read numbers in the session's locale
    EXPECT_FALSE(session.history().canUndo());
}

TEST_F(InspectorTest, TheSiteButtonShowsOnceASiteIsRegistered)
{
    add("user.a", "A", {{Kind::openURL, "https://a.example/"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    ActionInspector* action = builder->inspectorPane().actionInspector();
    // Empties the store first, so that the hidden button below can be put down to having no
    // registered site.
    for (const RegisteredWebsite& website : m_websites->websites()) {
        ASSERT_EQ(m_websites->remove(website.id), std::nullopt);
    }
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    EXPECT_FALSE(action->pickerButton()->isVisibleTo(action));
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.name = "Docs";
    site.urlString = "https://docs.example/";
    ASSERT_EQ(m_websites->upsert(site), std::nullopt);
    // The step is not selected again here. The button has to appear because the inspector hears of
    // the store's change by itself.
    settleWithDeletes();
    EXPECT_TRUE(action->pickerButton()->isVisibleTo(action));

    // Typing an address writes it at once, keeping the field.
    QLineEdit* field = action->valueField();
    // Selecting everything makes the first key replace the old address. Without it the new one
    // would be typed into the old text.
    field->selectAll();
    QTest::keyClicks(field, "https://b.example/");
    EXPECT_EQ(session.draft()->steps[0].value, "https://b.example/");
    // The same object must survive the typing, as a rebuilt field would drop the focus and the
    // rest of the keys.
    EXPECT_EQ(action->valueField(), field);
}

// Calls applySuggestion() directly with a shortcut, a delay in seconds and a step id. A key step
// takes the shortcut in place, while another step gets new steps behind it, as long as the command
// stays within twenty.
TEST_F(InspectorTest, SuggestionsSetAKeyStepOrFollowAnOpeningStepWithinTheLimit)
{
    add("user.a", "A", {{Kind::pasteText, "{query}"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    // Swaps the draft's whole list of steps and returns the steps it put in, so that a case can
    // name its target by id.
    const auto withSteps = [&](QList<WorkflowBuilderStepDraft> steps) {
        WorkflowBuilderDraft draft = *session.draft();
        draft.steps = std::move(steps);
        session.editFields(draft);
        return draft.steps;
    };
    // Every call makes a new id, so steps of equal kind and value can still be told apart.
    const auto step = [](Kind kind, const QString& value = "x") {
        return WorkflowBuilderStepDraft{QUuid::createUuid(), kind, value};
    };
    const auto kinds = [&] {
        QList<Kind> result;
        for (const auto& s : session.draft()->steps) {
            result.append(s.kind);
        }
        return result;
    };

    // A delay of 0.8 s after the second of five steps: the wait third, the key fourth, selected;
    // the wait is written in the user's locale.
    const QLocale sessionLocale;
    QLocale::setDefault(QLocale(QLocale::German));
    auto steps = withSteps({step(Kind::copyText), step(Kind::openApplication, "/a/slack.desktop"),
                            step(Kind::copyText), step(Kind::copyText), step(Kind::copyText)});
    session.showMessages(QString(), "failed");
    // The target is the second of five steps. The wait goes to index 2 and the key to index 3,
    // which pushes the remaining three back and makes seven in all.
    session.applySuggestion("command+k", 0.8, steps[1].id);
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // would otherwise leave the German locale to the tests that follow.
    QLocale::setDefault(sessionLocale);
    ASSERT_EQ(session.draft()->steps.size(), 7);
    EXPECT_EQ(session.draft()->steps[2].kind, Kind::wait);
    // A suggestion writes its wait with the locale's decimal comma, unlike the wait slider, which
    // writes a point.
    EXPECT_EQ(session.draft()->steps[2].value, "0,8");
    EXPECT_EQ(session.draft()->steps[3].kind, Kind::keyboardShortcut);
    EXPECT_EQ(session.draft()->steps[3].value, "command+k");
    EXPECT_EQ(session.selectedStepID(), session.draft()->steps[3].id);
    EXPECT_TRUE(session.errorMessage().isEmpty());
    EXPECT_FALSE(session.triggerIsSelected());

    // No delay: the key step alone.
    steps = withSteps({step(Kind::openURL, "https://a.example/")});
    // A delay of zero means that no wait step is made, not a wait of zero seconds.
    session.applySuggestion("return", 0, steps[0].id);
    EXPECT_EQ(kinds(), QList<Kind>({Kind::openURL, Kind::keyboardShortcut}));
    // A step that is gone: nothing inserted, the selection cleared.
    session.applySuggestion("return", 0, QUuid::createUuid());
    EXPECT_EQ(session.draft()->steps.size(), 2);
    EXPECT_EQ(session.selectedStepID(), std::nullopt);

    // At 19 steps only a suggestion without a delay fits.
    QList<WorkflowBuilderStepDraft> nineteen{step(Kind::openURL, "https://a.example/")};
    // One opening step and eighteen copies make nineteen.
    for (int i = 0; i < 18; ++i) {
        nineteen.append(step(Kind::copyText));
    }
    steps = withSteps(nineteen);
    // A wait and a key would make 21 steps, so the suggestion is refused as a whole. Neither the
    // key alone nor the wait alone is put in.
    session.applySuggestion("command+k", 0.5, steps[0].id);
    EXPECT_EQ(session.draft()->steps.size(), 19);
    EXPECT_EQ(session.errorMessage(), "操作は20個までです。不要なブロックを外してから追加してください。");
    // The key alone makes exactly 20, which is still allowed, and its success clears the error
    // left by the refusal.
    session.applySuggestion("command+k", 0, steps[0].id);
    EXPECT_EQ(session.draft()->steps.size(), 20);
    EXPECT_TRUE(session.errorMessage().isEmpty());

    // At 20 a key step still takes a suggestion, and never with a wait.
    const QUuid key = session.draft()->steps[1].id;
    // The key step added just before sits at index 1, right behind its target. Its value is
    // replaced in place, so the full command does not matter and the delay of 1.5 is dropped.
    session.applySuggestion("command+shift+p", 1.5, key);
    EXPECT_EQ(session.draft()->steps.size(), 20);
    EXPECT_EQ(session.draft()->steps[1].value, "command+shift+p");
    EXPECT_EQ(session.selectedStepID(), key);

    EXPECT_FALSE(session.history().canUndo());
}

// A quick key pressed on a step far down the canvas: the key is written, and the step stays
// selected and in view with the keyboard on the button, for the next press.
TEST_F(InspectorTest, AQuickKeyKeepsItsStepSelectedAndInView)
{
    // Twelve steps ahead of the key step make the canvas taller than its window, so a jump back to
    // the top would be visible in the scroll position.
    QList<WorkflowStep> steps(12, WorkflowStep{Kind::copyText, "{query}"});
    steps.append({Kind::keyboardShortcut, "return"});
    add("user.a", "A", steps);
    auto builder = view();
    // QApplication::focusWidget() gives null while no window of the program is active, and the
    // focus checks at the end need it.
    QApplication::setActiveWindow(builder.get());
    WorkflowBuilderSession& session = builder->session();
    ActionInspector* action = builder->inspectorPane().actionInspector();
    const QUuid key = session.draft()->steps.last().id;
    session.selectStep(key);
    settleWithDeletes();
    // Finds a quick key by its tooltip, which carries the shortcut, and gives null when there is
    // none. It is asked again for each press, because an earlier pointer may belong to a button
    // that has been replaced.
    const auto quick = [action](const QString& shortcut) -> QPushButton* {
        for (QPushButton* button : action->quickButtons()) {
            if (button->toolTip() == shortcut) {
                return button;
            }
        }
        return nullptr;
    };
    // This pointer serves only until the first press. Later checks fetch the last card again.
    BuilderStepCard* card = builder->canvasPane().cards().last();
    QScrollArea* area = nullptr;
    // Climbs from the card to the nearest scroll area around it and ends with null when there is
    // none.
    for (QWidget* each = card->parentWidget(); each && !area; each = each->parentWidget()) {
        area = qobject_cast<QScrollArea*>(each);
    }
    ASSERT_TRUE(area);
    area->ensureWidgetVisible(card);
    // The position to hold on to: both presses must leave the scroll bar at exactly this value. It
    // also has to be above zero, or a canvas thrown back to the top would look the same as one
    // left alone.
    const int scrolled = area->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0) << "the step lies far down the canvas";
    // The canvas makes its cards anew as the step changes.
    const auto inView = [&builder, area] {
        const BuilderStepCard* shown = builder->canvasPane().cards().last();
        // The card's corner is translated into the viewport's coordinates first, as the two have
        // different origins. Partly visible counts as in view.
        return area->viewport()->rect().intersects(
            QRect(shown->mapTo(area->viewport(), QPoint()), shown->size()));
    };

    // By the pointer, then by Space on the button the keyboard stayed on.
    for (const char* shortcut : {"control+g", "command+t"}) {
        QPushButton* button = quick(QString::fromLatin1(shortcut));
        ASSERT_TRUE(button) << shortcut;
        if (QString::fromLatin1(shortcut) == "control+g") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // The focus is set by hand so that Space lands on this button. The check after the
            // press then tells whether the focus outlived the change to the step.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        }
        settleWithDeletes();
        EXPECT_EQ(session.draft()->steps.last().value, QString::fromLatin1(shortcut));
        EXPECT_EQ(session.selectedStepID(), key) << shortcut;
        EXPECT_EQ(action->stepID(), key);
        EXPECT_TRUE(inView()) << shortcut;
        EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << shortcut;
        // An ASSERT, since the next check reads through this pointer.
        ASSERT_TRUE(QApplication::focusWidget());
        // The name is compared and not the pointer, because the button in focus may be a new one
        // with the same role.
        EXPECT_EQ(QApplication::focusWidget()->objectName(),
                  QStringLiteral("builder-quick-key-") + QString::fromLatin1(shortcut));
    }
}

TEST_F(InspectorTest, TheBoxShowsLibraryCardsAndOpensTheLibraryOnTheStep)
{
    add("user.a", "A",
        {{Kind::openURL, "https://chatgpt.com/?q={query}"}, {Kind::keyboardShortcut, "return"}});
    // A second command gives the grid a shortcut that the open draft does not use. It must come
    // right after the draft's own "return" and ahead of the general keys.
    add("user.b", "B", {{Kind::keyboardShortcut, "command+shift+o"}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    ActionInspector* action = builder->inspectorPane().actionInspector();

    // The key step borrows the address step's profile; its grid lists the draft's keys first.
    session.selectStep(session.draft()->steps[1].id);
    settleWithDeletes();
    QStringList quick;
    for (QPushButton* button : action->quickButtons()) {
        quick.append(button->toolTip());
    }
    EXPECT_EQ(quick, QStringList({"return", "command+shift+o", "control+g", "command+n", "command+t"}));
    // The second button is command+shift+o, taken from the other command, so the step's "return"
    // visibly changes.
    action->quickButtons()[1]->click();
    EXPECT_EQ(session.draft()->steps[1].value, "command+shift+o");
    ShortcutSuggestionBox* box = action->suggestionBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->profiles().isEmpty());
    EXPECT_EQ(box->profiles().first().name, "ChatGPT");
    // The profile's help page opens in the browser from its card.
    for (QPushButton* link : box->findChildren<QPushButton*>()) {
        // The link is recognised by its label. Exactly one address may be recorded afterwards, so
        // a second button with that label would fail the count.
        if (link->text() == box->profiles().first().sourceLabel) {
            link->click();
        }
    }
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first(), box->profiles().first().sourceURL);
    ASSERT_FALSE(box->suggestionButtons().isEmpty());
    EXPECT_EQ(box->suggestionButtons().first()->toolTip(),
              inspectorText(InspectorText::applyToBlock, AppLanguage::japanese));
    SuggestionButton* first = box->suggestionButtons().first();
    // Copied before the click, because applying the suggestion can rebuild the box and delete the
    // button.
    const QString keys = first->suggestion().shortcut;
    first->click();
    settleWithDeletes();
    EXPECT_EQ(session.draft()->steps[1].value, keys);
    // Still two steps: on a key step a suggestion overwrites the shortcut and adds nothing.
    EXPECT_EQ(session.draft()->steps.size(), 2);

    // On the address step a click adds the steps after it and the inspector moves to the new one.
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    // Fetched again, since the box belongs to what the inspector showed for the step selected
    // before.
    box = action->suggestionBox();
    ASSERT_FALSE(box->suggestionButtons().isEmpty());
    box->suggestionButtons().first()->click();
    settleWithDeletes();
    // The exact number depends on the suggestion: two steps become three without a delay and four
    // with one.
    EXPECT_GT(session.draft()->steps.size(), 2);
    EXPECT_EQ(action->stepID(), *session.selectedStepID());
    EXPECT_EQ(session.step(action->stepID())->kind, Kind::keyboardShortcut);

    // A step that fits no profile: the box keeps its first row, and the library opens on the host.
    WorkflowBuilderStepDraft address = session.draft()->steps[0];
    address.value = "https://tools.example/?q={query}";
    session.setStep(address);
    session.selectStep(address.id);
    settleWithDeletes();
    box = action->suggestionBox();
    EXPECT_TRUE(box->profiles().isEmpty());
    EXPECT_TRUE(box->editButton()->isVisibleTo(box));
    ShortcutLibraryEditorSheet* editor = editHotkeys(*builder, *box);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->draft().has_value());
    EXPECT_EQ(editor->draft()->name, "tools.example");
    closeLibrary(*builder);
}

// With only Notion Calendar installed and its hotkeys saved as the user's own (an extension whose
// alias is "notion calendar"), "ホットキーを編集" on a step that opens notion-calendar.desktop opens
// that saved extension, the one whose rows the step's suggestions show, not a blank new service.
TEST_F(InspectorTest, EditingHotkeysOfAnApplicationStepOpensItsSavedExtension)
{
    const QString entry = "/usr/share/applications/notion-calendar.desktop";
    // The index holds just this one application, so nothing else can match the step's desktop
    // entry. It is put in place before view() collects the builder's services.
    m_search = std::make_unique<SearchCoordinator>(
        *m_settings, *m_usage, m_store.get(), nullptr, nullptr, nullptr, nullptr,
        QList<IndexedApplication>{
            IndexedApplication("Notion Calendar", "notion-calendar.desktop", QUrl::fromLocalFile(entry))});
    const auto calendar = WorkflowShortcutCatalog::profile("notion-calendar");
    ASSERT_TRUE(calendar);
    // Starts from the rows of the built-in profile and changes one of them. Saving them for this
    // desktop entry is what turns them into an extension of the user's own.
    QList<CustomShortcutEntry> rows = m_library->editableShortcuts(*calendar);
    ASSERT_FALSE(rows.isEmpty());
    rows.first().shortcut = "command+shift+k";
    ASSERT_EQ(m_library->saveEditableShortcuts(rows, *calendar, entry), std::nullopt);
    ASSERT_EQ(m_library->profiles().size(), 1);
    // A copy, so that its id can be compared after the builder and the sheet have worked on the
    // library.
    const CustomShortcutProfile saved = m_library->profiles().first();
    // Guards the setup. The step is matched to the extension through this alias, so with another
    // one the checks below would say nothing about that match.
    ASSERT_EQ(saved.applicationAliases, QStringList{"notion calendar"});

    add("user.calendar", "Calendar", {{Kind::openApplication, entry}});
    auto builder = view();
    WorkflowBuilderSession& session = builder->session();
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    ShortcutSuggestionBox* box = builder->inspectorPane().actionInspector()->suggestionBox();
    QStringList shown;
    for (const WorkflowShortcutProfile& profile : box->profiles()) {
        shown.append(profile.name);
    }
    // One name only: the built-in profile and the user's extension must not appear side by side.
    EXPECT_EQ(shown, QStringList{"Notion Calendar"});

    ShortcutLibraryEditorSheet* editor = editHotkeys(*builder, *box);
    ASSERT_NE(editor, nullptr);
    // The sheet has to land on the user's own entries. The built-in profile of the same name would
    // be the wrong place for the edit.
    EXPECT_EQ(editor->selection(), ShortcutLibraryEditorSheet::Selection::custom);
    EXPECT_EQ(editor->selectedId(), saved.id);
    ASSERT_TRUE(editor->draft().has_value());
    EXPECT_EQ(editor->draft()->id, saved.id) << "the saved rows, not a blank new service";
    closeLibrary(*builder);
}

// Pictures of the inspector for a person to look at: the trigger, an address, an application, a key
// and a wait step with its suggestions, in both languages, and once in the dark.
TEST_F(InspectorTest, Pictures)
{
    // The five steps stand in the order of the picture names below. A step added or moved here
    // needs the same change in that list and in its loop.
    add("user.translate", "ChatGPTに聞く",
        {{Kind::openURL, "https://chatgpt.com/?q={query}"},
         {Kind::openApplication, "/usr/share/applications/slack.desktop"},
         {Kind::keyboardShortcut, "command+k"},
         {Kind::wait, "0.8"},
         {Kind::pasteText, "{query}"}},
        "control+option+g");
    // The folder lies beside the one that holds the test program. mkpath() also succeeds when it
    // is already there, so pictures of an earlier run are simply overwritten.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    // Takes one full set of pictures with a builder of its own. Language and suffix end every file
    // name, so the dark Japanese set does not overwrite the light one.
    const auto shoot = [&](AppLanguage language, const QString& suffix) {
        auto builder = view(language);
        // Tighter than the size view() gives, which brings out clipped or wrapped text.
        builder->resize(970, 700);
        WorkflowBuilderSession& session = builder->session();
        WorkflowBuilderDraft draft = *session.draft();
        draft.keywords = {"gpt"};
        // The empty second phrase puts a blank row into the picture of the trigger.
        draft.triggerPhrases = {"ChatGPT", ""};
        session.editFields(draft);
        settleWithDeletes();
        InspectorPane& pane = builder->inspectorPane();
        const QString lang = language.rawValue() + suffix;
        pane.grab().save(folder + "/inspector-trigger-" + lang + ".png");
        const char* names[] = {"address", "application", "keys", "wait", "paste"};
        for (int i = 0; i < 5; ++i) {
            session.selectStep(session.draft()->steps[i].id);
            settleWithDeletes();
            // The whole scrolled content, so that nothing below the fold goes unseen.
            QWidget* content = pane.actionInspector();
            content->grab().save(folder + "/inspector-" + names[i] + "-" + lang + ".png");
        }
        session.selectStep(session.draft()->steps[0].id);
        settleWithDeletes();
        builder->grab().save(folder + "/inspector-builder-" + lang + ".png");
        // The library as "ホットキーを編集" opens it for the application step.
        session.selectStep(session.draft()->steps[1].id);
        settleWithDeletes();
        pane.actionInspector()->suggestionBox()->editButton()->click();
        settleWithDeletes();
        if (auto* sheet = builder->findChild<QDialog*>("shortcutLibrarySheet")) {
            sheet->grab().save(folder + "/inspector-library-" + lang + ".png");
            // Closed and settled before the function goes on, so that the sheet does not outlast
            // the picture it was opened for.
            sheet->reject();
            settleWithDeletes();
        }
    };
    for (const AppLanguage language : AppLanguage::allCases()) {
        shoot(language, QString());
    }
    // The palette belongs to the whole application, so the old one is kept and put back after the
    // dark set. Otherwise later tests would run in the dark.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // Without a colour group, setColor() sets the active, inactive and disabled colours alike, so
    // disabled controls are pictured in these colours too.
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    QApplication::setPalette(dark);
    shoot(AppLanguage::japanese, "-dark");
    QApplication::setPalette(light);
    // A single file stands for all of them here. Whether the pictures look right is left to the
    // eye.
    EXPECT_TRUE(QFile::exists(folder + "/inspector-trigger-ja.png"));
}

// Needs neither stores nor widgets, so it does without the fixture. The suite has its own name
// because GoogleTest does not allow TEST and TEST_F under the same one.
TEST(InspectorTextTest, TheTableIsComplete)
{
    EXPECT_TRUE(inspectorTextTableIsComplete());
}

} // namespace

// Megabytes pasted into a step's text: the step holds the most a step may (5,000 characters), so the
// command stays valid and the card and the session file stay small, and the status line says the
// paste was cut; a paste into the full step is refused with a word too.
TEST_F(InspectorTest, AHugePasteIntoAStepsTextFillsItToTheMostAStepHoldsAndSaysSo)
{
    add("user.a", "A", {{Kind::copyText, "x"}});
    auto builder = view(AppLanguage::english);
    WorkflowBuilderSession& session = builder->session();
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    auto* editor = builder->findChild<QPlainTextEdit*>("templateEditor");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // With the old "x" selected the paste replaces it, so the whole limit of 5,000 is free for the
    // new text.
    editor->selectAll();
    QString huge;
    while (huge.size() < 5'000'000) {
        huge += QStringLiteral("貼り付け text ");
    }
    QGuiApplication::clipboard()->setText(huge);
    // The key goes through the editor's own paste handling, which is where the cut is made.
    // Setting the text directly would go past it.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    settleWithDeletes();
    // Each character in the sample takes one unit of a QString, so left(5000) is exactly 5,000
    // characters.
    EXPECT_EQ(session.draft()->steps[0].value, huge.left(5000));
    // A cut paste counts as a success with a remark. It belongs on the status line and must not
    // raise an error.
    EXPECT_TRUE(session.errorMessage().isEmpty()) << session.errorMessage().toStdString();
    EXPECT_EQ(session.statusMessage(),
              TextPaste::cutMessage(TextPaste::Cut::shortened, AppLanguage::english));
    // Painting the whole builder once shows that the card and the editor can still be drawn with a
    // step filled to its limit.
    EXPECT_FALSE(builder->grab().isNull());

    // Full: the next paste at the end goes nowhere, and says so.
    editor->moveCursor(QTextCursor::End);
    // Takes away the message of the first paste, so the one checked below must come from the
    // second.
    session.showMessages({}, {});
    // A letter that the first text does not contain, so even one character let in would change the
    // value.
    QGuiApplication::clipboard()->setText(QString(6000, QLatin1Char('z')));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    settleWithDeletes();
    EXPECT_EQ(session.draft()->steps[0].value, huge.left(5000));
    EXPECT_EQ(session.statusMessage(), TextPaste::cutMessage(TextPaste::Cut::refused, AppLanguage::english));
    // The clipboard is shared beyond this test, so the text is not left behind in it.
    QGuiApplication::clipboard()->clear();
}

// A paste from another program dropped because the user typed on is told on the builder's status
// line after the keys went in, and the word stays until the user's next change.
TEST_F(InspectorTest, APasteDroppedForTypingIsToldAfterTheKeysAndStaysUntilTheNextChange)
{
    add("user.a", "A", {{Kind::copyText, "x"}});
    auto builder = view(AppLanguage::english);
    WorkflowBuilderSession& session = builder->session();
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    auto* editor = builder->findChild<SafePasteTextEdit*>("templateEditor");
    ASSERT_NE(editor, nullptr);
    // A reader that keeps its answer back until let() is called. This leaves the paste open for as
    // long as the test needs to type.
    auto reader = std::make_shared<HeldClipboardReader>(
        ClipboardTextReader::Read{ClipboardTextReader::Outcome::noAnswer, {}});
    const ClipboardReaderSet set(reader);
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Makes sure that the paste is really waiting on the reader. Otherwise the keys below would be
    // ordinary typing and the test would prove nothing.
    ASSERT_TRUE(reader->asked());
    QTest::keyClicks(editor, "yz");
    // Typing ends the paste without an answer from the reader, which is still held at this point.
    ASSERT_TRUE(eventually([editor] { return !editor->isPasting(); }));
    // Gives timers due within 50 milliseconds their turn, so that a late event which would wipe
    // the message has happened before it is checked.
    ASSERT_TRUE(afterTimersDueWithin(50));
    EXPECT_EQ(session.draft()->steps[0].value, "xyz");
    EXPECT_EQ(session.statusMessage(),
              TextPaste::cutMessage(TextPaste::Cut::droppedForTyping, AppLanguage::english));
    // One more letter is a change by the user, and that is what takes the message away.
    QTest::keyClick(editor, Qt::Key_Q);
    EXPECT_EQ(session.statusMessage(), QString());
    // Releases the answer at the very end, so that nothing is left waiting for it when the test
    // closes.
    reader->let();
}

// Another program's text dropped onto a step's text that did not come over, or came cut to the most a
// step holds, is told on the builder's status line, and the word stays until the user's next change:
// the editor's closing its edit block around the drop is no change of its own.
TEST_F(InspectorTest, ADropThatFailedOrWasCutIsToldAndStaysUntilTheNextChange)
{
    using Outcome = ClipboardTextReader::Outcome;
    // Each case pairs what the reader answers with the message and the text the step must end up
    // with. In the last one the step's "x" already takes one of the 5,000 places, so 4,999 of the
    // 6,000 letters fit.
    const struct {
        ClipboardTextReader::Read read;
        TextPaste::Cut told;
        QString value;
    } cases[] = {
        {{Outcome::noAnswer, {}}, TextPaste::Cut::dropNotAnswered, "x"},
        // The dragging program refused to hand over what it offered.
        {{Outcome::nothing, {}}, TextPaste::Cut::dropNotHandedOver, "x"},
        {{Outcome::text, QString(6000, QLatin1Char('z'))},
         TextPaste::Cut::shortened,
         "x" + QString(4999, QLatin1Char('z'))},
    };
    add("user.a", "A", {{Kind::copyText, "x"}});
    auto builder = view(AppLanguage::english);
    WorkflowBuilderSession& session = builder->session();
    session.selectStep(session.draft()->steps[0].id);
    settleWithDeletes();
    auto* editor = builder->findChild<SafePasteTextEdit*>("templateEditor");
    ASSERT_NE(editor, nullptr);
    for (const auto& each : cases) {
        // The loop runs the same lines for every case, so the number of the expected message is
        // added to a failure to tell which one it was.
        SCOPED_TRACE(int(each.told));
        auto reader = std::make_shared<HeldClipboardReader>(each.read);
        // Made anew in each round, so that a case is answered by its own reader and not by the
        // previous one.
        const ClipboardReaderSet set(reader);
        // The dragging program hands over at once.
        reader->let();
        QMimeData data;
        // This text must not show up in the step. The value comes from the reader, and none of the
        // expected results contains it.
        data.setText(QStringLiteral("dragged"));
        // Near the lower right corner, beyond the end of the short text, so the drop lands behind
        // the "x". The four pixels keep the point inside the viewport.
        const QPointF at(editor->viewport()->rect().bottomRight() - QPoint(4, 4));
        // Enter comes before drop, as in a real drag. Both events only point to the data, which
        // has to stay alive until they have been handled.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor->viewport(), &drop);
        ASSERT_TRUE(afterTimersDueWithin(50));
        EXPECT_EQ(session.draft()->steps[0].value, each.value);
        EXPECT_EQ(session.statusMessage(), TextPaste::cutMessage(each.told, AppLanguage::english));
        // An edit that changes nothing is none.
        QTextCursor nothing(editor->document());
        nothing.beginEditBlock();
        nothing.endEditBlock();
        EXPECT_EQ(session.statusMessage(), TextPaste::cutMessage(each.told, AppLanguage::english));
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        // Removing a character really changes the text, unlike the empty edit block above, so this
        // time the message has to go.
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(session.statusMessage(), QString());
        // Puts the step back to "x" with no message showing, which is the state every case starts
        // from. A message left over could otherwise pass for that of the next case.
        editor->selectAll();
        QTest::keyClicks(editor, "x");
        session.showMessages({}, {});
    }
}
