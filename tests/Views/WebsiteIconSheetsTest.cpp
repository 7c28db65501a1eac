/*
 * Drives the sheets for cropping a website's icon and for editing icon rules, and the widgets that
 * draw those icons, without user input. Most tests share a fixture with a store in a temporary
 * directory: they put rules in directly or through the sheet, then read the store, the error
 * message or drawn pixels. A picture goes from a file through the crop sheet into the store, and
 * for a new rule it waits in the rules sheet until the rule is added. The drawing tests rely on a
 * two-coloured picture, so one pixel tells which part of it landed where.
 */
#include "Core/Identifiers.h"
#include "Services/WebsiteStore.h"
#include "Support/TestImages.h"
#include "Support/ViewTestHelpers.h"
#include "Views/Builder/WorkflowActionIcon.h"
#include "Views/Settings/WebsiteIconCropSheet.h"
#include "Views/Settings/WebsiteIconRulesSheet.h"
#include "Views/Settings/WebsiteRuleOverwriteSheet.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Paints a green picture whose middle half in each direction is yellow. At 64 x 32 the yellow
// covers columns 16 to 47 and rows 8 to 23, so a quarter of each dimension stays green on either
// side. The tests derive their probe points from this.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x2E, 0x7D, 0x32));
    for (int y = height / 4; y < 3 * height / 4; ++y) {
        for (int x = width / 4; x < 3 * width / 4; ++x) {
            image.setPixelColor(x, y, QColor(0xFF, 0xC1, 0x07));
        }
    }
    return image;
}

// Offsets are counted in sides of the square, so the expected numbers don't depend on the
// picture's size in pixels.
TEST(WebsiteIconCropSheetTest, FramingFollowsTheModeAndDragsStayInsideWhenFilling)
{
    WebsiteIconCropSheet square(picture(200, 200), {}, AppLanguage::japanese);
    EXPECT_EQ(square.mode(), WebsiteIconCropMode::fill);
    EXPECT_EQ(square.zoom(), 1);
    // The background starts as the colour at the picture's border, not as a fixed one.
    EXPECT_EQ(square.backgroundColor(), QColor(0x2E, 0x7D, 0x32));
    // A square picture that fills the square has nothing to spare in either direction, so the drag
    // is taken back entirely.
    square.drag({0.3, 0.3}, true);
    EXPECT_EQ(square.offset(), QSizeF(0, 0));

    WebsiteIconCropSheet wide(picture(400, 200), {}, AppLanguage::japanese);
    // Filling the square, a 2:1 picture is 2 sides wide and overhangs by 0.5 left and right. The
    // two drags add up to 0.6 and are held at 0.5. Downwards nothing overhangs, so the 0.3 comes
    // to 0.
    wide.drag({0.3, 0.3}, true);
    wide.drag({0.3, 0}, true);
    EXPECT_EQ(wide.offset(), QSizeF(0.5, 0));
    // Choosing a mode starts the framing afresh: the zoom of 2 and the offset of 0.5 both go back.
    wide.setZoom(2);
    wide.chooseMode(WebsiteIconCropMode::fill);
    EXPECT_EQ(wide.zoom(), 1);
    EXPECT_EQ(wide.offset(), QSizeF(0, 0));

    // When fitting, the offset is not held in: 2 and 1 add up to 3, well beyond the square.
    wide.chooseMode(WebsiteIconCropMode::fit);
    wide.drag({2, 0}, true);
    wide.drag({1, 0}, true);
    EXPECT_EQ(wide.offset(), QSizeF(3, 0));
}

