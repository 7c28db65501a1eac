#include "Views/Shared/SafePasteTextEdit.h"

#include "Core/Graphemes.h"
#include "Platform/FreedMemory.h"
#include "Views/Shared/TextPaste.h"

#include <QAbstractUndoItem>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The last step of a paste's undo block. The document folds typing into the step before it only
// when that step inserted text too, so with this one last the paste's block stays shut.
class SafePasteUndoSeparator : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

SafePasteTextEdit::SafePasteTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_pieces(new QTimer(this)), m_read(new ClipboardPasteRead(*this, *this))
{
    m_pieces->setInterval(0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_pasting && !m_insertingPiece) {
            m_pasting->changedOtherwise = true;
        }
        // The editor closes its edit block around a drop after the drop's read was started, and
        // tells of a change even when nothing changed: no change of the text the read lands in.
        if (!m_inDrop) {
            m_read->markChangedOtherwise();
        }
    });
    // The document tells of a change before laying it out.
    connect(document(), &QTextDocument::contentsChange, this, &SafePasteTextEdit::fitWrapToText);
    // It tells where its content changed, if anywhere, before it tells that an edit ended.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        m_contentsAltered = m_contentsAltered || removed > 0 || added > 0;
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (std::exchange(m_contentsAltered, false)) {
            emit textAltered();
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
    // Takes the place of a paste whose text is still coming over.
    m_read->drop(false);
    finishPaste();
    if (isReadOnly()) {
        return;
    }
    if (std::shared_ptr<ClipboardTextReader> reader = TextPaste::clipboardReader()) {
        startReading(std::move(reader), ClipboardTextReader::Selection::clipboard);
        return;
    }
    insertPasted(TextPaste::clipboardText());
}

void SafePasteTextEdit::startReading(std::shared_ptr<ClipboardTextReader> reader,
                                     ClipboardTextReader::Selection selection)
{
    m_read->start(std::move(reader), selection, arrivalAtCaret());
}

ClipboardPasteRead::Arrived SafePasteTextEdit::arrivalAtCaret()
{
    // Where the caret is now, moved along by edits until the text comes.
    const QTextCursor at = textCursor();
    return [this, at](const QString& text, bool unreadableBytes) {
        if (!isReadOnly()) {
            setTextCursor(at);
            insertPasted(text, unreadableBytes);
        }
    };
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
    // The editor's own menu asks this of the clipboard's object: asking that object for its formats
    // would wait for the program holding the clipboard.
    if (const std::optional<ClipboardTextReader::Selection> held = TextPaste::heldByAnotherProgram(source)) {
        return TextPaste::canPaste(*held);
    }
    return source && source->hasText();
}

void SafePasteTextEdit::insertFromMimeData(const QMimeData* source)
{
    // A drop, a middle click (the editor has put the caret where it was), or the editor's own
    // menu's Paste: what the user put in last goes in last.
    m_read->drop(false);
    finishPaste();
    if (const std::optional<ClipboardTextReader::Selection> held = TextPaste::heldByAnotherProgram(source)) {
        // Another program's text: never asked of the toolkit's object, which waits for that program.
        if (std::shared_ptr<ClipboardTextReader> reader = TextPaste::clipboardReader(*held)) {
            if (!isReadOnly()) {
                startReading(std::move(reader), *held);
            }
            return;
        }
    }
    // Another program's drop: the editor has put the caret where it lands.
    if (std::exchange(m_droppingFromAnotherProgram, false) &&
        TextPaste::readDrop(*m_read, ClipboardTextReader::Selection::drag, arrivalAtCaret())) {
        return;
    }
    if (source && source->hasText()) {
        insertPasted(source->text());
    }
}

void SafePasteTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    QPlainTextEdit::dragEnterEvent(event);
    if (event->isAccepted()) {
        // The dragging program hears the answer the drop will have.
        TextPaste::acceptKeepingTheOriginal(*event);
    }
}

void SafePasteTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    QPlainTextEdit::dragMoveEvent(event);
    if (event->isAccepted()) {
        TextPaste::acceptKeepingTheOriginal(*event);
    }
}

