#include "Views/Launcher/LauncherSearchField.h"

#include "Core/DockPolicy.h"
#include "Platform/KeyRecording.h"

#include "Views/Launcher/LauncherLayout.h"
#include "Views/Shared/TextEditMenu.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <optional>

namespace {

constexpr int verticalInset = 5;
constexpr int placeholderIndent = 10;
constexpr int secondFocusDelayMs = 30;

Qt::KeyboardModifiers significantModifiers(const QKeyEvent* event)
{
    // Keypad Enter and the arrows carry the keypad flag on some keyboards; it changes nothing here.
    return event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

bool isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The dock places are the main keyboard's digit keys 1-9, taken by where the key sits, not by what
// it types (on a French layout the 1 key types "&"). An event without a native key (one made by
// the program itself) is taken by its key.
std::optional<int> launcherSearchFieldDockPlace(const QKeyEvent* event)
{
    int code = -1;
    if (event->nativeScanCode() != 0) {
        code = KeyRecording::macKeyCodeAtScanCode(event->nativeScanCode());
    } else if (!event->modifiers().testFlag(Qt::KeypadModifier)) {
        code = KeyRecording::macKeyCode(event->key());
    }
    return code < 0 ? std::nullopt : DockPolicy::shortcutIndex(quint16(code));
}

// The keypad's digits open no dock place; with Ctrl they type nothing either.
bool launcherSearchFieldIsKeypadDigit(const QKeyEvent* event)
{
    return event->modifiers().testFlag(Qt::KeypadModifier) && event->key() >= Qt::Key_0 &&
           event->key() <= Qt::Key_9;
}

} // namespace

LauncherSearchField::LauncherSearchField(QWidget* parent) : SafePasteTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    document()->setDocumentMargin(0);
    setViewportMargins(0, verticalInset, 0, 0);
    setUndoRedoEnabled(true);
    setTabChangesFocus(true);
    setFontSize(22);
    setAccessibleName(QStringLiteral("launcher-search-field"));

    // A long text's edit is handed on in two steps: once the turn of the event loop that made it
    // has ended, the wait for the search begins, and the window system's events that came in
    // meanwhile (the window manager's ping, an expose) are handled before the search starts.
    m_armPendingEdit.setSingleShot(true);
    m_armPendingEdit.setInterval(0);
    connect(&m_armPendingEdit, &QTimer::timeout, this, [this] { m_pendingEdit.start(); });
    m_pendingEdit.setSingleShot(true);
    m_pendingEdit.setInterval(5);
    m_pendingEdit.setTimerType(Qt::PreciseTimer);
    connect(&m_pendingEdit, &QTimer::timeout, this, [this] {
        // The search's rows are drawn at the turn after it, so that the window system's events
        // that came in during the search are handled before the paint, not after it as well.
        QWidget* panel = window();
        const bool holdsPaint = panel->updatesEnabled();
        if (holdsPaint) {
            panel->setUpdatesEnabled(false);
        }
        emit textEdited(m_lastText);
        if (holdsPaint) {
            m_releasePaint.start();
        }
    });
    m_releasePaint.setSingleShot(true);
    m_releasePaint.setInterval(0);
    connect(&m_releasePaint, &QTimer::timeout, this, [this] { window()->setUpdatesEnabled(true); });

    // The editor lays a paragraph out and then drops its shaping, and every paint after (each blink of
    // the caret) works out the breaks of the whole paragraph again: 30 ms for a pasted long text.
    // The field's paragraphs keep theirs; the document tells of a change before laying it out.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const QTextBlock last = document()->findBlock(position + added);
        for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
            block.layout()->setCacheEnabled(true);
            if (block == last) {
                break;
            }
        }
    });

    // The editor also signals preedit changes; only a change of the committed text is an edit.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        viewport()->update();
        const QString text = toPlainText();
        if (text == m_lastText) {
            return;
        }
        m_lastText = text;
        if (m_isSettingText) {
            return;
        }
        if (text.size() >= LauncherLayout::longTextLength) {
            // The editor's layout of a long text is a pause of its own: the search makes another,
            // at the next turn, and keys typed meanwhile are searched once.
            m_pendingEdit.stop();
            m_armPendingEdit.start();
            return;
        }
        stopPendingEdit();
        emit textEdited(text);
    });
}

void LauncherSearchField::flushPendingEdit()
{
    if (m_armPendingEdit.isActive() || m_pendingEdit.isActive()) {
        stopPendingEdit();
        emit textEdited(m_lastText);
    }
}

void LauncherSearchField::stopPendingEdit()
{
    m_armPendingEdit.stop();
    m_pendingEdit.stop();
}