// The handler answers with a message when it fails and with nothing when it succeeds. The sheet
// closes only on the latter, so the user can try again with the same framing.
TEST(WebsiteIconCropSheetTest, ACallerFailureStaysOnTheSheet)
{
    QList<QByteArray> handed;
    // The handler captures this by reference, so resetting it further down changes what the same
    // sheet gets on its second try.
    std::optional<QString> answer = QStringLiteral("保存できませんでした。");
    WebsiteIconCropSheet sheet(
        picture(64, 32),
        [&](const QByteArray& png) {
            handed << png;
            return answer;
        },
        AppLanguage::japanese);
    sheet.show();
    sheet.useImage();
    EXPECT_EQ(sheet.errorMessage(), answer);
    EXPECT_TRUE(sheet.isVisible());
    // Must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(handed.size(), 1);
    // What is handed over is a finished square of 512, whatever the shape of the picture: here it
    // was 64 x 32.
    EXPECT_EQ(QImage::fromData(handed.first()).size(), QSize(512, 512));

    answer.reset();
    sheet.useImage();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

class WebsiteIconRulesSheetTest : public ::testing::Test {
protected:
    // The order of these two members matters. The store's path is built from the directory, so
    // that must exist first, and the store is destroyed before the directory is removed. Each test
    // gets a new pair and so starts without rules.
    QTemporaryDir dir;
    WebsiteStore store{dir.filePath("websites.json")};

    QString pictureFile(const QString& name, int side = 96)
    {
        const QString path = dir.filePath(name);
        picture(side, side).save(path, "PNG");
        return path;
    }

    // Chooses a picture for the target and takes the crop sheet's result as it stands.
    void cropInto(WebsiteIconRulesSheet& sheet, WebsiteRuleIconCropTarget target)
    {
        // For a target without a rule the result waits in the sheet for addRule(); for an existing
        // rule it goes straight into the store. A failed assertion here leaves only this helper,
        // and the calling test goes on.
        sheet.prepareIcon(pictureFile("chosen.png"), target);
        ASSERT_NE(sheet.cropSheet(), nullptr);
        sheet.cropSheet()->useImage();
    }

    // Compares the text exactly, including case, unlike the sheet's own check for duplicates. When
    // nothing matches it returns a default rule rather than failing, so callers compare the id
    // with one they know.
    WebsiteIconRule storedRule(const QString& text)
    {
        // Held in a local so that begin() and end() belong to the same list.
        const auto stored = store.iconRules();
        const auto rule = std::find_if(stored.begin(), stored.end(),
                                       [&](const WebsiteIconRule& r) { return r.urlContains == text; });
        return rule == stored.end() ? WebsiteIconRule{} : *rule;
    }

    // Goes to the store directly, past the sheets. saveIcon returns either a file name or
    // something else, and std::get throws if it is not the name. An empty result from
    // upsertIconRule means the rule was stored.
    void addStoredRule(const QString& text)
    {
        const auto saved = store.saveIcon(pngBytes(picture(512, 512)), "rule");
        ASSERT_FALSE(store.upsertIconRule({QUuid::createUuid(), text, std::get<QString>(saved)}, false));
    }
};

// Digits compare as numbers and case is ignored. By plain character codes a10 would come before
// a2. The rules are stored in another order, so the sheet has to sort them itself.
TEST_F(WebsiteIconRulesSheetTest, ListsRulesInLocalizedStandardOrder)
{
    for (const char* text : {"b", "a10", "a2", "A1"}) {
        addStoredRule(text);
    }
    WebsiteIconRulesSheet sheet(store, AppLanguage::japanese);
    QStringList listed;
    for (const auto& rule : sheet.listedRules()) {
        listed << rule.urlContains;
    }
    EXPECT_EQ(listed, QStringList({"A1", "a2", "a10", "b"}));
}

// Texts count as the same when they differ only in case or in spaces around them, so " ABC " meets
// the stored "abc".
TEST_F(WebsiteIconRulesSheetTest, AddingARuleAndOverwritingOneWithTheSameText)
{
    addStoredRule("abc");
    const WebsiteIconRule existing = storedRule("abc");
    WebsiteIconRulesSheet sheet(store, AppLanguage::japanese);

    sheet.setUrlContains(" ABC ");
    sheet.addRule(); // no picture yet: nothing happens
    EXPECT_EQ(sheet.overwriteSheet(), nullptr);
    EXPECT_EQ(store.iconRules().size(), 1);

    // An empty target means the rule being added, so the cropped file is only remembered until
    // addRule().
    cropInto(sheet, {});
    ASSERT_TRUE(sheet.newIconFilename());
    EXPECT_TRUE(sheet.newIconFilename()->startsWith("rule-"));
    sheet.addRule();
    // Nothing is replaced without asking: addRule() opens a second sheet, and the store changes
    // when that is accepted.
    ASSERT_NE(sheet.overwriteSheet(), nullptr);
    EXPECT_EQ(sheet.overwriteSheet()->request().existing.id, existing.id);
    sheet.overwriteSheet()->accept();
    ASSERT_EQ(store.iconRules().size(), 1);
    // Overwriting keeps the existing rule's id and gives it the new text, trimmed but in the case
    // typed, and the new file. The entry form is then emptied for the next rule.
    EXPECT_EQ(store.iconRules().first().id, existing.id);
    EXPECT_EQ(store.iconRules().first().urlContains, "ABC");
    EXPECT_NE(store.iconRules().first().iconFilename, existing.iconFilename);
    EXPECT_TRUE(sheet.urlContains().isEmpty());
    EXPECT_FALSE(sheet.newIconFilename());

    // A text of spaces alone is refused with a message. The picture stays, so it need not be
    // chosen and cropped again.
    cropInto(sheet, {});
    sheet.setUrlContains("  ");
    sheet.addRule();
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("URLに含まれる文字を入力してください。"));
    EXPECT_TRUE(sheet.newIconFilename());
}

