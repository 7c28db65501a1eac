/*
 * Judges whether keyboard focus can be seen, and where it goes when the row that had it is
 * removed. The first suite puts one control in a window, focuses it as Tab would and lets
 * FocusRing::focusVisible decide, under plain Fusion and then under QuorlinFocusStyle in light and
 * dark. The second puts a list between two line edits, removes rows by the Space key or a click,
 * and looks at which widget has the focus afterwards. Tables of cases drive both; their functions
 * build a new control or list for each window, so no widget is carried from one stage to the next.
 */
#include "Models/AppSettings.h"
#include "Models/CustomShortcutProfile.h"
#include "Support/AsciiText.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TestPalettes.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/EditableStringList.h"
#include "Views/Onboarding/TutorialStepPreview.h"
#include "Views/Scheduling/AttachmentPickerCard.h"
#include "Views/Settings/AliasRowsField.h"
#include "Views/Settings/SearchSettingsPage.h"
#include "Views/Settings/TagEditorField.h"
#include "Views/Settings/WebsiteSettingsModel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinFocusStyle.h"
#include "Views/ShortcutLibrary/HotkeyRowsEditor.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One control of a kind, focused by Tab in a window of its own: whether its focus can be seen is
// judged from what is drawn, as the settings window's trace judges it.
struct FocusVisibleCase {
    // Names the test and its screenshot file, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    // Gets the window and gives back a control that may have no parent yet: the layout it is added
    // to puts it under the window, which then owns it.
    std::function<QWidget*(QWidget*)> make;
    // Whether the toolkit's style alone shows it (the program's style always must).
    bool plainStyleShows;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const FocusVisibleCase& c, std::ostream* os)
{
    *os << asciiText(c.name);
}

class FocusVisibleTest : public ::testing::TestWithParam<FocusVisibleCase> {};

// Sets the whole scene in its constructor: when that returns, the control is shown and the focus
// has been asked for. The style is not owned, as setStyle never takes ownership, so the caller has
// to keep it alive longer than this window.
struct FocusVisibleWindow {
    QWidget window;
    QWidget* control = nullptr;

    FocusVisibleWindow(const FocusVisibleCase& shape, QStyle* style, bool dark = false)
    {
        // Set before the control is made, so the control has the dark colours from the start.
        if (dark) {
            window.setPalette(darkTestPalette());
        }
        window.resize(360, 220);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        control = shape.make(&window);
        column->addWidget(control);
        column->addStretch(1);
        if (style) {
            // setStyle on a widget does not reach its children, so each one gets the style, the
            // inner parts of a compound control included.
            for (QWidget* each : window.findChildren<QWidget*>()) {
                each->setStyle(style);
            }
        }
        window.show();
        // A widget has the keyboard focus only while its window is the active one; the setFocus
        // below depends on this.
        QApplication::setActiveWindow(&window);
        // The window gave it the focus as it came up; now Tab brings it.
        control->clearFocus();
        // Qt hands this attribute to styles as State_KeyboardFocusChange, by which they can tell
        // focus brought by a key from focus brought by a click. It is set by hand because no Tab
        // key is really pressed here.
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        settle();
    }
};

// Runs each case under Fusion first, to pin down what shows without the program's style. A case
// marked false there and visible in the second half owes its ring to QuorlinFocusStyle. A wrong
// flag fails the test even when the ring itself is fine. Both style objects are declared before
// the windows that use them and so outlive them.
TEST_P(FocusVisibleTest, TheProgramsStyleShowsTheFocusWhereThePlainStyleMayNot)
{
    const FocusVisibleCase& shape = GetParam();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    {
        FocusVisibleWindow plain(shape, fusion.get());
        // Without the focus, a case that expects no visible ring would pass for the wrong reason.
        ASSERT_TRUE(plain.control->hasFocus());
        int changed = 0;
        EXPECT_EQ(FocusRing::focusVisible(plain.control, &changed), shape.plainStyleShows)
            << shape.name << ": " << changed << " pixels changed";
    }
    QuorlinFocusStyle style;
    for (const bool dark : {false, true}) {
        FocusVisibleWindow ours(shape, &style, dark);
        int changed = 0;
        EXPECT_TRUE(FocusRing::focusVisible(ours.control, &changed))
            << shape.name << (dark ? " dark" : " light") << ": " << changed << " pixels changed";
        // Saved before the click part below, while the ring brought by the keyboard is still on.
        saveScreenshot(ours.window, QStringLiteral("focus-visible-") + shape.name +
                                        (dark ? QStringLiteral("-dark") : QString()));
        // Focus taken by a click shows no ring on a button.
        if (qobject_cast<QAbstractButton*>(ours.control)) {
            // setFocus does nothing on a widget that already has the focus, so the focus is
            // dropped first; otherwise the new reason would never reach the button.
            ours.control->clearFocus();
            ours.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
            ours.control->setFocus(Qt::MouseFocusReason);
            EXPECT_FALSE(FocusRing::focusVisible(ours.control)) << shape.name << (dark ? " dark" : " light");
        }
    }
}

