/*
 * Checks how the wish for less motion is read from each desktop: from gsettings on GNOME and from
 * the kdeglobals file on KDE, with animations left on when the source gives no answer. The
 * gsettings reader is a lambda that notes each question, so the tests see which source was asked
 * as well as the answer.
 */
#include "Platform/Linux/DesktopMotionPreference.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

using Desktop = SystemShortcutReader::Desktop;

TEST(DesktopMotionPreferenceTest, KdeFactorIsReadFromItsGroupOnly)
{
    struct Case {
        const char* file;
        std::optional<double> factor;
    };
    // The `[$i]` mark on a key does not hide its value. A word or a negative number counts as no
    // setting instead of being turned into 0, which would switch animations off.
    const Case cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", 0.0},
        {"[General]\nfoo=1\n\n[KDE]\nLookAndFeelPackage=x\nAnimationDurationFactor=0.5\n", 0.5},
        {"[KDE]\nAnimationDurationFactor[$i]=0\n", 0.0},
        {"[Other]\nAnimationDurationFactor=0\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=slow\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=-1\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopMotionPreference::kdeAnimationFactor(QByteArray(c.file)), c.factor) << c.file;
    }
}

TEST(DesktopMotionPreferenceTest, EachDesktopIsAskedInItsOwnWay)
{
    TemporaryHome home;
    const QString still = home.writeFile("still/kdeglobals", "[KDE]\nAnimationDurationFactor=0\n");
    const QString moving = home.writeFile("moving/kdeglobals", "[KDE]\nAnimationDurationFactor=1\n");
    QStringList asked;
    // Makes a reader with a fixed answer. A null QString plays a failed call and gives nullopt.
    const auto gsettings = [&asked](const QString& value) {
        return [&asked, value](const QString& schema, const QString& key) -> std::optional<QString> {
            asked.append(schema + QLatin1Char(' ') + key);
            return value.isNull() ? std::nullopt : std::optional<QString>(value);
        };
    };
    // The KDE file says the opposite of gsettings in the GNOME checks, so reading the wrong source
    // would flip the result.
    EXPECT_TRUE(DesktopMotionPreference::reducesMotion(Desktop::gnome, gsettings("false\n"), moving));
    EXPECT_EQ(asked, QStringList{"org.gnome.desktop.interface enable-animations"});
    EXPECT_FALSE(DesktopMotionPreference::reducesMotion(Desktop::gnome, gsettings("true\n"), still));
    // gsettings missing or failing: animations stay on.
    EXPECT_FALSE(DesktopMotionPreference::reducesMotion(Desktop::gnome, gsettings(QString()), still));
    EXPECT_TRUE(DesktopMotionPreference::reducesMotion(Desktop::kde, gsettings("false"), still));
    EXPECT_FALSE(DesktopMotionPreference::reducesMotion(Desktop::kde, gsettings("false"), moving));
    EXPECT_FALSE(
        DesktopMotionPreference::reducesMotion(Desktop::kde, gsettings("false"), home.home() + "/none"));
    // Another desktop's settings say nothing about this one.
    asked.clear();
    // Both sources ask for less motion here, so a false answer shows that neither was used.
    EXPECT_FALSE(DesktopMotionPreference::reducesMotion(Desktop::other, gsettings("false"), still));
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