// An edit is judged when the field reports that editing finished. setText does not send that
// signal, so the test emits it by hand.
TEST_F(WebsiteIconRulesSheetTest, EditsAreStoredWhenFinishedAndRefusedTextStays)
{
    addStoredRule("docs");
    addStoredRule("mail");
    const WebsiteIconRule docs = storedRule("docs");
    WebsiteIconRulesSheet sheet(store, AppLanguage::japanese);
    QLineEdit* field = sheet.ruleField(docs.id);
    ASSERT_NE(field, nullptr);

    field->setText("");
    EXPECT_EQ(storedRule("docs").id, docs.id); // nothing stored while typing
    emit field->editingFinished();
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("URLに含まれる文字を入力してください。"));
    // The store keeps the old text while the field keeps the refused one, so the two differ until
    // a valid text is finished.
    EXPECT_EQ(storedRule("docs").id, docs.id);
    EXPECT_EQ(field->text(), "");

    // Clashes with the other rule despite the case. The message quotes the text as stored, "mail",
    // not as typed.
    field->setText("MAIL");
    emit field->editingFinished();
    EXPECT_EQ(sheet.errorMessage(),
              QStringLiteral("「mail」はすでに登録されています。既存ルールを上書きするか確認してください。"));

    // A valid text clears the earlier message and changes the rule in place, under the same id.
    field->setText("docs/api");
    emit field->editingFinished();
    EXPECT_FALSE(sheet.errorMessage());
    EXPECT_EQ(storedRule("docs/api").id, docs.id);
}

// The return value says whether the drop was taken on, not whether it worked: an empty drop gives
// false, while an unusable one gives true and leaves a message.
TEST_F(WebsiteIconRulesSheetTest, DropsTakeLocalPictureFilesOnly)
{
    WebsiteIconRulesSheet sheet(store, AppLanguage::japanese);
    EXPECT_FALSE(sheet.importDroppedUrls({}));

    EXPECT_TRUE(sheet.importDroppedUrls({QUrl("https://example.com/icon.png")}));
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("PNG、JPEG、HEICなどの画像ファイルを選んでください。"));
    EXPECT_EQ(sheet.cropSheet(), nullptr);

    // Named like a picture but holding text, so its content has to give it away.
    QFile text(dir.filePath("notes.png"));
    text.open(QIODevice::WriteOnly);
    text.write("plain text");
    text.close();
    EXPECT_TRUE(sheet.importDroppedUrls({QUrl::fromLocalFile(text.fileName())}));
    EXPECT_EQ(sheet.cropSheet(), nullptr);

    // With several files the crop sheet opens for the picture, and the unusable second file brings
    // no message. The message of the drops before is cleared as well.
    EXPECT_TRUE(sheet.importDroppedUrls(
        {QUrl::fromLocalFile(pictureFile("first.png")), QUrl::fromLocalFile(dir.filePath("notes.png"))}));
    EXPECT_FALSE(sheet.errorMessage());
    EXPECT_NE(sheet.cropSheet(), nullptr);
}

