#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

// A control that notes the context menus and the F10 presses it is sent.
class ContextMenuKeysProbe : public QWidget {
public:
    ContextMenuKeysProbe() { setFocusPolicy(Qt::StrongFocus); }
    QList<QContextMenuEvent::Reason> reasons;
    QList<QPoint> places;
    QList<int> keys;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        reasons.append(event->reason());
        places.append(event->globalPos());
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F10) {
            keys.append(event->key());
        }
    }
};

// Shift+F10 is the desktop's other key for a context menu: the control with the keyboard gets the
// Menu key's event once, placed on the control rather than at the pointer; F10 alone and
// Ctrl+Shift+F10 stay keys.
TEST(ContextMenuKeysTest, ShiftF10OpensTheContextMenuOfTheControlWithTheKeyboard)
{
    QWidget window;
    auto* probe = new ContextMenuKeysProbe;
    probe->setParent(&window);
    probe->setGeometry(10, 20, 100, 40);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    probe->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), probe);

    QTest::keyClick(probe, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(probe->reasons, QList<QContextMenuEvent::Reason>{QContextMenuEvent::Keyboard});
    EXPECT_TRUE(probe->rect().contains(probe->mapFromGlobal(probe->places.first())));
    EXPECT_TRUE(probe->keys.isEmpty());

    QTest::keyClick(probe, Qt::Key_F10);
    QTest::keyClick(probe, Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(probe->reasons.size(), 1);
    EXPECT_EQ(probe->keys, (QList<int>{Qt::Key_F10, Qt::Key_F10}));
}

} // namespace
