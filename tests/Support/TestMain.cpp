// The test programs' entry: one QApplication on the offscreen platform, then every test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <ios>

namespace {

// Every test lets go of the pointer's buttons it pressed. The toolkit keeps a button pressed
// through QTest (a right click whose menu took the release, a drag ended off screen) as held for
// the rest of the process, and the program takes the keyboard arriving while a button is held for
// a click: a later test in the same process, whichever the shard puts there, would see the panes
// no longer follow the keyboard.
class HeldPointerButtons : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        EXPECT_TRUE(held == Qt::NoButton) << "the test left the pointer's buttons 0x" << std::hex
                                          << held.toInt() << " held: release what it pressed";
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Asia/Tokyo");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlin"));
    // After the result printer, which reports the failures it adds.
    ::testing::UnitTest::GetInstance()->listeners().Append(new HeldPointerButtons);
    return RUN_ALL_TESTS();
}