TEST_F(WebsiteIconRulesSheetTest, ChangingAndDeletingARuleKeepTheFiles)
{
    addStoredRule("docs");
    const WebsiteIconRule docs = storedRule("docs");
    WebsiteIconRulesSheet sheet(store, AppLanguage::japanese);
    // With a rule's id as the target, finishing the crop updates that rule at once, without
    // addRule(). The new file's name carries the rule's id.
    cropInto(sheet, {docs.id});
    const WebsiteIconRule changed = storedRule("docs");
    EXPECT_EQ(changed.id, docs.id);
    EXPECT_TRUE(changed.iconFilename.startsWith("rule-" + Identifiers::upperUuid(docs.id)));
    EXPECT_TRUE(QFile::exists(QDir(store.iconsDirectory()).filePath(docs.iconFilename)));

    // Only puts up the question. The box's default button is the one that deletes, and clicking it
    // stands in for the user's answer.
    sheet.confirmDelete(changed);
    auto* box = qobject_cast<QMessageBox*>(sheet.deleteConfirmation());
    ASSERT_NE(box, nullptr);
    box->defaultButton()->click();
    EXPECT_TRUE(store.iconRules().isEmpty());
    // The file outlives its rule, just as the replaced one did above. The name is still at hand
    // because "changed" is a copy.
    EXPECT_TRUE(QFile::exists(QDir(store.iconsDirectory()).filePath(changed.iconFilename)));
}

TEST_F(WebsiteIconRulesSheetTest, IconViewDrawsTheMatchingRulesPictureOrTheGlobe)
{
    addStoredRule("docs.example.com");
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    // The host is in capitals and the site names no icon file of its own, so the picture can only
    // come from the rule, matched without regard to case.
    site.urlString = "https://DOCS.example.com/guide";
    WebsiteIconView view(store, site, 64);
    // Grabs the view anew at each call, so the same view is asked again after the file is deleted
    // and must not go on showing the old picture.
    const auto centre = [&] { return view.grab().toImage().pixelColor(32, 32); };
    EXPECT_EQ(centre(), QColor(0xFF, 0xC1, 0x07));

    // A deleted file shows the globe on the light square, not an empty square.
    QFile::remove(QDir(store.iconsDirectory()).filePath(store.iconRules().first().iconFilename));
    EXPECT_NE(centre(), QColor(0xFF, 0xC1, 0x07));
    EXPECT_GT(centre().blue(), centre().red());
}

