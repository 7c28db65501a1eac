#include "Views/Shared/ClipboardPasteRead.h"

#include "Core/OwnedThreadPool.h"
#include "Platform/KeyRecording.h"
#include "Views/Shared/TextPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFutureWatcher>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Where clipboard texts come over: threads of the program's own, one for each read under way, so
// that a read waiting for an owner that hangs holds up no other. An abandoned read lets its thread
// go within a few milliseconds, and a field has one read under way at most: a few are plenty.
QThreadPool& clipboardPasteReadPool()
{
    static OwnedThreadPool pool(4);
    return *pool.pool();
}

// A modifier or a lock pressed alone types nothing and does nothing: it is no typing, and goes to
// the field at once.
bool pasteReadIsModifierAlone(const QKeyEvent& key)
{
    return KeyRecording::isModifierKey(key.key());
}

// A key that puts text in where it goes: what going on typing is made of (Escape, Return, an arrow
// or a shortcut puts none).
bool pasteReadKeyTypes(const QKeyEvent& key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// What a drag drops is no clipboard's: it is asked for as the drop, and the user is told of the
// program dragged from.
bool isDrop(ClipboardTextReader::Selection selection)
{
    return selection == ClipboardTextReader::Selection::drag ||
           selection == ClipboardTextReader::Selection::draggedFiles;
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
        m_abandoned->store(true);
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
    m_windowLeft = false;
    m_selection = selection;
    m_arrived = std::move(arrived);
    m_abandoned = std::make_shared<std::atomic_bool>(false);
    ClipboardTextReader::Request request;
    request.selection = selection;
    request.askedAt.start();
    request.abandoned = m_abandoned;
    ClipboardTextReader::Awaited awaited;
    if (isDrop(selection)) {
        // Asked for here, while the drop is handled: the window answers the drop as soon as its
        // handler returns, and the dragging program may let go of what it dropped once it has its
        // answer. Only the wait for what it hands over runs on the worker.
        request.drop = reader->dropUnderWay();
        awaited = reader->askForDrop(request);
    } else {
        awaited = [reader, request] { return reader->readRequested(request); };
    }
    qApp->installEventFilter(this);
    // A watcher of the reading's own: a field gone before the text comes hears nothing of it.
    auto* watcher = new QFutureWatcher<ClipboardTextReader::Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
        watcher->deleteLater();
        take(serial, watcher->result());
    });
    // The reader lives as long as the wait does.
    watcher->setFuture(QtConcurrent::run(&clipboardPasteReadPool(),
                                         [reader, awaited = std::move(awaited)] { return awaited(); }));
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
    const bool dropped = isDrop(m_selection);
    const Arrived arrived = std::move(m_arrived);
    endReading();
    const TextPaste::HeldTells tellAfterTheKeys;
    // A field hidden meanwhile (its window closed) has nobody looking at it: the paste ends there.
    if (!changedOtherwise && m_field && m_field->isVisible()) {
        using Outcome = ClipboardTextReader::Outcome;
        switch (read.outcome) {
        case Outcome::text:
        case Outcome::textWithUnreadableBytes:
            arrived(read.text, read.outcome == Outcome::textWithUnreadableBytes);
            break;
        case Outcome::nothing:
            // A clipboard may hold no text (an image); a drag offered what was dropped, and a
            // program that then hands nothing over has the drop fail.
            if (dropped) {
                TextPaste::tellCut(*m_field, TextPaste::Cut::dropNotHandedOver);
            }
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
    const TextPaste::HeldTells tellAfterTheKeys;
    if (tell && m_field && m_field->isVisible()) {
        TextPaste::tellCut(*m_field, TextPaste::Cut::droppedForTyping);
    }
    replayHeld();
}

void ClipboardPasteRead::endReading()
{
    m_serial = 0;
    m_windowLeft = false;
    m_arrived = nullptr;
    if (m_abandoned) {
        // Done with, or dropped: a worker still waiting for the owner gives up.
        m_abandoned->store(true);
        m_abandoned.reset();
    }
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
    // In order, each as on its arrival: a key the application did not get from the window system is
    // offered to the window's shortcuts first (a Return that saves). A kept paste key starts a paste
    // of its own, and the keys after it are kept for that.
    std::vector<std::unique_ptr<QEvent>> held = std::exchange(m_held, {});
    for (std::unique_ptr<QEvent>& event : held) {
        if (m_keys) {
            QCoreApplication::sendEvent(m_keys, event.get());
        }
    }
}

bool ClipboardPasteRead::leavesTheField(const QKeyEvent& key) const
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if ((key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) || key.matches(QKeySequence::Close)) {
        return true;
    }
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A multi-line field may take Tab as a character.
        const auto* editor = qobject_cast<const QPlainTextEdit*>(m_keys.data());
        return !editor || editor->tabChangesFocus();
    }
    return false;
}

bool ClipboardPasteRead::eventFilter(QObject* watched, QEvent* event)
{
    if (!isReading()) {
        return false;
    }
    const bool toKeys = watched == m_keys;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!toKeys) {
            // Typing in the window that took the keyboard: the user has gone on without the paste.
            if (m_windowLeft && event->type() == QEvent::KeyPress && pasteReadKeyTypes(key)) {
                drop(true);
            }
            break;
        }
        if (pasteReadIsModifierAlone(key)) {
            // Shift held before a capital, Ctrl before a shortcut: the key that follows is the one
            // that types or acts.
            return false;
        }
        if (key.matches(QKeySequence::Paste)) {
            // Another paste: the field's own paste takes this one's place as it starts.
            return false;
        }
        if (leavesTheField(key)) {
            // Acts at once, on the field with the kept keys in it; nobody stays to read a word about
            // a window that closes.
            drop(!m_held.empty() && key.key() != Qt::Key_Escape && !key.matches(QKeySequence::Close));
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // The key comes to the field, to be kept in order, rather than to a shortcut.
            event->accept();
        } else {
            hold(*event);
        }
        return true;
    }
    case QEvent::InputMethod:
        if (toKeys) {
            hold(*event);
            return true;
        }
        if (m_windowLeft && !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty()) {
            drop(true);
        }
        break;
    case QEvent::KeyRelease:
        // The modifiers' releases go with their presses, to the field at once.
        return toKeys && !pasteReadIsModifierAlone(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress: {
        // A middle click into the field pastes the selection: another paste, which takes this one's
        // place without a word.
        auto* clicked = qobject_cast<QWidget*>(watched);
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton && clicked && m_keys &&
            (clicked == m_keys || m_keys->isAncestorOf(clicked)) &&
            QGuiApplication::clipboard()->supportsSelection()) {
            drop(false);
            break;
        }
        [[fallthrough]];
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
        // Kept keys land before what the user does next: the paste, later still, is dropped.
        if (!m_held.empty()) {
            drop(true);
        }
        break;
    case QEvent::FocusOut: {
        if (!toKeys) {
            break;
        }
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason && m_held.empty()) {
            // Another window took the keyboard: the field keeps its focus in its own window.
            m_windowLeft = true;
        } else if (reason != Qt::PopupFocusReason) {
            // The user left the field (a menu of its own opening is no leaving): the paste is
            // dropped, the kept keys landing where they were typed.
            drop(!m_held.empty());
        }
        break;
    }
    case QEvent::FocusIn:
        if (toKeys) {
            m_windowLeft = false;
        }
        break;
    default:
        break;
    }
    return false;
}
