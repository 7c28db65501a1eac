// A Qt program to drag from, for the drop tests: a small window that starts a drag when the pointer
// presses on it, as a Qt program's list or editor does.
//
//   drag_source_stand_in MODE PAYLOAD [X Y]
//
// MODE is "text" (PAYLOAD is the text dragged) or "file" (PAYLOAD is the path of the file dragged,
// offered as its address), or one of them with a prefix:
// - "quit-": the program quits the moment it is asked for what it dropped, before it answers;
// - "hang-": the program never answers a request for what it dropped (as a program that hangs);
// - "late-": the program proposes a Move (as an editor dragging its selection does) and stops for
//   three seconds when asked for what it dropped, as a busy program does, before it answers.
// It prints "ready X Y" once its window is shown, X,Y being the window's middle on the screen, and,
// once the drag ends, "dropped" when the drop was made or "cancelled" when the window under the
// pointer had not taken the drag by the release (no drop was made), then the action the drop was
// answered with: "took copy", "took move", "took link" or "took nothing". It goes on answering for
// what it dropped until it is killed. X,Y place its window on the screen.
#include <QAbstractNativeEventFilter>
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Takes the requests for what the drag drops before the toolkit answers them: a quitting program
// ends there, a hanging one lets them go unanswered.
class DropRequestCatcher : public QAbstractNativeEventFilter {
public:
    enum class Way { quit, hang, late };

    DropRequestCatcher(Way way, xcb_atom_t dropSelection) : m_way(way), m_dropSelection(dropSelection) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST ||
            static_cast<const xcb_selection_request_event_t*>(message)->selection != m_dropSelection) {
            return false;
        }
        if (m_way == Way::quit) {
            std::printf("asked\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        if (m_way == Way::late) {
            // Busy: nothing of the program runs meanwhile, then the toolkit answers.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            return false;
        }
        return true;
    }

private:
    const Way m_way;
    const xcb_atom_t m_dropSelection;
};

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
        const Qt::DropAction proposed =
            m_mode.startsWith(QStringLiteral("late-")) ? Qt::MoveAction : Qt::CopyAction;
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, proposed);
        std::printf(action == Qt::IgnoreAction ? "cancelled\n" : "dropped\n");
        std::printf("took %s\n", action == Qt::CopyAction   ? "copy"
                                 : action == Qt::MoveAction ? "move"
                                 : action == Qt::LinkAction ? "link"
                                                            : "nothing");
        std::fflush(stdout);
    }

private:
    const QString m_mode;
    const QString m_payload;
};

xcb_atom_t dragSourceAtom(const char* name)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        return XCB_NONE;
    }
    xcb_connection_t* connection = x11->connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [quit-|hang-|late-]text|file PAYLOAD [X Y]\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<DropRequestCatcher> catcher;
    using Way = DropRequestCatcher::Way;
    for (const auto& [prefix, way] :
         {std::pair{"quit-", Way::quit}, std::pair{"hang-", Way::hang}, std::pair{"late-", Way::late}}) {
        if (mode.startsWith(QLatin1String(prefix))) {
            catcher = std::make_unique<DropRequestCatcher>(way, dragSourceAtom("XdndSelection"));
            app.installNativeEventFilter(catcher.get());
        }
    }
    DragSourceWindow window(mode, QString::fromLocal8Bit(argv[2]));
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