// Only the picture is clipped, to its own rounded corners: a wide picture fills the square's height
// and reaches beyond its left and right edges, not above or below; a square one stays in the square.
TEST_F(WebsiteIconRulesSheetTest, AWidePictureReachesBeyondTheSquare)
{
    const auto drawn = [&](int width, int height) {
        const QString name = QStringLiteral("picture-%1x%2.png").arg(width).arg(height);
        picture(width, height).save(QDir(store.iconsDirectory()).filePath(name), "PNG");
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.urlString = "https://example.com/";
        site.iconFilename = name;
        // The square of 64 drawn 28 in from each side of a canvas of 120.
        QImage canvas(120, 120, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. The checks for alpha 0 need a cleared canvas.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.translate(28, 28);
        WebsiteIconView::paint(painter, &store, site, 64);
        painter.end();
        return canvas;
    };
    // Needed before the first call of the lambda, since QImage::save does not create directories.
    QDir().mkpath(store.iconsDirectory());
    const QColor border(0x2E, 0x7D, 0x32);
    const QColor centre(0xFF, 0xC1, 0x07);
    // Scaled to the square's height of 64 this picture is 128 wide and runs from -4 to 124 on the
    // canvas. Its green quarters are 32 wide each, so 10 and 110 fall on them. The square covers
    // rows 28 to 91, so rows 15 and 100 stay empty.
    const QImage wide = drawn(256, 128);
    EXPECT_EQ(wide.pixelColor(60, 60), centre);
    EXPECT_EQ(wide.pixelColor(10, 60), border) << "beyond the square's left edge";
    EXPECT_EQ(wide.pixelColor(110, 60), border) << "beyond its right edge";
    EXPECT_EQ(wide.pixelColor(60, 15).alpha(), 0) << "not above it";
    EXPECT_EQ(wide.pixelColor(60, 100).alpha(), 0) << "not below it";

    const QImage square = drawn(96, 96);
    EXPECT_EQ(square.pixelColor(60, 60), centre);
    EXPECT_EQ(square.pixelColor(45, 35), border);
    EXPECT_EQ(square.pixelColor(10, 60).alpha(), 0);
    EXPECT_EQ(square.pixelColor(110, 60).alpha(), 0);
    EXPECT_LT(square.pixelColor(29, 29).alpha(), 64) << "the square picture's corner is rounded";
    EXPECT_EQ(wide.pixelColor(29, 29), border) << "the wide one's corners are its own, further out";
}

// Where the icon has a fixed place (the view, the websites list's pictures, a builder step's icon),
// a picture that is not square reaches as far beyond the square on one side as on the other.
TEST_F(WebsiteIconRulesSheetTest, InAFixedPlaceAPictureReachesAsFarOnBothSides)
{
    QDir().mkpath(store.iconsDirectory());
    const QColor border(0x2E, 0x7D, 0x32);
    // Saves the picture where the store looks for icon files and returns a website that names it.
    // The address contains the width, so the two shapes used below don't share one.
    const auto site = [&](int width, int height) {
        const QString name = QStringLiteral("fixed-%1x%2.png").arg(width).arg(height);
        picture(width, height).save(QDir(store.iconsDirectory()).filePath(name), "PNG");
        RegisteredWebsite website;
        website.id = QUuid::createUuid();
        website.name = name;
        website.urlString = QStringLiteral("https://%1.example.com/").arg(width);
        website.iconFilename = name;
        return website;
    };
    const int room = WebsiteIconView::room;
    // The room on both sides of the square across its middle (along), or above and below it.
    const auto roomShows = [&](const QImage& drawn, int size, bool across) {
        const int middle = room + size / 2;
        // The outermost and innermost pixel of the room on either side. For a size of 64 these are
        // 0, room - 1, room + 64 and 2 * room + 63.
        for (const int at : {0, room - 1, room + size, 2 * room + size - 1}) {
            const QColor seen = across ? drawn.pixelColor(at, middle) : drawn.pixelColor(middle, at);
            if (seen != border) {
                ADD_FAILURE() << (across ? "across at " : "down at ") << at << ": "
                              << seen.name().toStdString();
            }
        }
    };
    for (const bool across : {true, false}) {
        // A 2:1 picture filling a square of 64 is 128 long and reaches 32 beyond each end, which
        // is exactly its green quarter. At 34 it reaches 17. The whole room should therefore be
        // green, and a picture shifted to one side would leave a gap.
        const RegisteredWebsite shown = across ? site(256, 128) : site(128, 256);
        WebsiteIconView view(store, shown, 64);
        EXPECT_EQ(view.size(), QSize(64 + 2 * room, 64 + 2 * room));
        roomShows(view.grab().toImage(), 64, across);
        const QPixmap listed = WebsiteIconView::picture(&store, shown, 34, 1);
        EXPECT_EQ(listed.size(), QSize(34 + 2 * room, 34 + 2 * room));
        roomShows(listed.toImage(), 34, across);
        // The step knows only an address, so the website has to be in the store before the icon is
        // made.
        ASSERT_EQ(store.upsert(shown), std::nullopt);
        WorkflowActionIcon step({QUuid::createUuid(), WorkflowStep::Kind::openURL, shown.urlString}, &store,
                                {});
        ASSERT_EQ(step.drawn(), WorkflowActionIcon::Drawn::website);
        roomShows(step.grab().toImage(), WorkflowActionIcon::side, across);
    }
    // A step drawn with its symbol has its square in the same place, the room left all around it.
    WorkflowActionIcon symbol({QUuid::createUuid(), WorkflowStep::Kind::copyText, "x"}, &store, {});
    ASSERT_EQ(symbol.drawn(), WorkflowActionIcon::Drawn::symbol);
    const QImage drawn = symbol.grab().toImage();
    const int side = WorkflowActionIcon::side;
    const int middle = room + side / 2;
    // The colour beyond the square serves as the reference, so the test needs no fixed value for
    // it. The pixels next to the square must match it, and those one pixel in from each edge must
    // not, which pins the square's position on all four sides.
    const QColor outside = drawn.pixelColor(room + side + 1, middle);
    for (const int at : {room - 1, room + side}) {
        EXPECT_EQ(drawn.pixelColor(at, middle), outside) << "across at " << at;
        EXPECT_EQ(drawn.pixelColor(middle, at), outside) << "down at " << at;
    }
    for (const int at : {room + 1, room + side - 2}) {
        EXPECT_NE(drawn.pixelColor(at, middle), outside) << "across at " << at;
        EXPECT_NE(drawn.pixelColor(middle, at), outside) << "down at " << at;
    }
}

// The new rule's group has a semibold title; what it holds (the tile's caption, the text field and
// its placeholder) keeps the ordinary weight.
TEST_F(WebsiteIconRulesSheetTest, WhatTheNewRulesGroupHoldsKeepsTheOrdinaryWeight)
{
    WebsiteIconRulesSheet rules(store, AppLanguage::english);
    const auto* group = rules.findChild<QuorlinGroupBox*>();
    ASSERT_NE(group, nullptr);
    // The loop below would pass on a group that holds nothing, so the text field is looked for
    // first.
    ASSERT_NE(group->findChild<QLineEdit*>(), nullptr);
    for (const QWidget* held : group->findChildren<QWidget*>()) {
        EXPECT_EQ(held->font().weight(), QFont::Normal) << held->metaObject()->className();
    }
}

// Saves pictures of the sheets and views for looking at. It asserts little beyond the sheets being
// there.
TEST_F(WebsiteIconRulesSheetTest, Pictures)
{
    addStoredRule("docs.example.com");
    // Long enough to show what a row does with a text that may not fit.
    addStoredRule("mail.example.com/inbox/very/long/path/that/keeps/going/for/a/while");
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        const QString suffix = language == AppLanguage::english ? "en" : "ja";
        WebsiteIconRulesSheet rules(store, language);
        rules.show();
        // An address from the web is refused, which puts the error message into the picture.
        rules.importDroppedUrls({QUrl("https://example.com/x.png")});
        saveScreenshot(rules, "website-icon-rules-" + suffix);
        rules.prepareIcon(pictureFile("wide.png", 96), {});
        ASSERT_NE(rules.cropSheet(), nullptr);
        saveScreenshot(*rules.cropSheet(), "website-icon-crop-" + suffix);
        rules.cropSheet()->useImage();
        // The same text as a stored rule, so that adding it brings up the question about
        // overwriting.
        rules.setUrlContains("docs.example.com");
        rules.addRule();
        ASSERT_NE(rules.overwriteSheet(), nullptr);
        rules.overwriteSheet()->adjustSize();
        saveScreenshot(*rules.overwriteSheet(), "website-icon-overwrite-" + suffix);
        // Refusing leaves the stored rule alone, so the second language starts from the same list.
        rules.overwriteSheet()->reject();
    }
    RegisteredWebsite site;
    site.id = QUuid::createUuid();
    site.urlString = "https://docs.example.com/guide";
    // Declared before its children on purpose: locals are destroyed in reverse order, so the views
    // leave the parent first. The other way round the parent would delete objects that live on the
    // stack.
    QWidget strip;
    strip.resize(200, 90);
    WebsiteIconView small(store, site, 20, &strip);
    small.move(10, 30);
    WebsiteIconView large(store, site, 64, &strip);
    large.move(50, 10);
    RegisteredWebsite plain = site;
    // Matches neither rule, so this view shows the globe.
    plain.urlString = "https://other.example.org/";
    WebsiteIconView globe(store, plain, 64, &strip);
    globe.move(125, 10);
    // Shown only now, because children added to a parent that is already visible stay hidden until
    // shown themselves.
    strip.show();
    saveScreenshot(strip, "website-icon-views");
    // At 64 the size is a fifth of the side, 12.8. A fifth of 20 would be 4, and the small view
    // gets 7 instead.
    EXPECT_EQ(WebsiteIconView::badgePointSize(20), 7);
    EXPECT_NEAR(WebsiteIconView::badgePointSize(64), 12.8, 1e-9);
}

} // namespace
