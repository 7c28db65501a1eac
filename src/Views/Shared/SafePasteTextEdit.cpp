#include "Views/Shared/SafePasteTextEdit.h"

#include "Core/Graphemes.h"
#include "Core/OwnedThreadPool.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractUndoItem>
#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// The last step of a paste's undo block. The document folds typing into the step before it only
// when that step inserted text too, so with this one last the paste's block stays shut.
class SafePasteUndoSeparator : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

// Where clipboard texts come over: one at a time, on a thread of the program's own.
QThreadPool& clipboardReadPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

} // namespace

SafePasteTextEdit::SafePasteTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_pieces(new QTimer(this)), m_heldTooLong(new QTimer(this))
{
    m_pieces->setInterval(0);
    m_heldTooLong->setSingleShot(true);
    m_heldTooLong->setInterval(kLongestHeldInputMs);
    // The user went on typing while the paste was coming over.
    connect(m_heldTooLong, &QTimer::timeout, this, [this] { dropReading(true); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_pasting && !m_insertingPiece) {
            m_pasting->changedOtherwise = true;
        }
        if (m_reading) {
            m_reading->changedOtherwise = true;
        }
    });
    connect(m_pieces, &QTimer::timeout, this, [this] {
        if (insertNextPiece()) {
            endPaste();
        }
    });
}

void SafePasteTextEdit::paste()
{
    finishPaste();
    if (isReadOnly() || m_reading) {
        // A paste whose text is still coming over is the one asked for.
        return;
    }
    if (std::shared_ptr<ClipboardTextReader> reader = TextPaste::clipboardReader()) {
        startReading(std::move(reader));
        return;
    }
    insertPasted(TextPaste::clipboardText());
}

void SafePasteTextEdit::startReading(std::shared_ptr<ClipboardTextReader> reader)
{
    const quint64 serial = ++m_readings;
    m_reading = Reading{serial, textCursor(), false};
    watchInput(true);
    // A watcher of the field's own: a field gone before the text comes hears nothing of it.
    auto* watcher = new QFutureWatcher<ClipboardTextReader::Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, serial] {
        watcher->deleteLater();
        // Not when the paste was dropped meanwhile: the text is let go.
        if (m_reading && m_reading->serial == serial) {
            takeRead(watcher->result());
        }
    });
    watcher->setFuture(QtConcurrent::run(
        &clipboardReadPool(), [reader] { return reader->read(ClipboardTextReader::Selection::clipboard); }));
}

void SafePasteTextEdit::takeRead(const ClipboardTextReader::Read& read)
{
    const Reading reading = *std::exchange(m_reading, std::nullopt);
    m_heldTooLong->stop();
    watchInput(m_pasting.has_value());
    if (!reading.changedOtherwise && !isReadOnly()) {
        using Outcome = ClipboardTextReader::Outcome;
        switch (read.outcome) {
        case Outcome::text:
        case Outcome::textWithUnreadableBytes:
            setTextCursor(reading.at);
            insertPasted(read.text, read.outcome == Outcome::textWithUnreadableBytes);
            break;
        case Outcome::nothing:
            break;
        case Outcome::noAnswer:
            TextPaste::tellCut(*this, TextPaste::Cut::notAnswered);
            break;
        case Outcome::ownerGone:
            TextPaste::tellCut(*this, TextPaste::Cut::ownerGone);
            break;
        }
    }
    replayHeldInput();
}

void SafePasteTextEdit::dropReading(bool tell)
{
    if (!m_reading) {
        return;
    }
    m_reading.reset();
    m_heldTooLong->stop();
    watchInput(m_pasting.has_value());
    if (tell) {
        TextPaste::tellCut(*this, TextPaste::Cut::droppedForTyping);
    }
    replayHeldInput();
}

void SafePasteTextEdit::holdInput(const QEvent& event)
{
    m_heldInput.emplace_back(event.clone());
    if (qsizetype(m_heldInput.size()) > kMostHeldKeys) {
        dropReading(true);
    } else if (!m_heldTooLong->isActive()) {
        m_heldTooLong->start();
    }
}

void SafePasteTextEdit::replayHeldInput()
{
    // In order; a kept Ctrl+V starts a paste of its own, and the keys after it are kept for that.
    std::vector<std::unique_ptr<QEvent>> held = std::exchange(m_heldInput, {});
    for (std::unique_ptr<QEvent>& event : held) {
        QCoreApplication::sendEvent(this, event.get());
    }
}

