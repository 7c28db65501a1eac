#include "App/InterfaceFont.h"
#include "App/QtTranslationController.h"

#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopFonts.h"
#include "Support/FakeUserDefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>

namespace {

QString qtText(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

TEST(QtTranslationControllerTest, QtsOwnButtonsAndMenusFollowTheInterfaceLanguage)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    {
        QtTranslationController controller(settings);
        ASSERT_TRUE(controller.japaneseInstalled()) << "Qt's Japanese catalogue (qt6-translations-l10n)";
        EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "キャンセル");
        EXPECT_EQ(qtText("QPlatformTheme", "Save"), "保存");
        // A text field's context menu.
        EXPECT_NE(qtText("QLineEdit", "Select All"), "Select All");
        // Buttons already shown take the new language too.
        QCoreApplication::processEvents();
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "キャンセル");

        settings.setAppLanguage(AppLanguage::english);
        EXPECT_FALSE(controller.japaneseInstalled());
        EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "Cancel");
        QCoreApplication::processEvents();
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancel");

        settings.setAppLanguage(AppLanguage::japanese);
        EXPECT_TRUE(controller.japaneseInstalled());
        EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "キャンセル");
    }
    // Gone with the controller: the tests that follow meet Qt's own texts.
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(QtTranslationControllerTest, AMissingCatalogueLeavesQtsEnglishTexts)
{
    FakeUserDefaults defaults;
    AppSettings settings(defaults);
    QTemporaryDir empty;
    QtTranslationController controller(settings, empty.path());
    EXPECT_FALSE(controller.japaneseInstalled());
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), "Cancel");
}

// Japanese text in a proportional family with a real bold; Latin text in the desktop's sans.
TEST(InterfaceFontTest, JapaneseInAProportionalFamilyWithBoldAndLatinInTheDesktopsSans)
{
    const QString japanese = QString::fromLatin1(InterfaceFont::japaneseFamily);
    ASSERT_TRUE(QFontDatabase::families().contains(japanese)) << "fonts-noto-cjk";
    const QString latin = DesktopFonts::latinSansFamily();
    ASSERT_FALSE(latin.isEmpty());
    EXPECT_FALSE(QFontDatabase::writingSystems(latin).contains(QFontDatabase::Japanese))
        << latin.toStdString();

    // An alias or a Japanese desktop font gives way to the Latin sans; a Latin desktop font stays first.
    EXPECT_EQ(InterfaceFont::families("Sans Serif", latin), (QStringList{latin, japanese}));
    EXPECT_EQ(InterfaceFont::families(japanese, latin), (QStringList{latin, japanese}));
    EXPECT_EQ(InterfaceFont::families(latin, "Something Else"), (QStringList{latin, japanese}));

    const QFont before = QApplication::font();
    InterfaceFont::apply();
    QFont font = QApplication::font();
    QApplication::setFont(before);
    EXPECT_EQ(font.families(), (QStringList{latin, japanese}));
    EXPECT_FALSE(QFontInfo(font).fixedPitch());
    EXPECT_EQ(QRawFont::fromFont(font, QFontDatabase::Latin).familyName(), latin);
    // The Japanese family itself is proportional and has a real bold. (Which engine draws a Japanese
    // glyph is left to Qt's font cache, which earlier tests in this program have filled.)
    EXPECT_FALSE(QFontDatabase::isFixedPitch(japanese));
    EXPECT_TRUE(QFontDatabase::styles(japanese).contains("Bold"))
        << QFontDatabase::styles(japanese).join(", ").toStdString();
}

} // namespace