void LauncherSearchField::setModelText(const QString& text)
{
    // The model's text came after the edit still waiting, so it is the one that stands.
    stopPendingEdit();
    const qsizetype start = markedStart();
    QString fieldText = toPlainText();
    const QString preedit = markedText();
    if (start >= 0) {
        fieldText.insert(start, preedit);
    }
    using Action = LauncherCompositionSyncPolicy::Action;
    switch (LauncherCompositionSyncPolicy::action(fieldText, start, start >= 0 ? preedit.size() : 0, text)) {
    case Action::keep:
        return;
    case Action::discardCompositionAndReplace:
        discardComposition();
        replaceText(text);
        return;
    case Action::replace:
        replaceText(text);
        return;
    }
}

void LauncherSearchField::replaceText(const QString& text)
{
    if (toPlainText() == text) {
        return;
    }
    fitFontTo(text);
    m_isSettingText = true;
    // Through a cursor rather than setPlainText, so that the edit can be undone like typing.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    m_isSettingText = false;
    moveCursor(QTextCursor::End);
}

void LauncherSearchField::setPlaceholder(const QString& placeholder)
{
    if (placeholder != m_placeholder) {
        m_placeholder = placeholder;
        viewport()->update();
    }
}

void LauncherSearchField::setFontSize(int fontSize)
{
    setInputFont(LauncherLayout::systemFont(fontSize, QFont::Medium));
}

void LauncherSearchField::setInputFont(const QFont& font)
{
    // The editor hands its font to the document itself; setting it there again would lay out
    // the whole text a second time, which for a pasted text of 100,000 characters is a pause.
    if (font != this->font()) {
        setFont(font);
    }
}

void LauncherSearchField::fitFontTo(const QString& text)
{
    // Every change of font lays the whole text out again: for a text of 100,000 characters that
    // is a pause of its own. Taken before the text is in, it costs the layout of the old text only.
    setInputFont(LauncherLayout::inputFont(LauncherLayout::inputMetrics(text).fontSize, text.size()));
}

void LauncherSearchField::pasteAboutToBeInserted(QStringView before, QStringView pasted, QStringView after)
{
    QString result;
    result.reserve(before.size() + pasted.size() + after.size());
    fitFontTo(result.append(before).append(pasted).append(after));
}

void LauncherSearchField::setPrefersLatinInput(bool prefersLatin)
{
    const Qt::InputMethodHints hints =
        prefersLatin ? Qt::InputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferLatin) : Qt::ImhNone;
    if (hints != inputMethodHints()) {
        setInputMethodHints(hints);
        if (hasFocus()) {
            QGuiApplication::inputMethod()->update(Qt::ImHints);
        }
    }
}

void LauncherSearchField::setFocusTokens(int presentation, int request)
{
    if (presentation == m_presentationToken && request == m_requestToken) {
        return;
    }
    m_presentationToken = presentation;
    m_requestToken = request;
    focusField();
    QTimer::singleShot(secondFocusDelayMs, this, &LauncherSearchField::focusField);
}

void LauncherSearchField::focusField()
{
    if (hasMarkedText()) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    if (QGuiApplication::inputMethod() && hasFocus()) {
        QGuiApplication::inputMethod()->update(Qt::ImHints);
    }
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

qsizetype LauncherSearchField::markedStart() const
{
    const QTextBlock block = textCursor().block();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->preeditAreaText().isEmpty()) {
        return -1;
    }
    return block.position() + layout->preeditAreaPosition();
}

bool LauncherSearchField::hasMarkedText() const
{
    return markedStart() >= 0;
}

QString LauncherSearchField::markedText() const
{
    const QTextLayout* layout = textCursor().block().layout();
    return layout ? layout->preeditAreaText() : QString();
}

void LauncherSearchField::discardComposition()
{
    if (!hasMarkedText()) {
        return;
    }
    if (hasFocus() && QGuiApplication::inputMethod()) {
        QGuiApplication::inputMethod()->reset();
    }
    // An empty event ends the preedit without committing anything.
    QInputMethodEvent clear;
    inputMethodEvent(&clear);
    viewport()->update();
}

bool LauncherSearchField::isOwnKey(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers modifiers = significantModifiers(event);
    const int key = event->key();
    if (modifiers == Qt::ControlModifier) {
        return key == Qt::Key_A || key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V ||
               isReturnKey(key) || launcherSearchFieldDockPlace(event);
    }
    if (modifiers == Qt::NoModifier) {
        return key == Qt::Key_Escape || isReturnKey(key) || key == Qt::Key_Up || key == Qt::Key_Down ||
               key == Qt::Key_Space;
    }
    return modifiers == Qt::ShiftModifier && isReturnKey(key);
}