void SafePasteTextEdit::watchInput(bool watch)
{
    if (watch) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void SafePasteTextEdit::setMaximumLength(qsizetype length, bool countsCharacters)
{
    m_maximumLength = length;
    m_countsCharacters = countsCharacters;
}

void SafePasteTextEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+V, Shift+Insert and the other keys of the platform's paste.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool SafePasteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void SafePasteTextEdit::insertFromMimeData(const QMimeData* source)
{
    // A drop or a middle click: what the user put in last goes in last.
    dropReading(false);
    finishPaste();
    if (source && source->hasText()) {
        insertPasted(source->text());
    }
}

void SafePasteTextEdit::insertPasted(const QString& text, bool unreadableBytes)
{
    finishPaste();
    if (text.isEmpty() || isReadOnly()) {
        return;
    }
    const QString all = toPlainText();
    const QString selected = textCursor().selectedText();
    TextPaste::Shape shape;
    shape.oneLine = m_singleLine;
    shape.maximumLength = m_maximumLength;
    shape.countsCharacters = m_countsCharacters;
    shape.keptLength = m_countsCharacters ? Graphemes::count(all) - Graphemes::count(selected)
                                          : all.size() - selected.size();
    shape.maximumLineLength = m_maximumLineLength;
    TextPaste::Cut cut = TextPaste::Cut::none;
    const QString pasted = TextPaste::shaped(text, shape, &cut);
    if (pasted.isEmpty()) {
        TextPaste::tellCut(*this, cut);
        return;
    }
    // A block of its own: undone alone, as Qt's paste is, not with the typing before it. The
    // document still folds a typed insertion into an inserting block that ends just before it, so
    // the block ends with a step that does nothing: the typing after the paste is a step of its
    // own too. A long text's pieces join that one block.
    {
        const QTextCursor cursor = textCursor();
        const QStringView whole(all);
        pasteAboutToBeInserted(whole.first(cursor.selectionStart()), pasted,
                               whole.sliced(cursor.selectionEnd()));
    }
    m_pasting = Pasting{pasted, 0, false, cut, false, unreadableBytes};
    if (insertNextPiece()) {
        endPaste();
        return;
    }
    // The field shows the paste once all of it is in, as it would after a paste at once.
    m_pasting->heldUpdates = updatesEnabled();
    setUpdatesEnabled(false);
    watchInput(true);
    m_pieces->start();
}

bool SafePasteTextEdit::insertNextPiece()
{
    Pasting& pasting = *m_pasting;
    if (pasting.changedOtherwise) {
        // The text was changed otherwise meanwhile (set anew): the rest of the paste is dropped.
        return true;
    }
    // The next piece ends after its last whole line, or with the text.
    qsizetype end = pasting.next;
    const qsizetype pieceLines = pasting.next == 0 ? kFirstPastedLines : kPastedLinesAPiece;
    for (qsizetype lines = 0; end < pasting.text.size() && lines < pieceLines; ++lines) {
        const qsizetype lineEnd = pasting.text.indexOf(QLatin1Char('\n'), end);
        end = lineEnd < 0 ? pasting.text.size() : lineEnd + 1;
    }
    const bool last = end == pasting.text.size();
    // Those listening to the field (a search, a plan) hear of the paste once, with the whole text,
    // as after a paste at once: not once a piece, each time for a text cut short. The document
    // tells of a change when its edit block ends, so the quiet lasts until then.
    const QSignalBlocker quietUntilTheLast(last ? nullptr : this);
    QTextCursor cursor = textCursor();
    if (pasting.next == 0) {
        cursor.beginEditBlock();
    } else {
        cursor.joinPreviousEditBlock();
    }
    m_insertingPiece = true;
    insertPlainText(pasting.next == 0 && last ? pasting.text
                                              : pasting.text.sliced(pasting.next, end - pasting.next));
    if (last) {
        document()->appendUndoItem(new SafePasteUndoSeparator);
    }
    cursor.endEditBlock();
    m_insertingPiece = false;
    pasting.next = end;
    return last;
}

void SafePasteTextEdit::endPaste()
{
    const Pasting pasting = *std::exchange(m_pasting, std::nullopt);
    m_pieces->stop();
    watchInput(m_reading.has_value());
    if (pasting.heldUpdates) {
        setUpdatesEnabled(true);
    }
    ensureCursorVisible();
    TextPaste::tellCut(*this, pasting.cut == TextPaste::Cut::none && pasting.unreadableBytes
                                  ? TextPaste::Cut::unreadableBytes
                                  : pasting.cut);
}

void SafePasteTextEdit::finishPaste()
{
    if (!m_pasting) {
        return;
    }
    while (!insertNextPiece()) {
    }
    endPaste();
}

bool SafePasteTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_reading) {
        // Another program's text is still coming over: nothing here waits for it.
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (watched == this) {
                // The key comes to the field, to be kept in order, rather than to a shortcut.
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            if (watched == this) {
                holdInput(*event);
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (watched == this) {
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::FocusOut:
            // Kept keys land before what the user does next: the paste, later still, is dropped.
            if (!m_heldInput.empty() && (event->type() != QEvent::FocusOut || watched == this)) {
                dropReading(true);
            }
            break;
        default:
            break;
        }
        return QPlainTextEdit::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
        // What the user does next acts on the whole text.
        finishPaste();
        break;
    default:
        break;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}
