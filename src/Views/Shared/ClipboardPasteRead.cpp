#include "Views/Shared/ClipboardPasteRead.h"

#include "Core/OwnedThreadPool.h"
#include "Views/Shared/TextPaste.h"

#include <QApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Where clipboard texts come over: one at a time, on a thread of the program's own.
QThreadPool& clipboardPasteReadPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

} // namespace

ClipboardPasteRead::ClipboardPasteRead(QWidget& keys, QWidget& field)
    : QObject(&keys), m_keys(&keys), m_field(&field), m_heldTooLong(new QTimer(this))
{
    m_heldTooLong->setSingleShot(true);
    m_heldTooLong->setInterval(kLongestHeldInputMs);
    // The user went on typing while the paste was coming over.
    connect(m_heldTooLong, &QTimer::timeout, this, [this] { drop(true); });
}

ClipboardPasteRead::~ClipboardPasteRead()
{
    if (isReading()) {
        qApp->removeEventFilter(this);
    }
}

void ClipboardPasteRead::start(std::shared_ptr<ClipboardTextReader> reader,
                               ClipboardTextReader::Selection selection, Arrived arrived)
{
    drop(false);
    const quint64 serial = ++m_readings;
    m_serial = serial;
    m_changedOtherwise = false;
    m_selection = selection;
    m_arrived = std::move(arrived);
    qApp->installEventFilter(this);
    // A watcher of the reading's own: a field gone before the text comes hears nothing of it.
    auto* watcher = new QFutureWatcher<ClipboardTextReader::Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
        watcher->deleteLater();
        take(serial, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&clipboardPasteReadPool(),
                                         [reader, selection] { return reader->read(selection); }));
}

void ClipboardPasteRead::markChangedOtherwise()
{
    if (isReading()) {
        m_changedOtherwise = true;
    }
}

void ClipboardPasteRead::take(quint64 serial, const ClipboardTextReader::Read& read)
{
    // Not when the paste was dropped meanwhile: the text is let go.
    if (serial != m_serial) {
        return;
    }
    const bool changedOtherwise = m_changedOtherwise;
    // What a drag drops is no clipboard's: the user is told of the program dragged from.
    const bool dropped = m_selection == ClipboardTextReader::Selection::drag ||
                         m_selection == ClipboardTextReader::Selection::draggedFiles;
    const Arrived arrived = std::move(m_arrived);
    endReading();
    if (!changedOtherwise && m_field) {
        using Outcome = ClipboardTextReader::Outcome;
        switch (read.outcome) {
        case Outcome::text:
        case Outcome::textWithUnreadableBytes:
            arrived(read.text, read.outcome == Outcome::textWithUnreadableBytes);
            break;
        case Outcome::nothing:
            break;
        case Outcome::noAnswer:
            TextPaste::tellCut(*m_field,
                               dropped ? TextPaste::Cut::dropNotAnswered : TextPaste::Cut::notAnswered);
            break;
        case Outcome::ownerGone:
            TextPaste::tellCut(*m_field,
                               dropped ? TextPaste::Cut::dropSourceGone : TextPaste::Cut::ownerGone);
            break;
        }
    }
    replayHeld();
}

void ClipboardPasteRead::drop(bool tell)
{
    if (!isReading()) {
        return;
    }
    endReading();
    if (tell && m_field) {
        TextPaste::tellCut(*m_field, TextPaste::Cut::droppedForTyping);
    }
    replayHeld();
}

void ClipboardPasteRead::endReading()
{
    m_serial = 0;
    m_arrived = nullptr;
    m_heldTooLong->stop();
    qApp->removeEventFilter(this);
}

void ClipboardPasteRead::hold(const QEvent& event)
{
    m_held.emplace_back(event.clone());
    if (qsizetype(m_held.size()) > kMostHeldKeys) {
        drop(true);
    } else if (!m_heldTooLong->isActive()) {
        m_heldTooLong->start();
    }
}

void ClipboardPasteRead::replayHeld()
{
    // In order; a kept paste key starts a paste of its own, and the keys after it are kept for that.
    std::vector<std::unique_ptr<QEvent>> held = std::exchange(m_held, {});
    for (std::unique_ptr<QEvent>& event : held) {
        if (m_keys) {
            QCoreApplication::sendEvent(m_keys, event.get());
        }
    }
}

bool ClipboardPasteRead::eventFilter(QObject* watched, QEvent* event)
{
    if (!isReading()) {
        return false;
    }
    const bool toKeys = watched == m_keys;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (toKeys) {
            // The key comes to the field, to be kept in order, rather than to a shortcut.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        if (toKeys) {
            hold(*event);
            return true;
        }
        break;
    case QEvent::KeyRelease:
        return toKeys;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::FocusOut:
        // Kept keys land before what the user does next: the paste, later still, is dropped.
        if (!m_held.empty() && (event->type() != QEvent::FocusOut || toKeys)) {
            drop(true);
        }
        break;
    default:
        break;
    }
    return false;
}
