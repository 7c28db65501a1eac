// A Qt program to drag from, for the drop tests: a small window that starts a drag when the pointer
// presses on it, as a Qt program's list or editor does.
//
//   drag_source_stand_in MODE PAYLOAD [X Y]
//
// MODE is "text" (PAYLOAD is the text dragged), "file" (PAYLOAD is the path of the file dragged,
// offered as its address), or "quit-text" / "quit-file": the same, and the program quits the moment
// the drop is made, before anyone could ask it for what it dropped. It prints "ready X Y" once its window is
// shown, X,Y being the window's middle on the screen, and "dropped" once the drop is made; it goes on
// answering for what it dropped until it is killed. X,Y place its window on the screen.
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

class DragSourceWindow : public QWidget {
public:
    DragSourceWindow(QString mode, QString payload) : m_mode(std::move(mode)), m_payload(std::move(payload))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* data = new QMimeData;
        if (m_mode.endsWith(QStringLiteral("file"))) {
            data->setUrls({QUrl::fromLocalFile(m_payload)});
        } else {
            data->setText(m_payload);
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("dropped\n");
        std::fflush(stdout);
        if (m_mode.startsWith(QStringLiteral("quit-"))) {
            // The drop message may still wait in the connection's buffer: it goes out, and the
            // program ends before it could read anyone's request for what it dropped.
            if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
                xcb_flush(x11->connection());
            }
            std::_Exit(0);
        }
    }

private:
    const QString m_mode;
    const QString m_payload;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s text|file|quit-text|quit-file PAYLOAD [X Y]\n", argv[0]);
        return 2;
    }
    DragSourceWindow window(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (argc > 4) {
        window.move(std::atoi(argv[3]), std::atoi(argv[4]));
    }
    window.show();
    // Once the window manager has placed it.
    QTimer::singleShot(500, &window, [&window] {
        const QPoint middle = window.mapToGlobal(window.rect().center());
        std::printf("ready %d %d\n", middle.x(), middle.y());
        std::fflush(stdout);
    });
    return app.exec();
}