void SafePasteTextEdit::dropEvent(QDropEvent* event)
{
    // Another program's drag that offers no Copy is refused, before the editor takes it.
    if (!TextPaste::acceptKeepingTheOriginal(*event)) {
        return;
    }
    // The toolkit knows no source for another program's drag: its text is read on a worker, and the
    // drop is answered as this returns.
    m_droppingFromAnotherProgram = !event->source();
    m_inDrop = true;
    {
        // The editor tells of the drop's change as it closes its edit block around it, after the text
        // went in: what became of the drop is told after that, so that the word stays until the
        // user's next change.
        const TextPaste::HeldTells tellAfterTheDrop;
        QPlainTextEdit::dropEvent(event);
    }
    m_inDrop = false;
    m_droppingFromAnotherProgram = false;
    if (event->isAccepted()) {
        // The editor took it with the proposed action, which may be another program's Move.
        TextPaste::acceptKeepingTheOriginal(*event);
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
    const bool first = pasting.next == 0;
    const qsizetype pieceLines = first ? kFirstPastedLines : kPastedLinesAPiece;
    const qsizetype pieceEnd = pasting.next + (first ? kFirstPastedCharacters : kPastedCharactersAPiece);
    for (qsizetype lines = 0; end < pasting.text.size() && lines < pieceLines; ++lines) {
        const qsizetype lineEnd = pasting.text.indexOf(QLatin1Char('\n'), end);
        const qsizetype next = lineEnd < 0 ? pasting.text.size() : lineEnd + 1;
        if (lines > 0 && next > pieceEnd) {
            break;
        }
        end = next;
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
    watchInput(false);
    if (pasting.heldUpdates) {
        setUpdatesEnabled(true);
        // A paste long enough to go in pieces freed its copies of megabytes as it went in.
        FreedMemory::giveBackSoon();
    }
    ensureCursorVisible();
    TextPaste::tellCut(*this, pasting.cut == TextPaste::Cut::none && pasting.unreadableBytes
                                  ? TextPaste::Cut::unreadableBytes
                                  : pasting.cut);
}

namespace {

// Whether `text` holds a run with no place to break a line longer than a field wrapping at words lays
// out quickly. A line may break after a space, so a text whose spaces come often enough needs no
// closer look: the common case costs a walk of its characters, not of its breaks.
bool safePasteHasUnbrokenRun(const QString& text, qsizetype longest)
{
    if (text.size() <= longest) {
        return false;
    }
    qsizetype run = 0;
    qsizetype longestRun = 0;
    for (const QChar c : text) {
        run = c == QLatin1Char(' ') || c == QLatin1Char('\n') ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
    }
    if (longestRun <= longest) {
        return false;
    }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - from > longest) {
            return true;
        }
        from = at;
    }
    return false;
}

} // namespace

void SafePasteTextEdit::fitWrapToText(int position, int /*removed*/, int added)
{
    if (lineWrapMode() == QPlainTextEdit::NoWrap) {
        return;
    }
    const QTextOption::WrapMode asked = wordWrapMode();
    QTextOption::WrapMode mode = asked;
    if (asked != QTextOption::WrapAnywhere && asked != QTextOption::NoWrap &&
        document()->characterCount() > kLongestWordWrappedRun) {
        bool unbroken = false;
        if (document()->defaultTextOption().wrapMode() == QTextOption::WrapAnywhere) {
            // Whether the long run is gone may depend on any line: the whole text is looked at, but
            // only while such a run was there.
            unbroken = safePasteHasUnbrokenRun(toPlainText(), kLongestWordWrappedRun);
        } else {
            // A run never crosses a line end: the lines the change touched are all that can hold a
            // new one, so a key typed into a long text looks at its own line alone.
            const QTextBlock last = document()->findBlock(position + added);
            for (QTextBlock block = document()->findBlock(position); block.isValid() && !unbroken;
                 block = block.next()) {
                unbroken = safePasteHasUnbrokenRun(block.text(), kLongestWordWrappedRun);
                if (block == last) {
                    break;
                }
            }
        }
        if (unbroken) {
            mode = QTextOption::WrapAnywhere;
        }
    }
    QTextOption option = document()->defaultTextOption();
    if (option.wrapMode() != mode) {
        option.setWrapMode(mode);
        document()->setDefaultTextOption(option);
    }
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