QWidget* focusVisibleRemoveButton(QWidget*)
{
    // As a call word's ×: flat, 16 by 16, an icon only.
    auto* remove = new QPushButton;
    remove->setFlat(true);
    remove->setFixedSize(16, 16);
    remove->setIcon(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // An icon of 9 in a button of 16 leaves 3 to 4 pixels on each side, which is all the room
    // there is inside the button for a ring.
    remove->setIconSize(QSize(9, 9));
    return remove;
}

QWidget* focusVisibleFlatButton(QWidget*)
{
    // As the websites' bulk icon fetch.
    auto* button = new QPushButton(QStringLiteral("アイコンが無いサイトにまとめて取得"));
    button->setFlat(true);
    return button;
}

QWidget* focusVisibleToolButton(QWidget*)
{
    auto* button = new QToolButton;
    button->setText(QStringLiteral("並べ替え"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QWidget* focusVisibleList(QWidget*)
{
    auto* list = new QListView;
    // A view does not own its model, so the list is made the model's parent and deletes it.
    list->setModel(new QStringListModel({"one", "two"}, list));
    // As the websites' and applications' lists: over the page, the ring in the page's colours.
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The ring comes from this call and not from the style, which is why the case expects it under
    // plain Fusion as well.
    FocusRing::installOn(list);
    return list;
}

QWidget* focusVisibleStyleSheetLink(QWidget*)
{
    // As the dashboard's link to the history settings: a flat button drawn by a style sheet.
    auto* link = new QPushButton(QStringLiteral("実行履歴の設定を開く"));
    link->setFlat(true);
    // For a widget with a style sheet, Qt draws through a style of its own that wraps the one set
    // on the widget, so the ring has to come through that layer too.
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; }"));
    return link;
}

QWidget* focusVisibleStyleSheetFilled(QWidget*)
{
    // As the scheduling sheets' date buttons: filled by a style sheet in a blue like the ring's.
    auto* button = new QPushButton(QStringLiteral("今日"));
    // Visibility is judged by changed pixels: a ring of the fill's own colour, laid on the fill,
    // would change next to none.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 9px; padding: 8px 12px; "
                                         "background: rgb(0, 102, 255); color: white; }"));
    return button;
}

// Serves two cases, as a chosen button is a state of its own in which the ring has to show just as
// well. Both expect it under plain Fusion too.
QWidget* focusVisibleHotKeyChoice(bool chosen)
{
    auto* choice = new TutorialHotKeyChoiceButton(QStringLiteral("⌥ Space"));
    choice->setChecked(chosen);
    return choice;
}

// The last value of a case is what Fusion alone is expected to show: true for the primary button,
// the list with its installed ring and the hotkey choices, false for the rest. The function at the
// end names each test after its case, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(
    Controls, FocusVisibleTest,
    ::testing::Values(
        FocusVisibleCase{"callWordRemove", focusVisibleRemoveButton, false},
        FocusVisibleCase{"flatButton", focusVisibleFlatButton, false},
        FocusVisibleCase{"toolButton", focusVisibleToolButton, false},
        FocusVisibleCase{"checkBox",
                         [](QWidget*) -> QWidget* { return new QCheckBox(QStringLiteral("Check")); }, false},
        FocusVisibleCase{"lineEdit",
                         [](QWidget*) -> QWidget* { return new QLineEdit(QStringLiteral("text")); }, false},
        FocusVisibleCase{
            "primaryButton",
            [](QWidget*) -> QWidget* { return new QuorlinPrimaryButton(QStringLiteral("保存")); }, true},
        FocusVisibleCase{"ringedList", focusVisibleList, true},
        FocusVisibleCase{"styleSheetLink", focusVisibleStyleSheetLink, false},
        FocusVisibleCase{"styleSheetFilledButton", focusVisibleStyleSheetFilled, false},
        FocusVisibleCase{"checkBoxWithoutText", [](QWidget*) -> QWidget* { return new QCheckBox; }, false},
        FocusVisibleCase{"chosenHotKeyChoice", [](QWidget*) { return focusVisibleHotKeyChoice(true); }, true},
        FocusVisibleCase{"hotKeyChoice", [](QWidget*) { return focusVisibleHotKeyChoice(false); }, true}),
    [](const ::testing::TestParamInfo<FocusVisibleCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A row of a list removed by its own button: from the keyboard, the keyboard goes to the next row's
// button, and where a key does no harm once no row is left; after a click, there at once, never to
// another row's remove button. The ring is shown either way.
struct ListRemovalCase {
    const char* name;
    // Puts the list with three rows into `column`; gives the control where a key does no harm.
    std::function<std::function<QWidget*()>(QVBoxLayout* column)> make;
    // The object name shared by the remove buttons of all rows. It is used to find and count the
    // rows and to tell whether the focus is on a remove button.
    const char* remover;
    // A control of each row that a click gives the keyboard to, when the remove button takes none.
    const char* rowControl;
    // Whether the list can be emptied (a list that always keeps a blank row to type into cannot).
    bool emptiable = true;
};

void PrintTo(const ListRemovalCase& c, std::ostream* os)
{
    *os << asciiText(c.name);
}

// Keeps no state between tests: the helpers are static, and each stage of the test builds a Window
// of its own.
class ListRemovalFocusTest : public ::testing::TestWithParam<ListRemovalCase> {
protected:
    // The rows' controls of one kind, top to bottom.
    static QList<QWidget*> rowsOf(QWidget& window, const char* name)
    {
        // Searches the whole tree below the window and gives the widgets in the order of the tree,
        // which need not be their order on the screen.
        QList<QWidget*> found = window.findChildren<QWidget*>(QString::fromLatin1(name));
        // A control can still be a child while it is no longer shown; counting it would make a
        // removed row look as if it were there.
        found.removeIf([](const QWidget* each) { return !each->isVisible(); });
        // Each row has its own coordinates, so positions are compared in the window's. The pair
        // puts height first: a control at x 300, y 40 comes before one at x 20, y 80, and x
        // decides only within one line.
        std::sort(found.begin(), found.end(), [&window](const QWidget* a, const QWidget* b) {
            const QPoint first = a->mapTo(&window, QPoint());
            const QPoint second = b->mapTo(&window, QPoint());
            return std::pair(first.y(), first.x()) < std::pair(second.y(), second.x());
        });
        return found;
    }

    // Brings a removal to its end. processEvents, called outside a running event loop, leaves
    // widgets given to deleteLater alive, so their deletion is sent by hand. The second round
    // handles what the deletion itself sets off, such as a new layout or a moved focus.
    static void settleRemoval()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    struct Window {
        // What the list lives on goes after the window.
        std::function<QWidget*()> harmless;
        // Members are destroyed from the last to the first, so the page goes before `harmless`,
        // whose copies hold the settings and defaults in the search folders case. The two have to
        // stay in this order.
        QWidget window;

        explicit Window(const ListRemovalCase& shape)
        {
            window.resize(520, 560);
            auto* column = new QVBoxLayout(&window);
            // This field and the one below take the focus too, so a removal that lets it slip out
            // of the list has somewhere wrong to land.
            column->addWidget(new QLineEdit(QStringLiteral("above")));
            harmless = shape.make(column);
            column->addWidget(new QLineEdit(QStringLiteral("below")));
            column->addStretch(1);
            window.show();
            QApplication::setActiveWindow(&window);
            settleRemoval();
        }
    };
};

// The keyboard part starts at the middle row and, where the list allows it, goes on until no row
// is left. The click part starts from a new window and removes one row only, because there the
// focus has to leave the remove buttons at once.
TEST_P(ListRemovalFocusTest, TheKeyboardGoesWhereAKeyDoesNoHarmWithItsRing)
{
    const ListRemovalCase& shape = GetParam();
    {
        SCOPED_TRACE("from the keyboard");
        Window list(shape);
        const QList<QWidget*> removers = rowsOf(list.window, shape.remover);
        // At least three and not exactly three: a list that keeps a blank row may show a button
        // for that one as well.
        ASSERT_GE(removers.size(), 3);
        list.window.setAttribute(Qt::WA_KeyboardFocusChange);
        removers.at(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(removers.at(1), Qt::Key_Space);
        settleRemoval();
        // The removed button may be deleted by now, so only the size of the old list is used from
        // here on and the rows are looked up again.
        ASSERT_EQ(rowsOf(list.window, shape.remover).size(), removers.size() - 1);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QString::fromLatin1(shape.remover));
        EXPECT_TRUE(focus->isVisible());
        // With three rows, one is gone already and two more rounds empty the list. The asserts
        // inside stop the test once the focus strays: a Space pressed elsewhere would remove no
        // row, and the loop would not end.
        while (shape.emptiable && !rowsOf(list.window, shape.remover).isEmpty()) {
            ASSERT_TRUE(QApplication::focusWidget());
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(shape.remover));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            settleRemoval();
        }
        if (shape.emptiable) {
            // Asked only now, since the lookup goes by what the list shows at the time of the
            // call.
            EXPECT_EQ(QApplication::focusWidget(), list.harmless())
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : "nothing");
        }
    }
    SCOPED_TRACE("by a click");
    Window list(shape);
    const QList<QWidget*> removers = rowsOf(list.window, shape.remover);
    ASSERT_GE(removers.size(), 3);
    if (!shape.rowControl && !(removers.first()->focusPolicy() & Qt::ClickFocus)) {
        return; // a click leaves the keyboard where it was, outside the list
    }
    // A new window starts without the attribute, so finding it set at the end shows that the
    // removal turned it on.
    ASSERT_FALSE(list.window.testAttribute(Qt::WA_KeyboardFocusChange));
    if (shape.rowControl) {
        // Puts the focus into the very row that is removed next, so the focused widget disappears
        // with it.
        QTest::mouseClick(rowsOf(list.window, shape.rowControl).at(1), Qt::LeftButton);
    }
    QTest::mouseClick(removers.at(1), Qt::LeftButton);
    settleRemoval();
    ASSERT_EQ(rowsOf(list.window, shape.remover).size(), removers.size() - 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // Other rows are left here, and still the focus has to be on the harmless control, not on the
    // next remove button as after a key.
    EXPECT_EQ(focus, list.harmless()) << focus->objectName().toStdString();
    EXPECT_TRUE(list.window.testAttribute(Qt::WA_KeyboardFocusChange)) << "the ring is not shown";
}

// Each entry builds a list, hands back a lookup for its harmless control and gives the object
// names of the row controls. The lookup runs when the test calls it, after rows have come and
// gone, so it must not rely on a row widget seen earlier.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListRemovalFocusTest,
    ::testing::Values(
        ListRemovalCase{"aliases",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto* aliases = new AliasRowsField(AppLanguage::japanese);
                            column->addWidget(aliases);
                            // Shared between this function and the connection below, which
                            // outlives it and goes on changing the same rows.
                            auto rows = std::make_shared<QList<AliasRow>>();
                            for (const char* text : {"mail", "post", "inbox"}) {
                                rows->append(AliasRow{QUuid::createUuid(), QString::fromLatin1(text)});
                            }
                            aliases->setRows(*rows);
                            // The field only asks for the removal. The case plays its owner: it
                            // drops the row with that id and hands the remaining ones back, so the
                            // focus has to survive a call of setRows. With the field as context,
                            // the connection ends when the field does.
                            QObject::connect(aliases, &AliasRowsField::removeRequested, aliases,
                                             [aliases, rows](const QUuid& id) {
                                                 rows->removeIf(
                                                     [&](const AliasRow& row) { return row.id == id; });
                                                 aliases->setRows(*rows);
                                             });
                            return [aliases] { return aliases->findChild<QWidget*>("alias-add"); };
                        },
                        "alias-remove", "alias-field"},
        ListRemovalCase{"builderList",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto* list = new EditableStringList(QStringLiteral("値"), QStringLiteral("追加"),
                                                                AppLanguage::japanese);
                            column->addWidget(list);
                            // Nothing is connected here: this list has to remove its rows by
                            // itself when their buttons are pressed.
                            list->setValues({"one", "two", "three"});
                            return [list] { return list->addButton(); };
                        },
                        "string-list-remove", "string-list-field"},
        ListRemovalCase{"attachments",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto* card = new AttachmentPickerCard(AppLanguage::japanese);
                            column->addWidget(card);
                            card->setUrls({QUrl::fromLocalFile("/tmp/a.txt"),
                                           QUrl::fromLocalFile("/tmp/b.txt"),
                                           QUrl::fromLocalFile("/tmp/c.txt")});
                            return [card] { return card->addButton(); };
                        },
                        "attachment-remove", nullptr},
        ListRemovalCase{"hotKeyRows",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto* editor = new HotkeyRowsEditor(AppLanguage::japanese);
                            column->addWidget(editor);
                            QList<CustomShortcutEntry> rows;
                            for (const char* title : {"copy", "paste", "undo"}) {
                                CustomShortcutEntry entry = CustomShortcutEntry::blank();
                                // The title must not be empty, since an empty title is how the
                                // lookup below knows the blank row.
                                entry.title = QString::fromLatin1(title);
                                entry.shortcut = QStringLiteral("ctrl+k");
                                rows.append(entry);
                            }
                            editor->setRows(rows);
                            // The blank row kept last, to type a new row into.
                            return [editor] {
                                // Searched anew on each call. If several visible titles are empty
                                // the last one found wins; if there is none the result is null.
                                const QList<QLineEdit*> titles =
                                    editor->findChildren<QLineEdit*>("hotkey-row-title");
                                QLineEdit* blank = nullptr;
                                for (QLineEdit* title : titles) {
                                    if (title->isVisible() && title->text().isEmpty()) {
                                        blank = title;
                                    }
                                }
                                return blank;
                            };
                        },
                        "hotkey-row-remove", "hotkey-row-title", false},
        ListRemovalCase{"searchFolders",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto defaults = std::make_shared<FakeUserDefaults>();
                            // Made from a reference to the defaults, which therefore have to live
                            // at least as long.
                            auto settings = std::make_shared<AppSettings>(*defaults);
                            settings->setFileSearchEnabled(true);
                            settings->setSearchScopes({"/srv/one", "/srv/two", "/srv/three"});
                            // Excluded paths could add removable rows of their own, and the test
                            // counts every button of the given name.
                            settings->setExcludedPaths({});
                            auto* page = new SearchSettingsPage(*settings,
                                                                [](QWidget*, const QString&, const auto&) {});
                            column->addWidget(page);
                            // Defaults and settings are captured only to be kept alive: the page
                            // works on them, and no one else holds them once this function has
                            // returned.
                            return [page, defaults, settings] {
                                return page->findChild<QWidget*>("settings-add-search-folder");
                            };
                        },
                        "settings-path-remove", nullptr},
        ListRemovalCase{"tags",
                        [](QVBoxLayout* column) -> std::function<QWidget*()> {
                            auto* tags = new TagEditorField(AppLanguage::japanese);
                            column->addWidget(tags);
                            tags->setTags({"work", "home", "misc"});
                            // The field for typing a new tag is the harmless place here, where a
                            // stray key only enters text.
                            return [tags] { return tags->field(); };
                        },
                        "settings-tag-remove", nullptr}),
    [](const ::testing::TestParamInfo<ListRemovalCase>& info) { return std::string(info.param.name); });

} // namespace
