#include "Platform/Linux/QtTextClipboard.h"

#include "Core/OwnedThreadPool.h"
#include "Platform/Linux/X11ClipboardTextReader.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

struct QtTextClipboard::TakenWait {
    quint64 generation = 0;      // counts the waits
    quint64 waiting = 0;         // the wait in progress; 0 when none
    std::function<void()> taken; // whom that wait answers

    // Answers wait `which`, when it is still the one in progress.
    void end(quint64 which)
    {
        if (which == 0 || which != waiting) {
            return;
        }
        waiting = 0;
        const std::function<void()> done = std::move(taken);
        taken = nullptr;
        done();
    }

    // Answers wait `which` after `milliseconds`, when it is still the one in progress then.
    static void endAfter(int milliseconds, std::weak_ptr<TakenWait> wait, quint64 which)
    {
        QTimer::singleShot(milliseconds, qApp, [wait = std::move(wait), which] {
            if (const std::shared_ptr<TakenWait> pending = wait.lock()) {
                pending->end(which);
            }
        });
    }
};

namespace {

// Clipboard data that notes when its text is asked for: Qt asks it on behalf of the program
// pasting, when that program's request comes in.
class QtClipboardTakenMimeData : public QMimeData {
public:
    explicit QtClipboardTakenMimeData(std::weak_ptr<QtTextClipboard::TakenWait> wait)
        : m_wait(std::move(wait))
    {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        const std::shared_ptr<QtTextClipboard::TakenWait> wait = m_wait.lock();
        if (wait && wait->waiting != 0 && mimeType.startsWith(QLatin1String("text/plain"))) {
            // Answered a moment later, so that the text handed over now goes out first.
            QtTextClipboard::TakenWait::endAfter(QtTextClipboard::kTakenSettleMilliseconds, m_wait,
                                                 wait->waiting);
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::weak_ptr<QtTextClipboard::TakenWait> m_wait;
};

} // namespace

QtTextClipboard::QtTextClipboard() : m_taken(std::make_shared<TakenWait>()) {}

QtTextClipboard::~QtTextClipboard() = default;

bool QtTextClipboard::write(const QString& text, bool concealed)
{
    m_taken->end(m_taken->waiting); // that text is gone: nobody will ask for it any more
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        return false;
    }
    auto* data = new QtClipboardTakenMimeData(m_taken);
    data->setText(text);
    if (concealed) {
        // What clipboard history tools honour: empty transient and concealed markers and the
        // password-manager hint, so text pasted on the user's behalf stays out of their history.
        data->setData(QStringLiteral("org.nspasteboard.TransientType"), {});
        data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), {});
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    }
    clipboard->setMimeData(data); // the clipboard owns it from here on
    return clipboard->text() == text;
}

bool QtTextClipboard::writeText(const QString& text)
{
    return write(text, false);
}

bool QtTextClipboard::writeConcealedText(const QString& text)
{
    return write(text, true);
}

void QtTextClipboard::whenTextTaken(int boundMilliseconds, std::function<void()> taken)
{
    m_taken->end(m_taken->waiting);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Only another program on the X server asks for the text; elsewhere nobody will.
    if (!clipboard || QGuiApplication::platformName() != QLatin1String("xcb") ||
        !clipboard->ownsClipboard()) {
        taken();
        return;
    }
    const quint64 which = ++m_taken->generation;
    m_taken->waiting = which;
    m_taken->taken = std::move(taken);
    TakenWait::endAfter(boundMilliseconds, m_taken, which);
}

QString QtTextClipboard::text() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void QtTextClipboard::readText(std::function<void(const ClipboardTextReader::Read&)> done)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::shared_ptr<X11ClipboardTextReader> reader =
        clipboard && !clipboard->ownsClipboard() ? X11ClipboardTextReader::forApplication() : nullptr;
    if (!reader) {
        // The program's own text (or no X server): at hand.
        done(heldText(text()));
        return;
    }
    // One read at a time, on a thread of its own: an owner that never answers holds it until the
    // reader's deadline, never the window.
    static OwnedThreadPool pool(1);
    auto* watcher = new QFutureWatcher<ClipboardTextReader::Read>(qApp);
    QObject::connect(watcher, &QFutureWatcherBase::finished, qApp, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(
        pool.pool(), [reader] { return reader->read(ClipboardTextReader::Selection::clipboard); }));
}