bool LauncherSearchField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isOwnKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void LauncherSearchField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = significantModifiers(event);
    const int key = event->key();
    const bool composing = hasMarkedText();
    if (isOwnKey(event)) {
        // Return, the arrows and the rest act on the rows of the text as it is now.
        flushPendingEdit();
    }

    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // A query is one line of words. A plain Tab has already moved the focus if there was
        // somewhere to go; with or without modifiers it never writes a tab character.
        return;
    }
    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A:
            selectAll();
            return;
        case Qt::Key_X:
            cut();
            return;
        case Qt::Key_C:
            copy();
            return;
        case Qt::Key_V:
            paste();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit revealRequested();
            return;
        default:
            break;
        }
        const std::optional<int> place = launcherSearchFieldDockPlace(event);
        if (place && !composing && onDockShortcut && onDockShortcut(*place)) {
            return;
        }
        if (launcherSearchFieldIsKeypadDigit(event)) {
            return;
        }
    }
    if (key == Qt::Key_Space && modifiers == Qt::NoModifier) {
        if (handleSpace(static_cast<double>(event->timestamp()) / 1000.0)) {
            return;
        }
        SafePasteTextEdit::keyPressEvent(event);
        return;
    }
    if (isReturnKey(key) && modifiers == Qt::ShiftModifier) {
        // A plain line break (the editor's own Shift-Return would insert a line separator).
        insertPlainText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    const bool isNavigationKey =
        isReturnKey(key) || key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down;
    if (modifiers == Qt::NoModifier && isNavigationKey) {
        if (composing) {
            // These belong to the input method while it composes; a Return that still reaches the
            // field must neither submit nor break the line.
            if (!isReturnKey(key)) {
                SafePasteTextEdit::keyPressEvent(event);
            }
            return;
        }
        if (isReturnKey(key)) {
            if (!event->isAutoRepeat()) {
                emit submitRequested();
            }
        } else if (key == Qt::Key_Escape) {
            emit cancelRequested();
        } else {
            emit moveRequested(key == Qt::Key_Down ? 1 : -1);
        }
        return;
    }
    if (!isNavigationKey) {
        m_spacePolicy.reset();
    }
    SafePasteTextEdit::keyPressEvent(event);
}

bool LauncherSearchField::handleSpace(double timestamp)
{
    using Decision = SpaceNavigationPolicy::Decision;
    const Decision decision = m_spacePolicy.handleSpace(toPlainText(), hasMarkedText(), timestamp);
    if (decision == Decision::insertSpace) {
        return false;
    }
    if (decision == Decision::moveSelectionRemovingTypedSpace) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        moveCursor(QTextCursor::End);
    }
    emit moveRequested(1);
    return true;
}

void LauncherSearchField::focusOutEvent(QFocusEvent* event)
{
    // Whatever takes the keyboard (the list, a button, another window) sees the text as typed.
    flushPendingEdit();
    SafePasteTextEdit::focusOutEvent(event);
}

void LauncherSearchField::showEvent(QShowEvent* event)
{
    SafePasteTextEdit::showEvent(event);
    if (!m_longTextFontReady) {
        m_longTextFontReady = true;
        // The font a long paste is drawn in, with its fallbacks for Japanese, is loaded once the
        // panel shows rather than inside the first long paste, where it would lengthen the pause.
        QTimer::singleShot(0, this, [] {
            const QFont font = LauncherLayout::inputFont(
                LauncherLayout::inputMetrics(QString(LauncherLayout::longTextLength, u' ')).fontSize,
                LauncherLayout::longTextLength);
            QFontMetricsF(font).horizontalAdvance(QStringLiteral("Aa あア漢 가"));
        });
    }
}

void LauncherSearchField::hideEvent(QHideEvent* event)
{
    flushPendingEdit();
    SafePasteTextEdit::hideEvent(event);
}

void LauncherSearchField::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The keyboard never leaves the field, so the keys for a context menu (Menu, Shift+F10) are
        // the way to the selected row's pin and further actions; a composition keeps them to itself.
        if (!hasMarkedText() && onRowMenu && onRowMenu()) {
            return;
        }
        // The field's own menu at the caret, not wherever the pointer happens to be.
        at = viewport()->mapToGlobal(cursorRect().bottomLeft());
    }
    QMenu* menu = TextEditMenu::create(*this, m_language);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void LauncherSearchField::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (m_placeholder.isEmpty() || !document()->isEmpty() || hasMarkedText()) {
        return;
    }
    QPainter painter(viewport());
    painter.setFont(font());
    QColor color = palette().color(QPalette::Text);
    color.setAlphaF(0.5f);
    painter.setPen(color);
    const QRect area = viewport()->rect().adjusted(placeholderIndent, 0, 0, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(m_placeholder, Qt::ElideRight, area.width()));
}
