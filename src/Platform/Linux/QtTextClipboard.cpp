#include "Platform/Linux/QtTextClipboard.h"

#include "Core/OwnedThreadPool.h"
#include "Platform/Linux/X11ClipboardTextReader.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

namespace {

bool write(QMimeData* data, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data); // the clipboard owns it from here on
    return clipboard->text() == text;
}

} // namespace

bool QtTextClipboard::writeText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return write(data, text);
}

bool QtTextClipboard::writeConcealedText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    // What clipboard history tools honour: empty transient and concealed markers and the
    // password-manager hint, so text pasted on the user's behalf stays out of their history.
    data->setData(QStringLiteral("org.nspasteboard.TransientType"), {});
    data->setData(QStringLiteral("org.nspasteboard.ConcealedType"), {});
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    return write(data, text);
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
